#include "companions/saying.hpp"

#include "companions/failure.hpp"

namespace mosfet::companions {

std::string lines_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

void tell(files::StandardStreams& streams, std::string_view program, std::string_view message) {
    std::string line(program);
    line.append(": ").append(message).append("\r\n");
    static_cast<void>(streams.write_standard_error(line));
}

void print(files::StandardStreams& streams, const std::vector<std::string>& lines) {
    const files::Transfer written = streams.write_standard_output(lines_text(lines));
    if (written.error != 0) {
        Failure failure{FailureKind::standard_output, {}};
        failure.system_error = written.error;
        throw failure;
    }
}

}  // namespace mosfet::companions
