// What the program does on the Qt backend alone, or what is checked here
// through Qt until both backends do it alike: the icon's pixels, the lock
// panes where locks cannot be read, the floating bar's tooltips, the About
// box's face. The behaviour both share is in tests/shell.

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QToolTip>

#include "framework/Ole.h"
#include "framework/ResourcePixels.h"
#include "framework/qt/ToolBar.h"
#include "res/resource.h"
#include "view/ChildView.h"
#include "AppFixture.h"

namespace {

QToolButton* Button(CToolBar& bar, int index) { return AfxToolButtonOf(bar, index); }

// A pixmap holds premultiplied colours, so that is how the file's straight ones
// must come out in it, every bit, partly clear edges included.
void ExpectShowsIconPixels(const QPixmap& pixmap, int size)
{
    const ResourcePixels file = LoadIconPixels(*AfxGetResourceFile(), IDR_FRAME, size);
    ASSERT_FALSE(file.isNull());
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shown.size(), QSize(file.width(), file.height()));
    int differing = 0;
    for (int y = 0; y < file.height(); ++y) {
        for (int x = 0; x < file.width(); ++x) {
            const QRgb want = qPremultiply(file.pixel(x, y));
            const QRgb got = reinterpret_cast<const QRgb*>(shown.constScanLine(y))[x];
            if (got != want && differing++ < 5)
                ADD_FAILURE() << size << " px, at " << x << "," << y << ": shown " << std::hex << got << ", file "
                              << want;
        }
    }
    EXPECT_EQ(differing, 0) << size << " px";
}

} // namespace

TEST_F(AppFixture, WindowIconAndAboutIconShowTheIconFilesPixels)
{
    const QIcon icon = QApplication::windowIcon();
    for (const int size : { 16, 24, 32, 48, 256 })
        ExpectShowsIconPixels(icon.pixmap(QSize(size, size)), size);
    QPixmap about;
    WhenModal closer { [&](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                about = label->pixmap();
        }
        dialog->close();
    } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    ASSERT_TRUE(closer.Seen());
    // The system's icon size at the offscreen screen's 96 dpi, one of the file's.
    ASSERT_EQ(about.width(), 32);
    ExpectShowsIconPixels(about, 32);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AppFixture, LockIndicatorsAreBlankWhereLocksCannotBeRead)
{
    // The offscreen platform has no keyboard indicators to read.
    RunLoopFor(30);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(PaneText(i), QString {}) << i;
}

// Tooltips over the floating bar are shown on this backend; what the button
// holds for them is checked here until both backends show them alike.
TEST_F(AppFixture, FloatingBarsButtonsKeepTheirToolTipText)
{
    CToolBar& bar = *ToolBar();
    frame->FloatControlBar(&bar, CPoint { 200, 200 });
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_EQ(Button(bar, 4)->toolTip(), QString { "バージョン情報" });
}

TEST_F(AppFixture, AboutBoxTakesAProportionalJapaneseFaceWhereTheTemplatesIsMissing)
{
    if (QFontDatabase::hasFamily("MS UI Gothic"))
        GTEST_SKIP() << "this machine has the template's own face";
    QString family;
    bool proportional = false;
    WhenModal closer { [&](QWidget* dialog) {
        // The face it replaces is proportional too.
        family = dialog->font().family();
        const QFontMetrics metrics { dialog->font() };
        proportional = metrics.horizontalAdvance(QChar('i')) != metrics.horizontalAdvance(QChar('W'));
        dialog->close();
    } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(closer.Seen());
    EXPECT_EQ(family, QString { "IPAPGothic" });
    EXPECT_TRUE(proportional);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
