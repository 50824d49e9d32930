#pragma once

// Test hooks: switches that only tests set, to reach failure paths that a
// healthy machine never takes. The program never calls them.

// The next calls of AfxOleInit fail while this is set.
void AfxTestHookFailOleInit(bool fail);
// How often CWinApp::ExitInstance has run in this process.
int AfxTestHookExitInstanceCount();

class QPoint;
class QPolygon;
class QRect;
// The pixels of a line from its first point, included, to its last, excluded,
// that lie inside the bounds.
using AfxLinePixels = QPolygon (*)(const QRect& bounds, QPoint from, QPoint to);
// While set, memory contexts draw every primitive with a painter of its own and
// lines through linePixels, as the framework drew before it wrote into bitmaps
// straight; nullptr switches back. Tests compare the two pictures.
void AfxTestHookPaintEachPrimitive(AfxLinePixels linePixels);
