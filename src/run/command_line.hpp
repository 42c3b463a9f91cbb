#pragma once

#include <span>
#include <string>
#include <string_view>

// What the command line asks for. Only a few words are options; an argument shaped like an
// option that is none of them is a usage error, and any other argument is ignored, as it always
// was (a file dropped onto the program arrives as its path, and the program still runs).
//
//   (nothing), "file.txt", "-", "--" -> run
//   "--help", "-h" -> help ("/?" too on Windows)      "--version" -> version
//   "--check" -> check         "--check", "--help" -> check (the first option counts)
//   "--chek", "-c", "--CHECK" -> usage error naming that argument (on Windows "/check" too)

namespace mosfet::run {

enum class Command { run, help, version, check, usage_error };

struct CommandLine {
    Command command = Command::run;
    std::string unknown_option;  // for a usage error: the first argument that is not an option
};

// The arguments after the program's name (main's argv + 1, argc - 1).
CommandLine parse_command_line(std::span<const char* const> arguments);

// The platform's own words, decided in command_line_posix.cpp or command_line_windows.cpp:
// the help word of the platform ("/?" on Windows, none elsewhere), and whether an argument has
// the shape of the platform's options ("/x" on Windows).
bool is_platform_help_word(std::string_view argument);
bool has_platform_option_shape(std::string_view argument);

}  // namespace mosfet::run
