#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "files/failure.hpp"
#include "table/sweep_guard.hpp"

// The run-time diagnostic that ends a failed run: three lines on standard error,
//
//   "? <heading>"                        CR LF
//   "? <message>"                        CR LF
//   "? <OPERATION>(UNIT=<channel>,..."   LF      (channel "*" for standard output)
//
// for example "? Run-Time Error:", "? Attempt to read past end of file", "? READ(UNIT=11,...".
// The heading is "System Error:" for an error the operating system reported, with the system's
// text as the message, and "Run-Time Error:" for everything the run found itself.

namespace mosfet::words {

inline constexpr std::string_view run_time_error_heading = "Run-Time Error:";
inline constexpr std::string_view system_error_heading = "System Error:";

// The diagnostic's text, built without taking memory beyond the object itself, so that it can
// be reported when memory has run out. A text longer than its room is cut.
class DiagnosticText {
  public:
    std::string_view text() const { return {room_.data(), size_}; }
    void append(std::string_view piece);

  private:
    std::array<char, 1024> room_{};
    std::size_t size_ = 0;
};

// The failure's diagnostic. With no memory left for the system's text of an error, the
// diagnostic is that of running out of memory, which is what stopped the report.
//   {READ 11, read_past_end} -> "? Run-Time Error:\r\n? Attempt to read past end of file\r\n"
//                               "? READ(UNIT=11,...\n"
DiagnosticText diagnostic(const files::Failure& failure);

// The diagnostic of a sweep the guard refuses, on the statement that it fails (the table's OPEN):
//   VDDelta 0 -> "? Run-Time Error:\r\n? VDDelta must be positive: the sweep would never end\r\n"
//                "? OPEN(UNIT=10,...\n"
DiagnosticText diagnostic(const table::SweepRefusal& refusal, files::Statement statement);

// The diagnostic's second line without its "? ": "Attempt to read past end of file",
// "Access Denied.", ...
std::string failure_message(const files::Failure& failure);

// The guard's refusal in words: "<cause>: <consequence>", the cause naming the parameter to
// change.  {nonpositive_drain_step, never_ends} -> "VDDelta must be positive: the sweep would
// never end"
std::string refusal_message(const table::SweepRefusal& refusal);

// "INQUIRE", "OPEN", "WRITE", "READ", "CLOSE".
std::string_view operation_name(files::Operation operation);

}  // namespace mosfet::words
