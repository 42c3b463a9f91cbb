#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mosfet {

// The lines as one text, each ended by the terminator: what a file or a report of them holds.
inline std::string joined_lines(const std::vector<std::string>& lines,
                                std::string_view terminator = "\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += terminator;
    }
    return text;
}

}  // namespace mosfet
