#include "framework/core/backend/App.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <new>
#include <string>
#include <vector>

namespace {

// The platform's behaviours that Qt's styles leave off: greyed menu items can
// be highlighted (and so show their prompts), and a lone Alt puts the keyboard
// on the menu bar, which Esc from an open menu goes back to.
class PlatformStyle final : public QProxyStyle {
public:
    explicit PlatformStyle(QStyle* base)
        : QProxyStyle { base }
    {
    }
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_Menu_AllowActiveAndDisabled:
        case SH_MenuBar_AltKeyNavigation:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

    // Where the keyboard is in the menus shows, as the platform draws it: the
    // title it is on is highlighted whether or not its menu is open (after F10
    // or a lone Alt it is not), and so is the item it is on, greyed or not.
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item != nullptr && element == CE_MenuBarItem && (item->state & State_Selected)
            && !(item->state & State_Sunken)) {
            QStyleOptionMenuItem highlighted = *item;
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        if (item != nullptr && element == CE_MenuItem && (item->state & State_Selected)
            && !(item->state & State_Enabled) && item->menuItemType != QStyleOptionMenuItem::Separator) {
            painter->fillRect(item->rect, item->palette.brush(QPalette::Active, QPalette::Highlight));
            QStyleOptionMenuItem plain = *item;
            plain.state &= ~State_Selected;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// What Qt said while it started: held back, so that a failure prints one line
// only, and passed on once it has started.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> g_held;
bool g_starting { true };
QtMessageHandler g_forward { nullptr };
const char* g_programName = "tesselo";

[[noreturn]] void Fail(const char* missing, const std::string& detail)
{
    if (detail.empty())
        std::fprintf(stderr, "%s: %s\n", g_programName, missing);
    else
        std::fprintf(stderr, "%s: %s (%s)\n", g_programName, missing, detail.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's words for an allocation or a thread it could not have. It carries on
// after them, with a window that never paints or a loop that never wakes;
// the program instead says what is missing and ends.
bool OutOfMemory(const QString& message)
{
    return message.contains(QLatin1String("out of memory"), Qt::CaseInsensitive)
        || message.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

// Qt's words for a platform plugin it has not got: the name between the quotes
// of 'Could not find the Qt platform plugin "wayland" in ""', or nothing.
std::string MissingPlugin(const QString& message)
{
    static const QLatin1String kLead { "Could not find the Qt platform plugin \"" };
    if (!message.startsWith(kLead))
        return {};
    const qsizetype end = message.indexOf(u'"', kLead.size());
    return end < 0 ? std::string {} : message.mid(kLead.size(), end - kLead.size()).toStdString();
}

// The display is there but the program cannot speak to it: a package is
// missing, and the line names it.
[[noreturn]] void FailForPlugin(const std::string& plugin)
{
    if (plugin.rfind("wayland", 0) == 0)
        Fail("no Wayland support",
            "Qt's platform plugin \"" + plugin + "\" is missing: install the package qt6-wayland");
    Fail("no support for the display", "Qt's platform plugin \"" + plugin + "\" is missing");
}

// The window system's refusal of a window's backing store (its shared memory
// segment), held back until it is known whether Qt got one another way.
QString g_refusedBackingStore;

bool RefusesBackingStore(const QString& message)
{
    return message.startsWith(QLatin1String("failed to mmap segment"))
        || message.startsWith(QLatin1String("shmget() failed")) || message.startsWith(QLatin1String("shmat() failed"));
}

// Qt's words for a widget painted with no backing store: it says them on
// every paint, many times a second, and the window never shows anything.
bool PaintsNowhere(const QString& message)
{
    return message.startsWith(QLatin1String("QWidget::paintEngine: Should no longer be called"))
        || message.startsWith(QLatin1String("QPainter::begin: Paint device returned engine == 0, type: 1"));
}

// Qt reports a window system it cannot reach with a fatal message of several
// lines and then aborts. The program instead names what is missing, in one
// line, and ends with a plain failure.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (OutOfMemory(message))
        Fail("not enough memory", message.toStdString());
    if (RefusesBackingStore(message)) {
        g_refusedBackingStore = message;
        return;
    }
    if (PaintsNowhere(message)) {
        Fail("not enough memory",
            "no backing store for the window"
                + (g_refusedBackingStore.isEmpty() ? std::string {} : ": " + g_refusedBackingStore.toStdString()));
    }
    if (!g_starting) {
        g_forward(type, context, message);
        return;
    }
    if (type != QtFatalMsg) {
        g_held.push_back({ type, message });
        return;
    }
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!named)
        Fail("no usable display", "neither DISPLAY nor WAYLAND_DISPLAY is set");
    for (const HeldMessage& held : g_held) {
        if (const std::string plugin = MissingPlugin(held.text); !plugin.empty())
            FailForPlugin(plugin);
    }
    Fail("no usable display",
        g_held.empty() ? message.section('\n', 0, 0).toStdString() : g_held.front().text.toStdString());
}

// Settings of the environment that Qt reads once, at start.
void PrepareEnvironment()
{
    // A window pixel is a device pixel: the canvas is never stretched, whatever
    // the scaling variables say. Fonts still follow the screen's DPI.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI" })
        qunsetenv(name);
    // The docking model places a floating bar at the drop point and reads
    // where windows are, which Wayland gives no client. Where the session
    // has X11 too (Xwayland), the program runs there, whatever Qt would pick;
    // with Wayland alone it runs natively. A platform named on purpose
    // (QT_QPA_PLATFORM) is taken as named.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "wayland");
    }
    // With no session bus, the D-Bus library would start one (dbus-launch);
    // the program starts no other program, so it does without.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt does not check every allocation it makes while it creates and paints a
// window (the window icon's pixels, the backing store), and under a tight
// limit it crashes there or paints nothing. What a window of the screen's size
// and the canvas need, with room to spare, is asked for once before any
// window exists; without it the program says so and ends.
void RequireMemory(std::size_t needed, const char* what)
{
    void* probe = std::malloc(needed);
    if (probe == nullptr)
        Fail("not enough memory", "no room for the " + std::to_string(needed >> 20) + " MB " + what);
    std::free(probe);
}

void RequireMemoryForWindows()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->size() : QSize { 1920, 1080 };
    constexpr std::size_t kCanvas = 1024 * 768 * 4;
    constexpr std::size_t kSpare = 24u << 20;
    RequireMemory(
        std::size_t(size.width()) * std::size_t(size.height()) * 4 + kCanvas + kSpare, "that opening the window takes");
}

// Qt's event loop, its connection to the display and its wake-up pipes hold
// about ten file descriptors, and it opens a few more for a moment (fonts,
// image plugins); GLib aborts the process when it cannot have its pipes. The
// program asks for this many free ones before Qt starts, raising its own
// limit up to the hard one where that is lower.
constexpr int kDescriptorsNeeded = 16;

int FreeDescriptors()
{
    std::vector<int> opened;
    while (int(opened.size()) < kDescriptorsNeeded) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        opened.push_back(fd);
    }
    for (const int fd : opened)
        ::close(fd);
    return int(opened.size());
}

void RequireDescriptors()
{
    int free = FreeDescriptors();
    rlimit limit {};
    if (free < kDescriptorsNeeded && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // Descriptors already open need not be the lowest numbers: room to spare.
        const rlim_t wanted = limit.rlim_cur + rlim_t(2 * kDescriptorsNeeded);
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        free = FreeDescriptors();
    }
    if (free >= kDescriptorsNeeded)
        return;
    ::getrlimit(RLIMIT_NOFILE, &limit);
    Fail("too few file descriptors",
        std::to_string(free) + " free under a limit of " + std::to_string(limit.rlim_cur) + ", "
            + std::to_string(kDescriptorsNeeded) + " needed");
}

// Qt's connection to the display starts a thread (with its stack) and, when
// it cannot finish connecting, waits for that thread for ever.
constexpr std::size_t kWindowSystemStart = 40u << 20;

// The connection is Qt's application object.
class QtConnection final : public afx::PlatformPeer {
public:
    QtConnection(int& argc, char** argv)
        : app { argc, argv }
    {
    }
    QApplication app;
};

} // namespace

std::unique_ptr<afx::PlatformPeer> afx::backend::ConnectPlatform(int& argc, char** argv)
{
    PrepareEnvironment();
    if (argc > 0 && argv[0] != nullptr) {
        const std::string path { argv[0] };
        static std::string name;
        name = path.substr(path.find_last_of('/') + 1);
        g_programName = name.c_str();
    }
    RequireDescriptors();
    // A failed allocation ends the program with one line, wherever it happens
    // (in Qt too), rather than with a crash.
    std::set_new_handler([] { Fail("not enough memory", {}); });
    RequireMemory(kWindowSystemStart, "that connecting to the window system takes");
    g_starting = true;
    const QtMessageHandler previous = qInstallMessageHandler(Messages);
    if (previous != Messages)
        g_forward = previous;
    auto connection = std::make_unique<QtConnection>(argc, argv);
    g_starting = false;
    for (const HeldMessage& held : g_held)
        g_forward(held.type, QMessageLogContext {}, held.text);
    g_held.clear();
    RequireMemoryForWindows();
    // One style everywhere, so that the system colours are the same on every
    // desktop.
    QApplication::setStyle(new PlatformStyle { QStyleFactory::create("Fusion") });
    QApplication::setPalette(QApplication::style()->standardPalette());
    return connection;
}
