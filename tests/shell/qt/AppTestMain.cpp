// main() of the application tests: the whole program (its global application
// object, frame and view) on Qt's offscreen platform with a 1600 x 1200
// screen, started the way the framework's entry point starts it, with the
// user's home and configuration folders pointed at an empty temporary folder
// that must stay empty.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/Platform.h"
#include "framework/WinApp.h"
#include "tests/framework/RuntimeFolder.h"

namespace {

class EmptyHome final : public testing::Environment {
public:
    explicit EmptyHome(std::filesystem::path root)
        : m_root { std::move(root) }
    {
    }
    void TearDown() override
    {
        // Only the four empty folders made below may be there.
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root)) {
            const bool ours = entry.is_directory() && entry.path().parent_path() == m_root
                && std::filesystem::is_empty(entry.path());
            if (!ours)
                written.push_back(entry.path().string());
        }
        EXPECT_TRUE(written.empty()) << "written under the home folder: " << testing::PrintToString(written);
    }

private:
    std::filesystem::path m_root;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);

    // Home, configuration, cache, data and state all in one empty folder.
    char pattern[] = "/tmp/tesselo-home-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home == nullptr)
        return 2;
    const std::filesystem::path root { home };
    setenv("HOME", home, 1);
    for (const char* name : { "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" }) {
        const auto dir = root / name;
        std::filesystem::create_directory(dir);
        setenv(name, dir.c_str(), 1);
    }
    testing::AddGlobalTestEnvironment(new EmptyHome { root });

    const RuntimeFolder runtime;
    if (!runtime.Made())
        return 2;
    // A screen of a common desktop's size rather than the offscreen
    // platform's 800 x 600: frames stay within the virtual desktop, and the
    // tests want room for the whole canvas and some client area past it.
    const std::string screens = runtime.Path() + "/screens.json";
    std::ofstream { screens } << R"({ "screens": [ { "name": "desktop", "x": 0, "y": 0, "width": 1600, )"
                                 R"("height": 1200, "logicalDpi": 96, "dpr": 1 } ] })";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str(), 1);
    CPlatform platform { argc, argv };
    AfxWinInit();
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(root);
    return result;
}
