#pragma once

// The Win32 API as the file layer's Windows files use it: <windows.h> without its rarely used
// parts and without its min and max macros (which would take std::min and std::max), and the
// system's UTF-16 text as the UTF-8 of every name and message here.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <string>

namespace mosfet::files {

// The UTF-16 text as UTF-8; a lone surrogate, which no name holds, becomes U+FFFD. Empty for an
// empty text or one too long for the system's conversion. Throws std::bad_alloc.
std::string utf8_from_utf16(const wchar_t* text, std::size_t size);

}  // namespace mosfet::files
