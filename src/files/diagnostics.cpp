#include "files/diagnostics.hpp"

#include "files/system.hpp"

namespace mosfet::files {
namespace {

std::string_view statement_name(Statement statement) {
    switch (statement) {
        case Statement::inquire:
            return "INQUIRE";
        case Statement::open:
            return "OPEN";
        case Statement::write:
            return "WRITE";
        case Statement::read:
            return "READ";
        case Statement::close:
            break;
    }
    return "CLOSE";
}

}  // namespace

std::string diagnostic_text(const RunFailure& failure) {
    const std::string_view heading =
        failure.heading == Heading::system_error ? system_error_heading : run_time_error_heading;
    std::string text;
    text.append("? ").append(heading).append("\r\n");
    text.append("? ").append(failure.message).append("\r\n");
    text.append("? ").append(statement_name(failure.statement)).append("(UNIT=");
    text.append(failure.channel ? std::to_string(*failure.channel) : std::string("*"));
    // The third line ends with a bare line feed, unlike the other two.
    text.append(",...\n");
    return text;
}

void raise_failure(Statement statement, std::optional<std::int32_t> channel,
                   std::string_view message) {
    throw RunFailure{statement, channel, Heading::run_time_error, std::string(message)};
}

void raise_system_failure(Statement statement, std::optional<std::int32_t> channel,
                          std::uint32_t system_error) {
    throw RunFailure{statement, channel, Heading::system_error, system_error_text(system_error)};
}

}  // namespace mosfet::files
