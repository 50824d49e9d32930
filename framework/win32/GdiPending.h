#pragma once

// GDI refuses to delete an object that a device context still has selected.
// Such an object is kept here and deleted as soon as it is selected out or
// its context is deleted, so that a wrapper may go before the context does.

#include "framework/sdk/WinApi.h"

namespace afx::win32 {

// Deletes the object now, or as soon as no context holds it.
void DeleteWhenFree(HGDIOBJ hObject);
// A context let go of this object (it was selected out): delete it if pending.
void Released(HGDIOBJ hObject);
// A context was deleted: every pending object may be free now.
void RetryPending();

} // namespace afx::win32
