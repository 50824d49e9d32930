// The program on a dense screen (192 dpi) with Qt's scaling variables set: the
// canvas stays 1:1 with device pixels, while the fonts and the About box's
// icon follow the screen's DPI. Its own main(), as the variables and the
// screen are read once, when the window system starts.

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdlib>
#include <fstream>

#include "AppFixture.h"
#include "framework/Platform.h"
#include "framework/WinApp.h"
#include "tests/framework/RuntimeFolder.h"

TEST_F(AppFixture, CanvasIsOneToOneWithDevicePixelsWhateverTheScalingVariablesSay)
{
    EXPECT_EQ(window->windowHandle()->devicePixelRatio(), 1.0);
    EXPECT_EQ(window->logicalDpiY(), 192);
    CWnd* view = View();
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 100));
    RunLoopFor(150);
    // One window pixel is one pixel of what the screen shows.
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    EXPECT_EQ(shot.size(), window->size());
}

TEST_F(AppFixture, FontsAndTheAboutIconFollowTheScreensDpi)
{
    int iconSize = 0;
    int fontPixels = 0;
    WhenModal closer { [&](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                iconSize = label->pixmap().width();
        }
        fontPixels = QFontInfo { dialog->font() }.pixelSize();
        dialog->close();
    } };
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_TRUE(closer.Seen());
    // The system's icon size at 192 dpi, and 9 points at 192 dpi.
    EXPECT_EQ(iconSize, 64);
    EXPECT_EQ(fontPixels, 24);
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    // One offscreen screen of 1600 x 1200 pixels at 192 dpi, which also asks
    // for a device pixel ratio of 2.
    const std::string config = QDir { folder.path() }.filePath("screens.json").toStdString();
    std::ofstream { config } << R"({ "screens": [ { "name": "dense", "x": 0, "y": 0, "width": 1600, )"
                                R"("height": 1200, "logicalDpi": 192, "dpr": 2 } ] })";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    setenv("QT_SCREEN_SCALE_FACTORS", "2", 1);
    const RuntimeFolder runtime;
    if (!runtime.Made())
        return 2;
    CPlatform platform { argc, argv };
    AfxWinInit();
    return RUN_ALL_TESTS();
}
