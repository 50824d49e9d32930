#include "app/TesseloApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "framework/Ole.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CTesseloApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP();

CTesseloApp theApp;

CTesseloApp::CTesseloApp()
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
    SetAppID("Tesselo.AppID.NoVersion");
}

BOOL CTesseloApp::InitInstance()
{
    INITCOMMONCONTROLSEX initCtrls;
    initCtrls.dwSize = sizeof(initCtrls);
    initCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&initCtrls);

    CWinApp::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT);
        return FALSE;
    }
    AfxEnableControlContainer();
    EnableTaskbarInteraction(FALSE);
    SetRegistryKey("アプリケーション ウィザードで生成されたローカル アプリケーション");

    auto* frame = new CMainFrame;
    if (frame == nullptr)
        return FALSE;
    m_pMainWnd = frame;
    // A frame that fails to load has destroyed and deleted itself.
    if (!frame->LoadFrame(IDR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr))
        return FALSE;
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    return TRUE;
}

int CTesseloApp::ExitInstance()
{
    AfxOleTerm(FALSE);
    return CWinApp::ExitInstance();
}

void CTesseloApp::OnAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
