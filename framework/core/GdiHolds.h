#pragma once

// Inside the core only: which contexts hold which drawing objects. An object
// deleted by its wrapper while a context still has it selected goes on drawing
// there and is freed once the last context lets it go, so that a wrapper may
// go before the context does.

#include "framework/sdk/WinApi.h"

namespace afx::gdi {

// A context selected the object, or let it go. Release answers whether that
// freed the object (it was deleted while selected).
void Hold(HGDIOBJ object);
bool Release(HGDIOBJ object);
// Frees the object now, or as soon as no context holds it.
void DeleteWhenFree(HGDIOBJ object);

} // namespace afx::gdi
