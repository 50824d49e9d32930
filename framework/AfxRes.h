/* The framework's own ids and style bits, shared by its C++ and by the
 * resource script; the system's come with its types header. Only #define lines
 * with plain numbers, so that the resource compiler's C preprocessor can read
 * this file as well as the C++ compiler. */
#ifndef TESSELO_FRAMEWORK_AFXRES_H
#define TESSELO_FRAMEWORK_AFXRES_H

/* Relative, as the resource compiler is given framework/ alone as its include folder. */
#include "sdk/WinApi.h"

/* Command notification codes */
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

/* The framework's private messages: above the system's, below WM_USER */
#define WM_IDLEUPDATECMDUI 0x0363

/* Frame and view window styles */
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define AFX_WS_DEFAULT_VIEW 0x50800000L

/* Dialog controls */
#define IDC_STATIC (-1)

/* Control bars */
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

/* Child window ids of a frame */
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_RIGHT 0x4000L

/* Standard commands */
#define ID_SEPARATOR 0
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_CLEAR_ALL 57633
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_REPEAT 57640
#define ID_EDIT_REPLACE 57641
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_WINDOW_SPLIT 57653
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

/* Status bar indicators */
#define ID_INDICATOR_EXT 59136
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_INDICATOR_OVR 59140
#define ID_INDICATOR_REC 59141

/* Standard strings */
#define AFX_IDS_APP_TITLE 57344
#define AFX_IDS_IDLEMESSAGE 57345
#define AFX_IDS_SCSIZE 61184
#define AFX_IDS_SCMOVE 61185
#define AFX_IDS_SCMINIMIZE 61186
#define AFX_IDS_SCMAXIMIZE 61187
#define AFX_IDS_SCNEXTWINDOW 61188
#define AFX_IDS_SCPREVWINDOW 61189
#define AFX_IDS_SCCLOSE 61190
#define AFX_IDS_SCRESTORE 61202
#define AFX_IDS_SCTASKLIST 61203

/* Start-up */
#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01

/* The framework's own resource type */
#define RT_TOOLBAR 241

#endif
