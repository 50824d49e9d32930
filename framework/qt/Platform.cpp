#include "framework/Platform.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The platform's behaviours that Qt's styles leave off: greyed menu items can
// be highlighted (and so show their prompts), and a lone Alt, or F10, puts the
// keyboard on the menu bar, where Esc from an open menu goes back to.
class PlatformStyle final : public QProxyStyle {
public:
    explicit PlatformStyle(QStyle* base) : QProxyStyle { base } { }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_Menu_AllowActiveAndDisabled:
        case SH_MenuBar_AltKeyNavigation:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// What Qt said while it started: held back, so that a failure prints one line
// only, and passed on once it has started.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage> g_held;
const char* g_programName = "tesselo";

// Qt reports a window system it cannot reach with a fatal message of several
// lines and then aborts. The program instead names what is missing, in one
// line, and ends with a plain failure.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        g_held.push_back({ type, message });
        return;
    }
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    std::string reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (named)
        reason = g_held.empty() ? message.section('\n', 0, 0).toStdString() : g_held.front().text.toStdString();
    std::fprintf(stderr, "%s: no usable display: %s\n", g_programName, reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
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
    // With no session bus, the D-Bus library would start one (dbus-launch);
    // the program starts no other program, so it does without.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

struct CPlatform::Impl {
    QApplication app;
    Impl(int& argc, char** argv) : app { argc, argv } { }
};

CPlatform::CPlatform(int& argc, char** argv)
{
    PrepareEnvironment();
    if (argc > 0 && argv[0] != nullptr) {
        const std::string path { argv[0] };
        static std::string name;
        name = path.substr(path.find_last_of('/') + 1);
        g_programName = name.c_str();
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    m_impl = std::make_unique<Impl>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& held : g_held)
        qt_message_output(held.type, QMessageLogContext {}, held.text);
    g_held.clear();
    // One style everywhere, so that the system colours are the same on every
    // desktop.
    QApplication::setStyle(new PlatformStyle { QStyleFactory::create("Fusion") });
    QApplication::setPalette(QApplication::style()->standardPalette());
}

CPlatform::~CPlatform() = default;

int CPlatform::Run() { return QApplication::exec(); }

void CPlatform::Quit(int exitCode) { QApplication::exit(exitCode); }
