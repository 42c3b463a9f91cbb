#pragma once

#include <string>

#include "files/channels.hpp"
#include "parameters/parameter_reader.hpp"
#include "support/memory_system.hpp"

namespace mosfet::parameters {

// The bytes as the parameter file, read as a run reads it.
inline ParameterReading reading_of(const std::string& bytes) {
    files::MemoryFiles system(bytes);
    files::SilentStreams streams;
    files::Channels channels(system, streams);
    return read_parameter_file(channels);
}

}  // namespace mosfet::parameters
