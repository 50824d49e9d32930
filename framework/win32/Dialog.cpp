#include "framework/Dialog.h"

#include "framework/WinApp.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

// RT_DIALOG, as the wide resource functions take it.
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);

// The dialog manager's dialog procedure. Everything else reaches the dialog
// object through the window procedure it was subclassed with; the dialog
// manager only needs to hear that WM_INITDIALOG set the focus or not.
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(afx::win32::FromHandle(hDlg));
    return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
}

} // namespace

struct CDialog::Impl { };

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate { nIDTemplate }
    , m_pParentWnd { pParentWnd }
    , m_impl { std::make_unique<Impl>() }
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    HINSTANCE instance = afx::win32::ResourceInstance();
    if (m_hWnd != nullptr || FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), kDialogType) == nullptr)
        return -1;
    CWnd* parent = m_pParentWnd;
    if (parent == nullptr) {
        if (CWinApp* app = AfxGetApp(); app != nullptr)
            parent = app->m_pMainWnd;
    }
    HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    // The dialog manager disables the owner while the dialog runs its own
    // loop (Enter presses the default button, Esc is IDCANCEL) and enables it
    // again before the dialog goes.
    afx::win32::CreatingWindow creating { this, nullptr };
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(m_nIDTemplate), owner, &DialogProc, 0);
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd != nullptr)
        ::EndDialog(m_hWnd, nResult);
}
