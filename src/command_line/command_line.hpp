#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command line of every program here, read by one set of rules:
//   - a word that starts with "-" (and is not "-" alone) is an option; "--" ends the options, and
//     every word after it is an operand; on Windows a word that starts with "/" is an option too,
//     and "/?" asks for the help, as Windows programs do;
//   - an option is one the program names, with its value in the next word when it takes one;
//     any other option, or a value missing at the end, is a usage error, wherever it stands;
//   - every other word is an operand, an empty one and "-" included.
//
//   options {--help -h, --check}:  ("--check", "x.txt") -> options {--check}, operands {x.txt}
//     ("--chek") -> unknown option "--chek";  ("--", "--check") -> operands {--check}
//   options {-o VALUE}:  ("-o", "pic") -> option -o with value "pic";  ("-o") -> missing value

namespace mosfet::command_line {

// An option a program takes; short_name is '\0' when it has none.
struct KnownOption {
    std::string_view long_name;  // "--check"
    char short_name = '\0';      // 'h' for "-h"
    bool takes_value = false;
};

struct GivenOption {
    std::string_view long_name;  // as the program names it
    std::string value;           // for an option that takes one
};

enum class UsageErrorKind { unknown_option, missing_value };

struct UsageError {
    UsageErrorKind kind = UsageErrorKind::unknown_option;
    std::string word;  // the option as typed
    // For an unknown option, the one it most likely meant (see meant_option).
    std::optional<std::string_view> suggestion;
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
    std::optional<UsageError> error;  // the first one

    // The first of these options given, if any: the one that decides what the program does.
    std::optional<std::string_view> first_of(std::initializer_list<std::string_view> names) const;
    // The value of the last given option of that name, if any.
    std::optional<std::string> value_of(std::string_view long_name) const;
};

// The words after the program's name, as the program's main gets them.
CommandLine parse_command_line(std::span<const char* const> words,
                               std::span<const KnownOption> options);

// The long option names a program takes, for the words of a usage error.
std::vector<std::string_view> option_names(std::span<const KnownOption> options);

// The option a mistyped word most likely meant: one whose name, dashes apart, it spells in
// another case, or misses by one letter (left out, added, changed, or two swapped); a name of
// five letters or more by two. Nothing when no option is that near, or two are.
//   "--chek" -> "--check";  "--CHECK" -> "--check";  "-check" -> "--check";  "check" ->
//   "--check";  "--versoin" -> "--version";  "-c" -> nothing;  "--frobnicate" -> nothing
std::optional<std::string_view> meant_option(std::string_view word,
                                             std::span<const KnownOption> options);

// The option a bare word names without its dashes, exactly: "check" -> "--check"; "-h" and
// "chek" -> nothing.
std::optional<std::string_view> option_named_by(std::string_view word,
                                                std::span<const KnownOption> options);

// The platform's own rules, decided in command_line_posix.cpp or command_line_windows.cpp: the
// help word of the platform ("/?" on Windows, none elsewhere), and whether a word has the shape
// of the platform's options ("/x" on Windows).
bool is_platform_help_word(std::string_view word);
bool has_platform_option_shape(std::string_view word);

}  // namespace mosfet::command_line
