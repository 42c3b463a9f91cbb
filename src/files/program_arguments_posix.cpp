/*
 * On POSIX the words after the name are main's argv as it stands.
 */
#include "files/program_arguments.hpp"

namespace mosfet::files {

ProgramArguments::ProgramArguments(int argc, char* argv[]) : after_name_(main_words(argc, argv)) {}

}  // namespace mosfet::files
