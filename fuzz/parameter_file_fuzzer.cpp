// Fuzz target: the parameter file reader on arbitrary bytes, and the check's words for what it
// read. Every input gives either the seven values or a READ failure on channel 11 with one of the
// reader's messages; any other exception escapes and is a finding. Lines after the ninth are never
// read, so the bytes up to the ninth line feed give the same result, bit for bit.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "files/channels.hpp"
#include "finding.hpp"
#include "parameters/parameter_reader.hpp"
#include "support/memory_system.hpp"
#include "words/diagnostic.hpp"
#include "words/reading_report.hpp"
#include "words/text.hpp"

namespace mosfet::fuzz {
namespace {

using Outcome = std::variant<parameters::RunParameters, files::Failure>;

// The reading of a run, and the check's words for it, which hold no control byte once made
// printable.
Outcome read_all(std::string_view bytes) {
    files::MemoryFiles memory{std::string(bytes)};
    files::SilentStreams streams;
    files::Channels channels(memory, streams);
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    for (const std::string& line : words::reading_report(reading).lines) {
        const std::string shown = words::printable(line);
        require(std::none_of(shown.begin(), shown.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                "a control byte in the report: " + shown);
    }
    if (reading.failure) {
        return reading.failure->run_failure;
    }
    return reading.values;
}

bool is_readers_kind(files::FailureKind kind) {
    using files::FailureKind;
    return kind == FailureKind::read_past_end || kind == FailureKind::illegal_character ||
           kind == FailureKind::integer_overflow || kind == FailureKind::no_memory;
}

// The bits of the seven values, NaN payloads and signs of zero included.
std::string bits_of(const parameters::RunParameters& p) {
    std::string text;
    for (const double x :
         {p.VTransition, p.V_DS_Early, p.K_conductance_parameter, p.VGDelta, p.VDDelta, p.VDmax}) {
        text += std::to_string(std::bit_cast<std::uint64_t>(x)) + " ";
    }
    return text + std::to_string(p.NVGate);
}

std::string describe(const Outcome& outcome) {
    if (const auto* p = std::get_if<parameters::RunParameters>(&outcome)) {
        return "values " + bits_of(*p);
    }
    return "failure " + std::string(words::diagnostic(std::get<files::Failure>(outcome)).text());
}

// The bytes up to and including the ninth line feed (all of them when there are fewer).
std::string_view first_nine_lines(std::string_view bytes) {
    std::size_t end = 0;
    for (int line = 0; line < 9; ++line) {
        const std::size_t lf = bytes.find('\n', end);
        if (lf == std::string_view::npos) {
            return bytes;
        }
        end = lf + 1;
    }
    return bytes.substr(0, end);
}

}  // namespace
}  // namespace mosfet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mosfet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto line_feeds = std::count(bytes.begin(), bytes.end(), '\n');

    const fuzz::Outcome outcome = fuzz::read_all(bytes);
    if (const auto* failure = std::get_if<files::Failure>(&outcome)) {
        fuzz::require(failure->statement.operation == files::Operation::read &&
                          failure->statement.channel == parameters::parameter_file_channel &&
                          fuzz::is_readers_kind(failure->kind),
                      "not a reader's failure: " + fuzz::describe(outcome));
        fuzz::require(failure->kind != files::FailureKind::read_past_end || line_feeds < 9,
                      "end of file with nine lines there");
    } else {
        fuzz::require(line_feeds >= 9, "seven values from fewer than nine lines");
    }
    const fuzz::Outcome prefix_outcome = fuzz::read_all(fuzz::first_nine_lines(bytes));
    fuzz::require(fuzz::describe(prefix_outcome) == fuzz::describe(outcome),
                  "lines after the ninth changed the result: " + fuzz::describe(outcome) + " / " +
                      fuzz::describe(prefix_outcome));
    return 0;
}
