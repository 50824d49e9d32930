#pragma once

// Everything program code uses of the framework.

#include "framework/AfxRes.h"
#include "framework/AfxTypes.h"
#include "framework/CmdTarget.h"
#include "framework/CmdUI.h"
#include "framework/Crt.h"
#include "framework/Dc.h"
#include "framework/GdiObject.h"
#include "framework/Platform.h"
#include "framework/Wnd.h"
#include "framework/WndClass.h"
