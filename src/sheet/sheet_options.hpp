#pragma once

#include <span>
#include <string>

// The command line of mosfet-vi-sheet: at most one table, or one of the options.
//
//   (nothing)             -> write, table "MOSFET_transistor_vi.csv"
//   "runs/a.csv"          -> write, table "runs/a.csv"
//   "--help", "-h"        -> help ("/?" too on Windows)       "--version" -> version
//   "--", "-odd.csv"      -> write, table "-odd.csv" (after "--" every word is a table)
//   "-x"                  -> usage error: unknown option "-x"
//   "a.csv", "b.csv"      -> usage error: one table at a time
// Words are taken in order: the first option or error decides.

namespace mosfet::sheet {

inline constexpr const char* default_table_name = "MOSFET_transistor_vi.csv";

struct SheetCommand {
    enum class Kind { write, help, version, usage_error };
    Kind kind = Kind::write;
    std::string table_path = default_table_name;
    std::string error;  // for a usage error
};

// The arguments after the program's name.
SheetCommand sheet_command(std::span<const char* const> arguments);

}  // namespace mosfet::sheet
