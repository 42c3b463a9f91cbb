// The program's words on Windows: GetCommandLineW split by CommandLineToArgvW, which follows the
// C runtime's rules (quotes group, backslashes escape a quote), each word as UTF-8.

#include "files/windows_api.hpp"
// After windows.h, which it needs.
#include <shellapi.h>

#include <cwchar>
#include <new>

#include "files/program_arguments.hpp"

namespace mosfet::files {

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
                words_.push_back(utf8_from_utf16(words[i], std::wcslen(words[i])));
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
