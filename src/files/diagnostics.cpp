/*
 * Words a run failure: names the statement and channel for the diagnostic's third line, joins the
 * diagnostic into one string, and builds or throws RunFailure values. The message is copied under
 * a bad_alloc guard, so a failure can still be built when memory is gone. It then carries an empty
 * message, which write_diagnostic reports as the buffer allocation failure.
 */
#include "files/diagnostics.hpp"

#include "files/system.hpp"

namespace mosfet::files {
namespace {

// The failure with its message; with no memory for the message, the failure without it.
RunFailure failure_with(Statement statement, std::optional<std::int32_t> channel, Heading heading,
                        std::string_view message) {
    // The message is assigned after construction so that only the copy can throw; the catch leaves
    // the failure standing with an empty message.
    RunFailure failure{statement, channel, heading, {}};
    try {
        failure.message = message;
    } catch (const std::bad_alloc&) {
        failure.message.clear();
    }
    return failure;
}

}  // namespace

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
    // Statement::close breaks out of the switch so that every path returns a name; a value outside
    // the enumeration is also named CLOSE.
    return "CLOSE";
}

std::string_view channel_text(std::optional<std::int32_t> channel, std::array<char, 12>& room) {
    if (!channel) {
        return "*";
    }
    // Digits from the last place on, in the magnitude as an unsigned value: -2147483648 has no
    // positive int32 counterpart.
    const bool negative = *channel < 0;
    std::uint32_t magnitude =
        negative ? 0U - static_cast<std::uint32_t>(*channel) : static_cast<std::uint32_t>(*channel);
    // For example, -105 gives magnitude 105, with digits stored at indexes 11 down to 9 and '-' at
    // 8, so the result is "-105"; ten digits and a sign fit in twelve chars.
    std::size_t first = room.size();
    do {
        room[--first] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        room[--first] = '-';
    }
    return {room.data() + first, room.size() - first};
}

std::string diagnostic_text(const RunFailure& failure) {
    std::string text;
    write_diagnostic(failure, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

void raise_failure(Statement statement, std::optional<std::int32_t> channel,
                   std::string_view message) {
    throw failure_with(statement, channel, Heading::run_time_error, message);
}

RunFailure system_failure(Statement statement, std::optional<std::int32_t> channel,
                          std::uint32_t system_error) {
    std::string text;
    try {
        text = system_error_text(system_error);
    } catch (const std::bad_alloc&) {
        // Reported below as the allocation failure it is.
    }
    return failure_with(statement, channel, Heading::system_error, text);
}

void raise_system_failure(Statement statement, std::optional<std::int32_t> channel,
                          std::uint32_t system_error) {
    throw system_failure(statement, channel, system_error);
}

}  // namespace mosfet::files
