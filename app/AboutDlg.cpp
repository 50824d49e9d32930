#include "app/AboutDlg.h"

#include "res/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
END_MESSAGE_MAP();

CAboutDlg::CAboutDlg()
    : CDialogEx { IDD_ABOUT }
{
}
