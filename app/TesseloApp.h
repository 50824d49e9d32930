#pragma once

#include "framework/Afxwin.h"

// The application: prepares the process, shows the main frame, answers About.
class CTesseloApp : public CWinApp {
public:
    CTesseloApp();
    ~CTesseloApp() override = default;

    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    afx_msg void OnAbout();

    DECLARE_MESSAGE_MAP()
};

extern CTesseloApp theApp;
