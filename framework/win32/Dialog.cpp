#include "framework/Dialog.h"

#include <algorithm>

#include "framework/core/backend/Window.h"
#include "framework/win32/Text.h"
#include "framework/win32/WndProc.h"

namespace {

// RT_DIALOG, as the wide resource functions take it.
const LPCWSTR kDialogType = MAKEINTRESOURCEW(5);

// A dialog that did not place itself while it was set up stands centred over
// its owner, inside the owner's monitor's work area, as on the other platform:
// a template position of (0, 0) would put it over the owner's toolbar.
void CentreOverOwner(HWND hDlg, const RECT& before)
{
    RECT now {};
    GetWindowRect(hDlg, &now);
    HWND owner = GetWindow(hDlg, GW_OWNER);
    if (owner == nullptr || now.left != before.left || now.top != before.top)
        return;
    RECT over {};
    GetWindowRect(owner, &over);
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const LONG width = now.right - now.left;
    const LONG height = now.bottom - now.top;
    LONG x = (over.left + over.right - width) / 2;
    LONG y = (over.top + over.bottom - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog manager's dialog procedure. Everything else reaches the dialog
// object through the window procedure it was subclassed with; the dialog
// manager only needs to hear that WM_INITDIALOG set the focus or not.
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    RECT before {};
    GetWindowRect(hDlg, &before);
    auto* dialog = dynamic_cast<CDialog*>(afx::win32::FromHandle(hDlg));
    const INT_PTR focus = dialog != nullptr ? dialog->OnInitDialog() : TRUE;
    CentreOverOwner(hDlg, before);
    return focus;
}

// The dialog manager's dialog: it disables the owner while the dialog runs
// its own loop (Enter presses the default button, Esc is IDCANCEL) and enables
// it again before the dialog goes.
class ManagedDialog final : public afx::DialogPeer {
public:
    explicit ManagedDialog(CDialog& dialog)
        : m_dialog { dialog }
    {
    }

    bool RunModal(CWnd* owner) override
    {
        HINSTANCE instance = afx::win32::ResourceInstance();
        const UINT id = m_dialog.GetTemplateID();
        if (FindResourceW(instance, MAKEINTRESOURCEW(id), kDialogType) == nullptr)
            return false;
        afx::win32::CreatingWindow creating { &m_dialog, nullptr };
        DialogBoxParamW(
            instance, MAKEINTRESOURCEW(id), owner != nullptr ? owner->GetSafeHwnd() : nullptr, &DialogProc, 0);
        return true;
    }

    void EndModal(int result) override { ::EndDialog(m_dialog.m_hWnd, result); }

private:
    CDialog& m_dialog;
};

} // namespace

std::unique_ptr<afx::DialogPeer> afx::backend::MakeDialogPeer(CDialog& dialog)
{
    return std::make_unique<ManagedDialog>(dialog);
}
