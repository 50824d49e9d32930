// The registry section the application names at start-up, read back on Linux
// as the Windows tests read it there: nothing stores settings under it, but it
// is the name a settings file would take.

#include "framework/WinApp.h"
#include "tests/shell/qt/AppFixture.h"

namespace {

TEST_F(AppFixture, StartUpNamesTheRegistrySectionOfTheWizardsKeyAndTheAppsName)
{
    EXPECT_EQ(
        afx::RegistryPath(), "Software\\アプリケーション ウィザードで生成されたローカル アプリケーション\\Tesselo");
    EXPECT_STREQ(theApp.m_pszProfileName, "Tesselo");
}

} // namespace
