#pragma once

// What the framework's windows tell assistive technology (a screen reader
// through AT-SPI): the roles and names that Qt cannot guess for windows it
// only knows as plain widgets. Inside the Qt backend only.

class CStatusBar;

namespace afx {

// Makes Qt ask the framework first for the accessible side of its objects.
// Safe to call more than once.
void InstallAccessibility();

// A status bar's pane now shows another text: a screen reader hears it.
void PaneTextChanged(const CStatusBar& bar, int index);

} // namespace afx
