#pragma once

#include <span>

// What the command line asks for. Only a few words are options; any other argument is ignored,
// as it always was, so that a command line of unknown words is a plain run.
//
//   (nothing)            -> run          "--help", "-h" -> help     ("/?" too on Windows)
//   "--version"          -> version      "--check"      -> check
//   "-x", "file.txt"     -> run          "--check", "--help" -> check (the first option counts)

namespace mosfet::driver {

enum class Command { run, help, version, check };

// The arguments after the program's name (main's argv + 1, argc - 1).
Command command_from_arguments(std::span<const char* const> arguments);

}  // namespace mosfet::driver
