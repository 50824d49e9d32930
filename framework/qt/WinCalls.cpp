#include "framework/AfxTypes.h"

// Linux has no common controls library to load: the bars and dialogs are the
// backend's own, so only the caller's structure is checked.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
