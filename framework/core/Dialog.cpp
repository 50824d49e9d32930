#include "framework/Dialog.h"

#include "framework/Dc.h"
#include "framework/WinApp.h"
#include "framework/core/backend/Window.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd);
IMPLEMENT_DYNAMIC(CDialogEx, CDialog);

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_COMMAND(IDOK, OnIdOk)
    ON_COMMAND(IDCANCEL, OnIdCancel)
END_MESSAGE_MAP();

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP();

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate { nIDTemplate }
    , m_pParentWnd { pParentWnd }
    , m_dialogPeer { afx::backend::MakeDialogPeer(*this) }
{
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

INT_PTR CDialog::DoModal()
{
    // One run at a time.
    if (m_hWnd != nullptr)
        return -1;
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && AfxGetApp() != nullptr)
        owner = AfxGetApp()->m_pMainWnd;
    if (owner != nullptr && owner->GetSafeHwnd() == nullptr)
        owner = nullptr;
    // Whatever ends the dialog goes through EndDialog, which keeps the code.
    m_nModalResult = -1;
    if (!m_dialogPeer->RunModal(owner))
        return -1;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_hWnd != nullptr)
        m_dialogPeer->EndModal(nResult);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnIdOk() { OnOK(); }

void CDialog::OnIdCancel() { OnCancel(); }

// The close box means Cancel.
void CDialog::OnClose() { OnCancel(); }

BOOL CDialog::OnEraseBkgnd(CDC*) { return TRUE; }

void CDialog::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(0, 0, client.Width(), client.Height(), GetSysColor(COLOR_BTNFACE));
}
