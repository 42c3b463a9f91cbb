#pragma once

#include <string>
#include <string_view>

#include "files/system.hpp"

// A companion's output written whole in one go (the numbers a plot draws).

namespace mosfet::companions {

// Creates `path` (replacing what is there) and writes `text` into it; a failure names `shown`.
void write_whole_file(files::FileCalls& files, const std::string& path, const std::string& shown,
                      std::string_view text);

}  // namespace mosfet::companions
