#pragma once

#include "framework/Afxwin.h"

// The About box: everything it shows comes from dialog template 100.
class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;

protected:
    DECLARE_MESSAGE_MAP()
};
