#include "framework/WinApp.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <xcb/xcb.h>

#include "framework/Platform.h"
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

BOOL CWinApp::InitInstance()
{
    if (qApp == nullptr)
        return TRUE;
    const bool restart = (m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0;
    const auto hint = restart ? QSessionManager::RestartIfRunning : QSessionManager::RestartNever;
    static QMetaObject::Connection registration;
    QObject::disconnect(registration);
    registration = QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp,
        [hint](QSessionManager& manager) { manager.setRestartHint(hint); });
    return TRUE;
}

int CWinApp::Run()
{
    // A main window that went before the loop started (its creation handler
    // failed, say) leaves nothing to wait for.
    if (m_pMainWnd != nullptr) {
        m_bRunning = true;
        m_nExitCode = QApplication::exec();
        m_bRunning = false;
    }
    return ExitInstance();
}

void AfxPostQuitMessage(int nExitCode)
{
    // Qt remembers an exit asked for outside any loop and ends the next loop
    // at once; the quit is for Run's loop only.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->IsRunning())
        QApplication::exit(nExitCode);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (nType & MB_ICONMASK) {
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
    QWidget* owner = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
        owner = afx::WidgetOf(app->m_pMainWnd->GetSafeHwnd());
    const char* caption = AfxGetAppName();
    QMessageBox box(icon, QString::fromUtf8(caption != nullptr ? caption : ""),
        QString::fromStdString(AfxLoadString(nIDPrompt).value_or(std::string {})), QMessageBox::Ok, owner);
    box.exec();
    return IDOK;
}

void AfxWinInit()
{
    CWinApp* app = AfxGetApp();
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
    app->AfxInitAppName();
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

int AfxWinMain(int argc, char** argv)
{
    // The program takes no arguments, and neither does the window system's
    // application see any (Qt would act on its own, such as -platform).
    int platformArgc = argc > 0 ? 1 : 0;
    CPlatform platform { platformArgc, argv };
    AfxWinInit();
    return AfxRunApp();
}
