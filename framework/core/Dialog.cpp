#include "framework/Dialog.h"

#include "framework/Dc.h"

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
