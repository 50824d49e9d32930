#pragma once

// The Qt side of a toolbar, for the framework's own Qt code and for tests that
// press its buttons. Program code never includes it.

#include <QToolButton>

#include "framework/ToolBar.h"

// The widget of a toolbar's button; null for a separator or an index outside the bar.
QToolButton* AfxToolButtonOf(const CToolBar& bar, int nIndex);
