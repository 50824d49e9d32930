#pragma once

#include <vector>

#include "framework/AfxTypes.h"

// The messages that reached the test backend's default processing, in order.
extern std::vector<UINT> g_defaultMessages;
