#pragma once

#include "engine/Diagram.h"

// The diagram engine written the plain way: every candidate made and kept, every
// ray walking every candidate, every pair of edges tested. Slow on purpose; it is
// the reference the fast engine is compared against, bit for bit.
void PlainCompute(Diagram& diagram);
void PlainFindVertices(Diagram& diagram);
