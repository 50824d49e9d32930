// The program's entry point, the counterpart of the platform's start-up code:
// the program itself has none, only its global application object.

#include "framework/WinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
