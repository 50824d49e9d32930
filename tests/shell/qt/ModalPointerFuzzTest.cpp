// Random pointer input to the canvas view inside the running program, mixed
// with steps that run the program's own modal states while the left button is
// held in the view: the About box's modal loop, a menu opened from the
// keyboard, and a drag of the toolbar by its gripper (docked or floating),
// which may leave it on another side of the frame or in its own window.
//
// What reaches the view is what the window system hands to the view's widget,
// logged on its way in (tests/view/qt/MessageLog.h); during a modal state nothing
// may reach it, and a drag in progress must carry on afterwards as the state
// table says. Each message must run exactly the rebuilds, vertex searches and
// redraws that the table gives it, counted at the calls; after every step the
// view's sites, drag state and lists must be the model's, and at sampled steps
// the canvas, and after each modal state the screen, must be the drawing
// rules' picture of the model's lists.
//
// A fixed seed runs in the test suites. For a longer run with a new seed:
//   TESSELO_POINTER_FUZZ_SEED=random TESSELO_POINTER_FUZZ_STEPS=3000
//     build/default/tests/shell/qt/app_tests --gtest_filter='ModalPointerFuzz.*'

#include <QMouseEvent>
#include <QToolButton>

#include <sstream>

#include "AppFixture.h"
#include "tests/oracle/SiteLists.h"
#include "tests/view/CallCounts.h"
#include "tests/view/EditingModel.h"
#include "tests/view/FuzzEnvironment.h"
#include "tests/view/qt/MessageLog.h"
#include "tests/view/PointerFuzzDriver.h"
#include "tests/view/RuleCanvas.h"
#include "view/ChildView.h"

namespace {

using sitelists::Rng;

// The view's own state, read through the members that CChildView opens to the
// classes derived from it.
struct ViewState : CChildView {
    static const Diagram& DiagramOf(const CChildView& v) { return v.*(&ViewState::m_diagram); }
    static const CDC& CanvasOf(const CChildView& v) { return v.*(&ViewState::m_memDC); }
    static int DragIndexOf(const CChildView& v) { return v.*(&ViewState::m_dragIndex); }
    static bool DraggingOf(const CChildView& v) { return v.*(&ViewState::m_dragging); }
};

class ModalPointerFuzz : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        view = dynamic_cast<CChildView*>(View());
        ASSERT_NE(view, nullptr);
        // Room for the whole canvas and some of the client area past it.
        window->resize(1150, 960);
        RunLoopFor(30);
        widget = AfxWidgetOf(*view);
        messages = std::make_unique<MessageLog>(widget, *view);
        WatchCalls(&ViewState::DiagramOf(*view), &ViewState::CanvasOf(*view));
    }

    void TearDown() override
    {
        WatchCalls(nullptr, nullptr);
        messages.reset();
        if (held)
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint { 2, window->height() - 2 });
        AppFixture::TearDown();
    }

    // --- where things are now --------------------------------------------------

    QRect ViewRect() const { return QRect { widget->mapTo(window, QPoint { 0, 0 }), widget->size() }; }

    // A point of the main window over the view, near a site, or around it.
    QPoint RandomPoint()
    {
        const QRect r = ViewRect();
        const QPoint origin = AfxClientToWindow(*view, { 0, 0 });
        const auto& sites = model.diagram.sites;
        QPoint p;
        switch (rng.Range(0, 4)) {
        case 0:
        case 1:
            p = origin + QPoint { rng.Range(0, 1023), rng.Range(0, 767) };
            break;
        case 2:
            if (sites.empty())
                return RandomPoint();
            {
                const Vec2 s = sites[rng.Range(0, int(sites.size()) - 1)];
                p = origin + QPoint { int(s.x) + rng.Range(-9, 9), 768 - int(s.y) + rng.Range(-9, 9) };
            }
            break;
        case 3: // the view's edges, and a little beyond
            p = QPoint { rng.Range(r.left() - 3, r.right() + 3),
                rng.Range(0, 1) ? r.top() + rng.Range(-3, 3) : r.bottom() + rng.Range(-3, 3) };
            break;
        default:
            p = QPoint { rng.Range(r.left(), r.right()), rng.Range(r.top(), r.bottom()) };
            break;
        }
        p.setX(std::clamp(p.x(), 1, window->width() - 1));
        p.setY(std::clamp(p.y(), 1, window->height() - 1));
        return p;
    }

    // A press there would start a command (a toolbar button, the menu bar).
    bool StartsCommand(QPoint p) const
    {
        QWidget* under = window->childAt(p);
        return qobject_cast<QToolButton*>(under) != nullptr || qobject_cast<QMenuBar*>(under) != nullptr;
    }

    // --- steps -----------------------------------------------------------------

    void Move(QPoint p) { QTest::mouseMove(window->windowHandle(), p); }

    void PlainStep(std::ostringstream& line)
    {
        const QPoint p = RandomPoint();
        const int kind = rng.Range(0, 99);
        line << "at (" << p.x() << "," << p.y() << ") ";
        Move(p);
        if (kind < 45 || StartsCommand(p)) {
            line << "move";
        } else if (kind < 75) {
            if (held) {
                line << "left release";
                QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, p);
                held = false;
            } else {
                line << "left press";
                QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
                held = true;
            }
        } else if (!held && kind < 95 && model.diagram.sites.size() < kMaxSites) {
            line << "left double-click";
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, p);
        } else if (!held && rng.Range(0, 3) == 0) {
            line << "right double-click";
            QTest::mouseDClick(window->windowHandle(), Qt::RightButton, {}, p);
        } else {
            line << "move";
        }
    }

    // The left button goes down in the view, on a site where there is one, so
    // that the modal state interrupts a drag.
    void HoldInView(std::ostringstream& line)
    {
        if (held)
            return;
        QPoint p = RandomPoint();
        const auto& sites = model.diagram.sites;
        if (!sites.empty()) {
            const Vec2 s = sites[rng.Range(0, int(sites.size()) - 1)];
            const QPoint origin = AfxClientToWindow(*view, { 0, 0 });
            p = origin + QPoint { int(s.x), 768 - int(s.y) };
        }
        if (!ViewRect().contains(p) || StartsCommand(p))
            return;
        line << "left press at (" << p.x() << "," << p.y() << "), then ";
        Move(p);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, p);
        held = true;
    }

    // Moves over the view and a release, all of which the modal state takes.
    // The moves stay off an open menu, which would take a release over it as
    // the choice of an item.
    void WhileModal(QWindow* modalWindow, QPoint inModal)
    {
        QWidget* popup = QApplication::activePopupWidget();
        for (int k = rng.Range(1, 3); k > 0; --k) {
            const QPoint p = RandomPoint();
            if (popup == nullptr || !popup->geometry().contains(window->mapToGlobal(p)))
                Move(p);
        }
        QTest::mouseMove(modalWindow, inModal);
        if (held) {
            QTest::mouseRelease(modalWindow, Qt::LeftButton, {}, inModal);
            held = false;
        }
    }

    void AboutStep(std::ostringstream& line)
    {
        line << "About box";
        ++abouts;
        WhenModal closer { [&](QWidget* dialog) {
            asItBegan = messages->Take();
            WhileModal(dialog->windowHandle(), QPoint { 5, 5 });
            whileModal = messages->Take();
            QTest::keyClick(dialog, Qt::Key_Escape);
        } };
        frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
        EXPECT_TRUE(closer.Seen());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void MenuStep(std::ostringstream& line)
    {
        const int index = rng.Range(0, 3);
        line << "menu " << index << " from the keyboard";
        ++menus;
        static constexpr Qt::Key kMnemonics[] = { Qt::Key_F, Qt::Key_E, Qt::Key_V, Qt::Key_H };
        // The keys go to the active window: a floating toolbar may have been
        // the last one activated.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            ADD_FAILURE() << "the frame did not become active";
            return;
        }
        QTest::keyClick(window->windowHandle(), kMnemonics[index], Qt::AltModifier);
        QMenu* menu = Menu(index);
        if (!QTest::qWaitForWindowExposed(menu)) {
            ADD_FAILURE() << "the menu did not open";
            return;
        }
        asItBegan = messages->Take();
        // The release lands over the view and not on the menu, whose items
        // would run (File's is Exit, Help's opens the About box): an open menu
        // takes the pointer wherever it is.
        QPoint at = RandomPoint();
        while (menu->geometry().contains(window->mapToGlobal(at)))
            at = RandomPoint();
        WhileModal(window->windowHandle(), at);
        whileModal = messages->Take();
        while (QApplication::activePopupWidget() != nullptr)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        RunLoopFor(10);
    }

    // Presses the gripper, moves across the frame and the view, lets go.
    void ToolBarStep(std::ostringstream& line)
    {
        CToolBar& bar = *ToolBar();
        QWidget* barWidget = AfxWidgetOf(bar);
        const CRect grip = bar.GetGripperRect();
        if (grip.Width() <= 0 || held) {
            // The button is busy in the view: the drag waits for a free one.
            line << "toolbar drag skipped";
            return;
        }
        const QPoint handle = barWidget->mapTo(
            barWidget->window(), QPoint { grip.left + grip.Width() / 2, grip.top + grip.Height() / 2 });
        QWindow* barWindow = barWidget->window()->windowHandle();
        line << "toolbar drag from " << (bar.IsFloating() ? "floating" : "docked") << " (" << handle.x() << ","
             << handle.y() << ")";
        QTest::mouseMove(barWindow, handle);
        QTest::mousePress(barWindow, Qt::LeftButton, {}, handle);
        ++toolBarDrags;
        asItBegan = messages->Take();
        for (int k = rng.Range(1, 3); k > 0; --k)
            Move(RandomPoint());
        // Let go over a side of the frame or in the middle of the view.
        const QRect r = ViewRect();
        const QPoint drops[] = { { 4, window->height() / 2 }, { window->width() - 4, window->height() / 2 },
            { window->width() / 2, window->height() - 30 }, r.center(), { window->width() / 2, r.top() + 2 } };
        const QPoint drop = drops[rng.Range(0, 4)];
        Move(drop);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, drop);
        whileModal = messages->Take();
        line << " to (" << drop.x() << "," << drop.y() << ")";
        RunLoopFor(10);
    }

    // --- checks ----------------------------------------------------------------

    // What the screen shows of the canvas, once the view has painted (the
    // repaint timer would do it within 100 ms).
    void CheckScreen(const std::string& where)
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
        const QImage shown = AfxGrabClient(*view).convertToFormat(QImage::Format_RGB32);
        const std::vector<COLORREF>& want = rules.Render(model.diagram);
        const int w = std::min(shown.width(), RuleCanvas::kWidth);
        const int h = std::min(shown.height(), RuleCanvas::kHeight);
        int differing = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = shown.pixel(x, y);
                differing += RGB(qRed(c), qGreen(c), qBlue(c)) != want[std::size_t(y) * RuleCanvas::kWidth + x];
            }
        }
        EXPECT_EQ(differing, 0) << where << ": pixels on the screen that are not the rules' picture";
    }

    static constexpr std::size_t kMaxSites = 40;

    CChildView* view { nullptr };
    QWidget* widget { nullptr };
    std::unique_ptr<MessageLog> messages;
    RuleCanvas rules;
    Rng rng { 0 };
    EditingModel model;
    bool held { false };
    int abouts { 0 };
    int menus { 0 };
    int toolBarDrags { 0 };
    // What reached the view as the modal state began (the press that starts
    // a toolbar drag, say), and while it lasted.
    std::vector<LoggedMessage> asItBegan;
    std::vector<LoggedMessage> whileModal;
};

TEST_F(ModalPointerFuzz, ModalStatesInTheMiddleOfADragLeaveTheViewToTheStateTable)
{
    const std::uint64_t seed = SeedFromEnvironment(0x3d0a1);
    const int steps = IntFromEnvironment("TESSELO_POINTER_FUZZ_STEPS", 260);
    rng = Rng { seed };
    // First, so that a run that hangs in a modal state still names its seed.
    std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    StepTrail trail { seed };
    CanvasSampling sampling { 10 };
    bool everDrawn = false;
    int modalSteps = 0;
    int dragsInterrupted = 0;
    int screens = 0;
    std::size_t mostSites = 0;
    for (int step = 0; step < steps; ++step) {
        std::ostringstream line;
        const int kind = rng.Range(0, 99);
        bool modal = false;
        asItBegan.clear();
        whileModal.clear();
        std::vector<LoggedMessage> before;
        if (kind < 82) {
            PlainStep(line);
        } else {
            modal = true;
            if (kind < 94) {
                HoldInView(line);
                before = messages->Take();
                if (kind < 88)
                    AboutStep(line);
                else
                    MenuStep(line);
            } else {
                ToolBarStep(line);
            }
        }
        std::vector<LoggedMessage> log = before;
        log.insert(log.end(), asItBegan.begin(), asItBegan.end());
        const std::vector<LoggedMessage> after = messages->Take();
        log.insert(log.end(), after.begin(), after.end());
        const std::vector<Message> delivered = MessageLog::Messages(log);

        const std::string where = trail.Where(step, line.str(), delivered);
        if (modal) {
            ++modalSteps;
            dragsInterrupted += model.dragIndex != -1 || ViewState::DragIndexOf(*view) != -1;
            std::string during;
            for (const Message& m : MessageLog::Messages(whileModal))
                during += " " + Describe(m);
            ASSERT_EQ(during, "") << where << "\nreached the view while the modal state lasted";
        }
        // Whatever reaches the view outside a modal state is what the table
        // acts on.
        Calls want;
        CheckDelivered(log, messages->TakeUnattributed(), {}, model, want, where, [](const Message&) { return true; });
        if (HasFatalFailure())
            return;
        CheckViewState(
            ViewState::DiagramOf(*view), ViewState::DragIndexOf(*view), ViewState::DraggingOf(*view), model, where);
        if (HasFatalFailure())
            return;
        everDrawn = everDrawn || want.Drawn();
        if (sampling.Due(want)) {
            ASSERT_EQ(rules.Compare(model.diagram, ViewState::CanvasOf(*view)), "") << where;
        }
        if (modal && everDrawn) {
            ++screens;
            CheckScreen(where);
        }
        mostSites = std::max(mostSites, model.diagram.sites.size());
        if (HasFailure())
            return;
    }
    // The run did what it is for: modal states, many of them during a drag.
    EXPECT_GE(modalSteps, steps / 20);
    EXPECT_GE(dragsInterrupted, steps / 50);
    std::printf("seed %llu: %d steps agree with the state table, up to %zu sites; %d modal states (%d about, %d menus, "
                "%d toolbar drags), %d of them during a drag; %d screens are the rules' picture\n",
        static_cast<unsigned long long>(seed), steps, mostSites, modalSteps, abouts, menus, toolBarDrags,
        dragsInterrupted, screens);
}

} // namespace
