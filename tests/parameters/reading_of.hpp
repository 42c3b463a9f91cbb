#pragma once

#include <string>

#include "files/files.hpp"
#include "files/memory_system.hpp"
#include "parameters/parameter_reader.hpp"

namespace mosfet::parameters {

// The bytes as the parameter file, read as a run reads it.
inline ParameterReading reading_of(const std::string& bytes) {
    files::MemorySystem system(bytes);
    files::Channels channels(system);
    return read_parameter_file(channels);
}

}  // namespace mosfet::parameters
