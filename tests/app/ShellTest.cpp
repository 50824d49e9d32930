// The program as a whole on the offscreen platform: start-up, menu, bars,
// command routing, the About box and the two ways to end.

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

std::vector<QWidget*> VisibleTopLevels()
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip)
            windows.push_back(w);
    }
    return windows;
}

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

TEST_F(AppFixture, StartsWithOneFrameTitledTesseloWithTheViewAsPaneAndFocus)
{
    EXPECT_EQ(VisibleTopLevels(), std::vector<QWidget*> { window });
    EXPECT_EQ(window->windowTitle(), QString { "Tesselo" });
    EXPECT_NE(dynamic_cast<CChildView*>(View()), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), View());
    // No sunken edge of the frame's own around its client area.
    EXPECT_EQ(frame->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString { "Tesselo.AppID.NoVersion" });
}

TEST_F(AppFixture, FocusReturnsToTheViewWheneverTheFrameGetsIt)
{
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(CWnd::GetFocus(), View());
}

TEST_F(AppFixture, MenuHasTheTemplatesTextsShortcutLabelsAndSeparators)
{
    struct Popup {
        const char* title;
        std::vector<const char*> items; // "-" is a separator
    };
    const Popup expected[] = {
        { "ファイル(&F)", { "アプリケーションの終了(&X)" } },
        { "編集(&E)",
            { "元に戻す(&U)\tCtrl+Z", "-", "切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C", "貼り付け(&P)\tCtrl+V" } },
        { "表示(&V)", { "ツール バー(&T)", "ステータス バー(&S)" } },
        { "ヘルプ(&H)", { "バージョン情報 Tesselo(&A)..." } },
    };
    const QList<QAction*> tops = MenuBar()->actions();
    ASSERT_EQ(tops.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tops[i]->text(), QString { expected[i].title });
        std::vector<QString> items;
        for (QAction* action : tops[i]->menu()->actions()) {
            items.push_back(action->isSeparator() ? QString { "-" } : action->text());
            // The labels are only labels: the accelerator table does the keys.
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        }
        std::vector<QString> wanted;
        for (const char* item : expected[i].items)
            wanted.emplace_back(item);
        EXPECT_EQ(items, wanted) << expected[i].title;
    }
}

TEST_F(AppFixture, EditCommandsStayGreyedAndAboutEnabled)
{
    struct Case {
        UINT id;
        bool enabled;
    } cases[] = {
        { ID_APP_EXIT, true },
        { ID_EDIT_UNDO, false },
        { ID_EDIT_CUT, false },
        { ID_EDIT_COPY, false },
        { ID_EDIT_PASTE, false },
        { ID_VIEW_TOOLBAR, true },
        { ID_VIEW_STATUS_BAR, true },
        { ID_APP_ABOUT, true },
    };
    // Twice: at start, and after the menus were opened and the loop went idle.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            QMenu* menu = OpenMenuOf(c.id);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(Item(c.id)->isEnabled(), c.enabled) << c.id << " round " << round;
            menu->hide();
        }
        CToolBar& bar = *ToolBar();
        ASSERT_EQ(bar.GetCount(), 5);
        const UINT ids[] = { ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_APP_ABOUT };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bar.GetItemID(i), ids[i]);
        EXPECT_FALSE(bar.IsButtonEnabled(0));
        EXPECT_FALSE(bar.IsButtonEnabled(1));
        EXPECT_FALSE(bar.IsButtonEnabled(2));
        EXPECT_TRUE(bar.IsButtonEnabled(4));
        RunLoopFor(50);
    }
}

TEST_F(AppFixture, ViewItemsToggleTheirBarsAndTheViewTakesTheSpace)
{
    CControlBar* bars[] = { ToolBar(), StatusBar() };
    const UINT ids[] = { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR };
    // Between the menu bar (or the toolbar) and the status bar (or the
    // bottom), the whole width.
    const auto expectViewFills = [&](const char* when) {
        const QRect client = window->rect();
        const QRect view = Geometry(*View());
        const int top = ToolBar()->IsVisible() ? Geometry(*ToolBar()).bottom() + 1 : MenuBar()->geometry().bottom() + 1;
        const int bottom = StatusBar()->IsVisible() ? Geometry(*StatusBar()).top() - 1 : client.bottom();
        EXPECT_EQ(view, QRect(QPoint { 0, top }, QPoint { client.right(), bottom })) << when;
    };
    expectViewFills("at start");
    for (int i = 0; i < 2; ++i) {
        QMenu* menu = OpenMenuOf(ids[i]);
        EXPECT_TRUE(Item(ids[i])->isChecked());
        Item(ids[i])->trigger();
        menu->hide();
        EXPECT_FALSE(bars[i]->IsVisible());
        expectViewFills("bar hidden");

        menu = OpenMenuOf(ids[i]);
        EXPECT_FALSE(Item(ids[i])->isChecked());
        Item(ids[i])->trigger();
        menu->hide();
        EXPECT_TRUE(bars[i]->IsVisible());
        expectViewFills("bar shown again");
    }
    window->resize(700, 500);
    RunLoopFor(30);
    expectViewFills("after a resize");
}

TEST_F(AppFixture, ToolBarDocksOnEachSideAndFloatsAndKeepsItsTooltips)
{
    CToolBar& bar = *ToolBar();
    const QRect client = window->rect();
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(Geometry(bar).left(), 0);
    EXPECT_LT(Geometry(bar).width(), Geometry(bar).height());
    EXPECT_EQ(Geometry(*View()).left(), Geometry(bar).right() + 1);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(Geometry(bar).right(), client.right());
    EXPECT_EQ(Geometry(*View()).right(), Geometry(bar).left() - 1);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(Geometry(*View()).bottom(), Geometry(bar).top() - 1);

    frame->FloatControlBar(&bar, CPoint { 200, 200 });
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_NE(AfxWidgetOf(bar)->window(), window);
    EXPECT_EQ(Geometry(*View()).top(), MenuBar()->geometry().bottom() + 1);
    EXPECT_EQ(Button(bar, 4)->toolTip(), QString { "バージョン情報" });
    // The View item still hides and shows it.
    Item(ID_VIEW_TOOLBAR)->trigger();
    EXPECT_FALSE(bar.IsVisible());
    Item(ID_VIEW_TOOLBAR)->trigger();
    EXPECT_TRUE(bar.IsVisible());

    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(AfxWidgetOf(bar)->window(), window);
    EXPECT_EQ(Geometry(bar).top(), MenuBar()->geometry().bottom() + 1);
    EXPECT_EQ(Geometry(*View()).top(), Geometry(bar).bottom() + 1);
}

TEST_F(AppFixture, DraggingTheGripperDocksTheToolBarWhereItIsDropped)
{
    CToolBar& bar = *ToolBar();
    // Press on the gripper, or on the caption of a floating bar, and let go
    // over a point of the frame.
    const auto dragTo = [&](QPoint inFrame) {
        const Handle handle = HandleOf(bar);
        QWidget* w = handle.widget;
        ASSERT_TRUE(bar.IsFloating() || bar.GetGripperRect().Width() > 0);
        QMouseEvent press { QEvent::MouseButtonPress, w->mapFromGlobal(handle.global), handle.global, Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier };
        QApplication::sendEvent(w, &press);
        const QPoint to = window->mapToGlobal(inFrame);
        QMouseEvent release { QEvent::MouseButtonRelease, w->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier };
        QApplication::sendEvent(w, &release);
    };
    // Onto the left edge of the view: docked on the left.
    dragTo(QPoint { 4, window->height() / 2 });
    EXPECT_EQ(bar.GetDockedSide(), DWORD { CBRS_ALIGN_LEFT });
    EXPECT_EQ(Geometry(*View()).left(), Geometry(bar).right() + 1);
    // Into the middle of the canvas: floating.
    dragTo(QPoint { window->width() / 2, window->height() / 2 });
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_NE(AfxWidgetOf(bar)->window(), window);
    // Back to the top.
    dragTo(QPoint { window->width() / 2, MenuBar()->geometry().bottom() + 3 });
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetDockedSide(), DWORD { CBRS_ALIGN_TOP });
    EXPECT_EQ(AfxWidgetOf(bar)->window(), window);
    EXPECT_EQ(Geometry(bar).top(), MenuBar()->geometry().bottom() + 1);
    EXPECT_EQ(Geometry(*View()).top(), Geometry(bar).bottom() + 1);
}

TEST_F(AppFixture, StatusBarShowsIdleTextMenuPromptsAndButtonPrompts)
{
    CStatusBar& status = *StatusBar();
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetItemID(1), UINT { ID_INDICATOR_CAPS });
    EXPECT_EQ(PaneText(0), QString { "準備完了" });
    // The message pane stretches; the indicators follow it, left to right.
    CRect panes[4];
    for (int i = 0; i < 4; ++i)
        status.GetItemRect(i, &panes[i]);
    EXPECT_GT(panes[0].Width(), panes[1].Width() * 5);
    EXPECT_LT(panes[0].right, panes[1].left);
    EXPECT_LT(panes[2].right, panes[3].left);

    QMenu* menu = OpenMenuOf(ID_APP_EXIT);
    QTest::mouseMove(menu, menu->actionGeometry(Item(ID_APP_EXIT)).center());
    RunLoopFor(30);
    EXPECT_EQ(PaneText(0), QString { "アプリケーションを終了し、ドキュメントの保存を指示" });
    menu->hide();
    EXPECT_EQ(PaneText(0), QString { "準備完了" });

    QToolButton* about = Button(*ToolBar(), 4);
    QTest::mouseMove(about, about->rect().center());
    RunLoopFor(30);
    EXPECT_EQ(PaneText(0), QString { "プログラム情報、バージョン、著作権を表示します。" });
    QHelpEvent help { QEvent::ToolTip, about->rect().center(), about->mapToGlobal(about->rect().center()) };
    QApplication::sendEvent(about, &help);
    EXPECT_EQ(QToolTip::text(), QString { "バージョン情報" });
    QTest::mouseMove(View() ? AfxWidgetOf(*View()) : window, QPoint { 300, 300 });
    RunLoopFor(30);
    EXPECT_EQ(PaneText(0), QString { "準備完了" });
}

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

TEST_F(AppFixture, AboutOpensModalClosesWithOkEnterOrEscAndOpensAgain)
{
    enum class Close { Ok, Enter, Escape };
    for (const Close how : { Close::Ok, Close::Enter, Close::Escape, Close::Ok }) {
        QString title;
        QStringList texts;
        bool modalToFrame = false;
        bool hasIcon = false;
        WhenModal closer { [&](QWidget* dialog) {
            title = dialog->windowTitle();
            modalToFrame = dialog->windowModality() != Qt::NonModal && dialog->parentWidget() == window;
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull())
                    hasIcon = true;
                else
                    texts << label->text();
            }
            // A proportional Japanese face stands in for the template's when the
            // machine lacks it, as the face it replaces is proportional.
            if (!QFontDatabase::hasFamily("MS UI Gothic")) {
                EXPECT_EQ(dialog->font().family(), QString { "IPAPGothic" });
                const QFontMetrics metrics { dialog->font() };
                EXPECT_NE(metrics.horizontalAdvance(QChar('i')), metrics.horizontalAdvance(QChar('W')));
            }
            QPushButton* ok = dialog->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), QString { "OK" });
            EXPECT_TRUE(ok->isDefault());
            if (how == Close::Ok)
                ok->click();
            else
                QTest::keyClick(dialog, how == Close::Enter ? Qt::Key_Return : Qt::Key_Escape);
        } };
        frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
        EXPECT_TRUE(closer.Seen());
        EXPECT_EQ(title, QString { "バージョン情報 Tesselo" });
        EXPECT_TRUE(modalToFrame);
        EXPECT_TRUE(hasIcon);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0], QString { "Tesselo, Version 1.0" });
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(VisibleTopLevels(), std::vector<QWidget*> { window });
}

TEST_F(AppFixture, EditShortcutsAndPaneKeysChangeNothing)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        { Qt::Key_C, Qt::ControlModifier },
        { Qt::Key_V, Qt::ControlModifier },
        { Qt::Key_Backspace, Qt::AltModifier },
        { Qt::Key_Delete, Qt::ShiftModifier },
        { Qt::Key_F6, Qt::NoModifier },
        { Qt::Key_F6, Qt::ShiftModifier },
        { Qt::Key_Insert, Qt::ControlModifier },
        { Qt::Key_Insert, Qt::ShiftModifier },
        { Qt::Key_X, Qt::ControlModifier },
        { Qt::Key_Z, Qt::ControlModifier },
    };
    // All ten are bound in the frame, each as its own key.
    QStringList bound;
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        bound << shortcut->key().toString(QKeySequence::PortableText);
    QStringList wanted;
    for (const auto& k : keys)
        wanted << QKeySequence { QKeyCombination { k.modifiers, k.key } }.toString(QKeySequence::PortableText);
    bound.sort();
    wanted.sort();
    EXPECT_EQ(bound, wanted);

    // A site on the canvas, so that a change would show.
    QWidget* view = AfxWidgetOf(*View());
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint { 200, 200 });
    RunLoopFor(150);
    const QImage before = window->grab().toImage();
    for (const auto& k : keys) {
        QTest::keyClick(view, k.key, k.modifiers);
        RunLoopFor(20);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    RunLoopFor(150);
    EXPECT_EQ(window->grab().toImage(), before);
    EXPECT_EQ(CWnd::GetFocus(), View());
    EXPECT_TRUE(ToolBar()->IsVisible());
    EXPECT_TRUE(StatusBar()->IsVisible());
}

// Runs the program through the framework's own start as the entry point
// does, with `act` called once the frame is up; a watchdog ends a loop that
// would not end.
int RunProgram(const std::function<void()>& act)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (theApp.m_pMainWnd != nullptr && AfxWidgetOf(*theApp.m_pMainWnd)->isVisible()) {
            poll.stop();
            act();
        }
    });
    poll.start();
    QTimer::singleShot(10000, [] { QApplication::exit(99); });
    return AfxRunApp();
}

TEST(AppRun, ExitAndTheCloseBoxEndTheLoopAndExitInstanceRunsOnce)
{
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        { "File > Exit", [] { theApp.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0); } },
        { "close box", [] { AfxWidgetOf(*theApp.m_pMainWnd)->close(); } },
        // With no window manager to take it first.
        { "Alt+F4",
            [] { QTest::keyClick(AfxWidgetOf(*theApp.m_pMainWnd)->windowHandle(), Qt::Key_F4, Qt::AltModifier); } },
    };
    for (const Case& c : cases) {
        const int exits = AfxTestHookExitInstanceCount();
        EXPECT_EQ(RunProgram(c.close), 0) << c.name;
        EXPECT_EQ(AfxTestHookExitInstanceCount(), exits + 1) << c.name;
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << c.name;
        EXPECT_FALSE(afx::OleInitialized()) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(VisibleTopLevels().empty()) << c.name;
    }
}

TEST(AppRun, OleFailureShowsStringOneHundredAndEndsWithoutAWindow)
{
    AfxTestHookFailOleInit(true);
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool framePresent = true;
    WhenModal closer { [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        framePresent = theApp.m_pMainWnd != nullptr;
        box->button(QMessageBox::Ok)->click();
    } };
    const int exits = AfxTestHookExitInstanceCount();
    const int result = AfxRunApp();
    AfxTestHookFailOleInit(false);
    EXPECT_TRUE(closer.Seen());
    EXPECT_EQ(
        text, QString { "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。" });
    EXPECT_EQ(title, QString { "Tesselo" });
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons { QMessageBox::Ok });
    EXPECT_FALSE(framePresent);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(AfxTestHookExitInstanceCount(), exits + 1);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(VisibleTopLevels().empty());
}
