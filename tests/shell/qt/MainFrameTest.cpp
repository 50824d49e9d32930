// The program's own frame as the framework sees it, and start-up from
// resources whose frame lacks its toolbar.

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/MainFrame.h"
#include "framework/ResourceFile.h"
#include "tests/shell/qt/AppFixture.h"

namespace {

TEST_F(AppFixture, TheMainWindowIsTheProgramsOwnFrameByItsRuntimeClass)
{
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    EXPECT_STREQ(frame->GetRuntimeClass()->m_lpszClassName, "CMainFrame");
}

std::vector<std::uint8_t> CompiledResources()
{
    std::ifstream in { TESSELO_RES_FILE, std::ios::binary };
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

TEST(StartUp, FrameResourcesWithoutTheToolBarEndItWithNoWindow)
{
    const std::vector<std::uint8_t> original = CompiledResources();
    ASSERT_FALSE(original.empty()) << TESSELO_RES_FILE;
    // The toolbar's entry header: type RT_TOOLBAR (241), then name 128, each
    // as 0xFFFF and the ordinal; the name becomes 129.
    std::vector<std::uint8_t> changed = original;
    const std::uint8_t header[] = { 0xFF, 0xFF, 0xF1, 0x00, 0xFF, 0xFF, 0x80, 0x00 };
    const auto at = std::search(changed.begin(), changed.end(), std::begin(header), std::end(header));
    ASSERT_NE(at, changed.end());
    at[6] = 0x81;
    AfxSetResourceData(ResourceBytes { changed.data(), changed.size() });
    ASSERT_NE(AfxGetResourceFile(), nullptr);

    AfxTestHookFailOleInit(false);
    EXPECT_FALSE(theApp.InitInstance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible());
    theApp.ExitInstance();
    // The embedded resources hold the same bytes as the file.
    static const std::vector<std::uint8_t> kept = original;
    AfxSetResourceData(ResourceBytes { kept.data(), kept.size() });
}

} // namespace
