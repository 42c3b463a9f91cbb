// The program's words on Windows: GetCommandLineW split by CommandLineToArgvW, which follows the
// C runtime's rules (quotes group, backslashes escape a quote), each word as UTF-8.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <climits>
#include <cwchar>
#include <new>

#include "files/program_arguments.hpp"

namespace mosfet::files {
namespace {

// The UTF-16 word as UTF-8; a lone surrogate, which no file name holds, becomes U+FFFD.
std::string utf8_of(const wchar_t* word) {
    const std::size_t size = std::wcslen(word);
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int wide_size = static_cast<int>(size);
    const int narrow_size =
        ::WideCharToMultiByte(CP_UTF8, 0, word, wide_size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(narrow_size > 0 ? narrow_size : 0), '\0');
    if (narrow_size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, word, wide_size, narrow.data(), narrow_size, nullptr,
                              nullptr);
    }
    return narrow;
}

}  // namespace

// Main's own words when the system's and the C runtime's disagree, or there is no memory to
// split or convert them.
ProgramArguments::ProgramArguments(int argc, char* argv[]) : after_name_(main_words(argc, argv)) {
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return;
    }
    if (count == argc) {
        try {
            for (int i = 1; i < count; ++i) {
                words_.push_back(utf8_of(words[i]));
            }
            for (const std::string& word : words_) {
                pointers_.push_back(word.c_str());
            }
            after_name_ = pointers_;
        } catch (const std::bad_alloc&) {
            words_.clear();
            pointers_.clear();
        }
    }
    ::LocalFree(words);
}

}  // namespace mosfet::files
