// Under the Windows backend the program reads its resources from its own
// image, through the system, and the core parses the copy the backend makes of
// them. The resource tests read them the same way: naming the backend's
// registration links it in.

#include "framework/win32/Text.h"

namespace {

[[maybe_unused]] const bool s_imageResources = afx::win32::ImageResourcesRegistered();

} // namespace
