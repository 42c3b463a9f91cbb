#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"

// What the tool's command line asks for. Only a few words are options; any other word is
// ignored, as it always was (a file dropped onto the program arrives as its path, and the
// program still runs).
//
//   (nothing), "file.txt", "-", "" -> run
//   "--help", "-h" -> help ("/?" too on Windows)      "--version" -> version
//   "--check" -> check         "--check", "--help" -> check (the first option counts)
//   "--spice" -> spice         "--spice", "--check" -> spice
//   "--chek", "-c", "--CHECK", "-x" -> usage error naming that option, and the option it most
//   likely meant ("--chek": "--check"); on Windows "/check" too
//   "check", "spice", "help", "version" -> a word the run must look at: a file of that name is
//   dropped onto the program, no file of that name a usage error that suggests the option

namespace mosfet::run {

enum class Command { run, help, version, check, spice, usage_error };

struct ToolCommand {
    Command command = Command::run;
    std::string unknown_option;             // for a usage error: the first option that is none
    std::optional<std::string> suggestion;  // the option it most likely meant
    // Words that are an option's name without its dashes: usage errors unless a file has the
    // name (the run looks).
    std::vector<std::string> option_names_without_dashes;
};

inline constexpr command_line::KnownOption tool_options[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
    {"--check", '\0', false},
    {"--spice", '\0', false},
};

// The words after the program's name (main's argv + 1, argc - 1).
ToolCommand tool_command(std::span<const char* const> words);

}  // namespace mosfet::run
