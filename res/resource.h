/* The program's own resource ids. Everything else the resource script names is
 * the framework's, in framework/AfxRes.h. Plain #defines: the resource
 * compiler's preprocessor reads this file too, and the guard is a pragma so that
 * these three stay the only symbols. */
#pragma once

#define IDR_FRAME 128
#define IDD_ABOUT 100
#define IDP_OLE_INIT 100
