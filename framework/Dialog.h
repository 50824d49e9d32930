#pragma once

#include <memory>

#include "framework/Wnd.h"

namespace afx {
class DialogPeer;
}

// A modal dialog built from a dialog template: its size in dialog units of the
// template's font, its static texts, icons and push buttons. OK (IDOK) and
// Cancel (IDCANCEL, also Esc and the close box) end it; Enter presses the
// default button.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Shows the dialog modal to its parent (the main window when none was
    // given) and returns the code EndDialog was given, or -1 when the
    // template is missing or the window cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();

    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnIdOk();
    afx_msg void OnIdCancel();

    DECLARE_MESSAGE_MAP()

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    // The native dialog (framework/core/backend/Window.h).
    std::unique_ptr<afx::DialogPeer> m_dialogPeer;
    int m_nModalResult { -1 };
};

// The dialog with the platform's newer look; on Linux the same as CDialog.
class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)

public:
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : CDialog { nIDTemplate, pParentWnd }
    {
    }

protected:
    DECLARE_MESSAGE_MAP()
};
