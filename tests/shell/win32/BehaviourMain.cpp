// main() of the behaviour suite on Windows: the framework's start-up state
// once, as the entry point makes it, then the tests, each on the program's
// frame or a frame of its own.

#include <gtest/gtest.h>

#include "framework/WinApp.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    AfxWinInit();
    return RUN_ALL_TESTS();
}
