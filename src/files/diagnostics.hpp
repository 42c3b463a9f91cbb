#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The run-time diagnostic that ends a failed run: three lines on standard error,
//
//   "? <heading>"                    CR LF
//   "? <message>"                    CR LF
//   "? <STATEMENT>(UNIT=<channel>,..." LF      (channel "*" for standard output)
//
// for example "? Run-Time Error:", "? Attempt to read past end of file", "? READ(UNIT=11,...".
// A failed file operation travels as a thrown RunFailure up to the run, which hands it to
// fail_run; a reader that reports instead of ending the run keeps it as a value.

namespace mosfet::files {

enum class Statement { inquire, open, write, read, close };
enum class Heading { run_time_error, system_error };

inline constexpr std::string_view run_time_error_heading = "Run-Time Error:";
inline constexpr std::string_view system_error_heading = "System Error:";

// The system's own messages.
inline constexpr std::string_view read_past_end_message = "Attempt to read past end of file";
inline constexpr std::string_view illegal_character_message = "Illegal character in numeric input";
inline constexpr std::string_view integer_overflow_message = "Integer overflow in numeric input";
inline constexpr std::string_view buffer_allocation_message = "Buffer allocation failed";
inline constexpr std::string_view bad_file_specification_message = "Bad file specification";
inline constexpr std::string_view channel_not_open_message = "Unit not connected";

struct RunFailure {
    Statement statement = Statement::write;
    std::optional<std::int32_t> channel;  // nothing: standard output, shown as "*"
    Heading heading = Heading::run_time_error;
    // Empty only when there was no memory left to hold the message: the diagnostic then is the
    // run-time error "Buffer allocation failed", which is what stopped the report of the failure.
    std::string message;
};

// The name of the statement as the third line shows it: "INQUIRE", "OPEN", ...
std::string_view statement_name(Statement statement);

// The channel as the third line shows it: its decimal digits ("-" first if negative), written
// into `room`, or "*" for standard output.
std::string_view channel_text(std::optional<std::int32_t> channel, std::array<char, 12>& room);

// Hands the diagnostic's text to `write` piece by piece, in order, without taking any memory,
// so that it can be reported when memory has run out.
template <class Write>
void write_diagnostic(const RunFailure& failure, Write&& write) {
    std::array<char, 12> room{};
    const bool no_memory = failure.message.empty();
    write("? ");
    write(failure.heading == Heading::system_error && !no_memory ? system_error_heading
                                                                 : run_time_error_heading);
    write("\r\n? ");
    write(no_memory ? buffer_allocation_message : std::string_view(failure.message));
    write("\r\n? ");
    write(statement_name(failure.statement));
    write("(UNIT=");
    write(channel_text(failure.channel, room));
    // The third line ends with a bare line feed, unlike the other two.
    write(",...\n");
}

// The whole diagnostic text, all three lines with their terminators.
std::string diagnostic_text(const RunFailure& failure);

// The failure for an operating-system error, with the system's text for it.
RunFailure system_failure(Statement statement, std::optional<std::int32_t> channel,
                          std::uint32_t system_error);

// Throw a RunFailure: one of the system's own messages, or an operating-system error.
[[noreturn]] void raise_failure(Statement statement, std::optional<std::int32_t> channel,
                                std::string_view message);
[[noreturn]] void raise_system_failure(Statement statement, std::optional<std::int32_t> channel,
                                       std::uint32_t system_error);

}  // namespace mosfet::files
