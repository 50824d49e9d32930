// main() of the test programs that open windows: they run on Qt's offscreen
// platform, whatever display the developer's shell has.

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Platform.h"
#include "tests/framework/RuntimeFolder.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    const RuntimeFolder runtime;
    if (!runtime.Made())
        return 2;
    CPlatform platform { argc, argv };
    return RUN_ALL_TESTS();
}
