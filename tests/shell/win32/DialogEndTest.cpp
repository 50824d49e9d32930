// The code a modal dialog ends with, for each way of ending it, through the
// system's own dialog manager: a dialog with a real Cancel beside its OK must
// not take Esc or the close box for OK.

#include <gtest/gtest.h>

#include <string>

#include "app/AboutDlg.h"
#include "tests/shell/win32/ProgramFixture.h"
#include "tests/framework/win32/Pump.h"

namespace {

class DialogEnd : public ProgramTest { };

TEST_F(DialogEnd, DoModalGivesOkForOkAndEnterAndCancelForEscAndTheCloseBox)
{
    enum class End { OkButton, Enter, Escape, CloseBox };
    const struct {
        End how;
        const char* name;
        INT_PTR result;
    } cases[] = {
        { End::OkButton, "OK button", IDOK },
        { End::Enter, "Enter", IDOK },
        { End::Escape, "Esc", IDCANCEL },
        { End::CloseBox, "close box", IDCANCEL },
    };
    for (const auto& c : cases) {
        WhenDialog ender { hFrame, [&](HWND dialog) {
                              switch (c.how) {
                              case End::OkButton:
                                  ClickAt(CentreOf(GetDlgItem(dialog, IDOK)));
                                  break;
                              case End::Enter:
                                  PressKey(VK_RETURN);
                                  break;
                              case End::Escape:
                                  PressKey(VK_ESCAPE);
                                  break;
                              case End::CloseBox:
                                  // What the caption's close button sends.
                                  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                                  break;
                              }
                          } };
        CAboutDlg about;
        EXPECT_EQ(about.DoModal(), c.result) << c.name;
        EXPECT_TRUE(ender.Seen()) << c.name;
        EXPECT_TRUE(IsWindowEnabled(hFrame)) << c.name;
    }
}

} // namespace
