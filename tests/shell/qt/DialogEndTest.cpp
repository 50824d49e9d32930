// The code a modal dialog ends with, for each way of ending it: a dialog with
// a real Cancel beside its OK must not take Esc or the close box for OK.

#include <QPushButton>

#include "app/AboutDlg.h"
#include "tests/shell/qt/AppFixture.h"

namespace {

class DialogEnd : public AppFixture { };

TEST_F(DialogEnd, DoModalGivesOkForOkAndEnterAndCancelForEscAndTheCloseBox)
{
    enum class End { OkButton, Enter, KeypadEnter, Escape, CloseBox };
    const struct {
        End how;
        const char* name;
        INT_PTR result;
    } cases[] = {
        { End::OkButton, "OK button", IDOK },
        { End::Enter, "Enter", IDOK },
        { End::KeypadEnter, "keypad Enter", IDOK },
        { End::Escape, "Esc", IDCANCEL },
        { End::CloseBox, "close box", IDCANCEL },
    };
    for (const auto& c : cases) {
        WhenModal ender { [&](QWidget* dialog) {
            switch (c.how) {
            case End::OkButton:
                dialog->findChild<QPushButton*>()->click();
                break;
            case End::Enter:
                QTest::keyClick(dialog, Qt::Key_Return);
                break;
            case End::KeypadEnter:
                QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case End::Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case End::CloseBox:
                dialog->close();
                break;
            }
        } };
        CAboutDlg about;
        EXPECT_EQ(about.DoModal(), c.result) << c.name;
        EXPECT_TRUE(ender.Seen()) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
