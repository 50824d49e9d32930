// The program's entry point, the counterpart of the system's start-up code: the
// program itself has none, only its global application object. A GUI program
// starts at WinMain; its command line and show state are not used, as the
// program takes no arguments and shows its frame itself.

#include "framework/WinApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return AfxWinMain(0, nullptr); }
