#pragma once

// The framework's control bars, for program code that puts them in a frame.

#include "framework/Afxwin.h"
#include "framework/ControlBar.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
