// Registration of the grid control's library. The grid here is a Qt widget
// that needs no registration: the call is offered so start-up reads as it
// does elsewhere, and registers nothing.
#pragma once

#include <string>

namespace platform {

// False: there is no library to register on this platform.
inline bool RegisterActiveXLibrary(const std::string& /*path*/) { return false; }

} // namespace platform
