#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The words a program was started with, after its name, as UTF-8, the encoding of every name
// the file layer takes. On POSIX they are main's argv as they stand. On Windows main's argv is in
// the ANSI code page, which holds few of the world's characters (a table dropped onto the program
// from "C:\Users\Jürgen" could not be named in it): there the words come from the command line as
// the system keeps it, in UTF-16, split into words as the C runtime splits it.

namespace mosfet::files {

class ProgramArguments {
  public:
    ProgramArguments(int argc, char* argv[]);
    // The words may point into the object's own strings.
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    // The words after the program's name; none when it was started without even a name.
    std::span<const char* const> after_name() const { return after_name_; }

  private:
    static std::span<const char* const> main_words(int argc, char* argv[]) {
        if (argc <= 1) {
            return {};
        }
        return {argv + 1, static_cast<std::size_t>(argc - 1)};
    }

    std::vector<std::string> words_;  // Windows: the words as UTF-8
    std::vector<const char*> pointers_;
    std::span<const char* const> after_name_;
};

}  // namespace mosfet::files
