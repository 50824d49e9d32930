#include "framework/WinApp.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <xcb/xcb.h>

#include "framework/core/backend/App.h"
#include "framework/qt/Accessible.h"
#include "framework/Wnd.h"
#include "framework/qt/WndWidget.h"
#include "framework/ResourceFile.h"
#include "framework/qt/ResourceImages.h"

namespace {

// Another X client may destroy the main window under the program. The program
// then ends as it does after File > Exit: the frame is told to close, which
// destroys it and ends the loop.
class ForeignDestroy final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        CWinApp* app = AfxGetApp();
        CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
        QWidget* widget = main != nullptr ? afx::WidgetOf(main->GetSafeHwnd()) : nullptr;
        if (widget == nullptr || !widget->testAttribute(Qt::WA_WState_Created)
            || static_cast<xcb_window_t>(widget->winId()) != destroyed->window)
            return false;
        // Posted, so that Qt has finished with the event first.
        QPointer<QWidget> target { widget };
        QMetaObject::invokeMethod(
            widget,
            [target] {
                if (CWinApp* current = AfxGetApp(); target && current != nullptr && current->m_pMainWnd != nullptr
                    && afx::WidgetOf(current->m_pMainWnd->GetSafeHwnd()) == target)
                    current->m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void afx::backend::RegisterRestart(bool restart)
{
    if (qApp == nullptr)
        return;
    const auto hint = restart ? QSessionManager::RestartIfRunning : QSessionManager::RestartNever;
    static QMetaObject::Connection registration;
    QObject::disconnect(registration);
    registration = QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp,
        [hint](QSessionManager& manager) { manager.setRestartHint(hint); });
}

// Idle comes from the dispatcher (StartApplication), in this loop and in
// every modal one alike.
int afx::backend::RunMessageLoop(CWinApp*) { return QApplication::exec(); }

// Qt remembers an exit asked for outside any loop and ends the next loop at
// once: the core asks only while a loop runs.
void afx::backend::QuitMessageLoop(int exitCode) { QApplication::exit(exitCode); }

int afx::backend::ShowMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
        owner != nullptr ? afx::WidgetOf(owner->GetSafeHwnd()) : nullptr);
    box.exec();
    return IDOK;
}

void afx::backend::StartApplication(CWinApp* app)
{
    // The loop ends when the main window is destroyed, not when windows close.
    QApplication::setQuitOnLastWindowClosed(false);
    static ForeignDestroy foreignDestroy;
    if (qApp != nullptr) {
        qApp->removeNativeEventFilter(&foreignDestroy);
        qApp->installNativeEventFilter(&foreignDestroy);
    }
    afx::InstallAccessibility();
    if (app == nullptr)
        return;
    // Idle: the loop (or a modal one) is about to wait for the next event.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(); dispatcher != nullptr) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
            if (CWinApp* current = AfxGetApp(); current != nullptr)
                current->OnIdle(0);
        });
    }
    if (app->m_pszAppID != nullptr && *app->m_pszAppID != '\0') {
        // WM_CLASS's class part is the application name.
        QGuiApplication::setDesktopFileName(QString::fromUtf8(app->m_pszAppID));
        QCoreApplication::setApplicationName(QString::fromUtf8(app->m_pszAppID));
    } else if (app->m_pszAppName != nullptr) {
        QCoreApplication::setApplicationName(QString::fromUtf8(app->m_pszAppName));
    }
    // The executable's icon: on Linux the icon every window of the program shows.
    if (const CResourceFile* res = AfxGetResourceFile(); res != nullptr) {
        QIcon icon;
        for (const ResourceEntry& entry : res->Entries()) {
            if (!entry.type.IsOrdinal(ResType::kGroupIcon) || !entry.name.isOrdinal)
                continue;
            // The first icon group is the one the desktop shows for the file.
            for (const IconImage& image : LoadIconGroup(*res, entry.name.ordinal))
                icon.addPixmap(QPixmap::fromImage(image.image));
            break;
        }
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    }
}
