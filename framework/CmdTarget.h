#pragma once

#include "framework/MessageMap.h"
#include "framework/Object.h"

// The root of everything that has a message map: windows, the application
// object. Commands (WM_COMMAND ids with CN_COMMAND, and their update requests
// with CN_UPDATE_COMMAND_UI) are looked up in the map chain by OnCmdMsg.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    // Nonzero when a handler in this object's maps took the command. With
    // pHandlerInfo set, the handler is only reported there, not called.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for a window message, from the most derived map to the root.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
};
