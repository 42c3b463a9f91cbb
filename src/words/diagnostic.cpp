/*
 * Builds the three-line run-time diagnostic and the plain messages behind it, for file failures
 * and for sweeps the guard refuses. Both diagnostic overloads go through three_lines. It writes
 * the heading, a message supplied by a callback, and the operation and channel into one fixed
 * DiagnosticText. The only heap memory this report path takes is for the system's own error text.
 * The same message pieces also feed failure_message and refusal_message, which build std::string
 * results, so the fixed-room and string forms read word for word alike.
 */
#include "words/diagnostic.hpp"

#include <charconv>
#include <cstdint>

namespace mosfet::words {
namespace {

using files::FailureKind;
using table::RefusalCause;
using table::RefusalConsequence;

// The system's own messages.
std::string_view own_message(FailureKind kind) {
    // no_memory and system_error share the text after the switch, which also answers any value
    // outside the listed enumerators; diagnostic and failure_message take a system error's text
    // from files::system_error_text instead.
    switch (kind) {
        case FailureKind::read_past_end:
            return "Attempt to read past end of file";
        case FailureKind::illegal_character:
            return "Illegal character in numeric input";
        case FailureKind::integer_overflow:
            return "Integer overflow in numeric input";
        case FailureKind::bad_file_specification:
            return "Bad file specification";
        case FailureKind::channel_not_open:
            return "Unit not connected";
        case FailureKind::no_memory:
        case FailureKind::system_error:
            break;
    }
    return "Buffer allocation failed";
}

// Each cause names the parameter to change.
std::string_view cause_words(RefusalCause cause) {
    // large_table leaves the switch and gets the closing text, as does any unlisted value.
    switch (cause) {
        case RefusalCause::negative_gate_step:
            return "VGDelta must not be negative when NVGate is not positive";
        case RefusalCause::vanishing_gate_step:
            return "VGDelta is too small";
        case RefusalCause::overflowing_Vsat:
            return "VGDelta is too large for NVGate";
        case RefusalCause::infinite_gate_step:
            return "VGDelta is infinite";
        case RefusalCause::long_triode_pass:
            return "NVGate is too large";
        case RefusalCause::nonpositive_drain_step:
            return "VDDelta must be positive";
        case RefusalCause::infinite_VDmax:
            return "VDmax must be finite";
        case RefusalCause::small_drain_step_for_VDmax:
            return "VDDelta is too small for VDmax";
        case RefusalCause::small_drain_step_for_Vsat:
            return "VDDelta is too small for NVGate times VGDelta";
        case RefusalCause::large_table:
            break;
    }
    return "NVGate or VDmax / VDDelta is too large";
}

// The limit in decimal digits, without taking memory.
struct Digits {
    // 24 characters hold any std::int64_t in decimal (at most 19 digits and a sign), so to_chars
    // cannot run out of room; the cast truncates the double limit toward zero, so only its whole
    // part is printed.
    std::array<char, 24> room{};
    std::string_view text;
};

Digits limit_digits(double limit) {
    Digits digits;
    const auto end = std::to_chars(digits.room.data(), digits.room.data() + digits.room.size(),
                                   static_cast<std::int64_t>(limit))
                         .ptr;
    digits.text = std::string_view(digits.room.data(), end);
    return digits;
}

// Hands the refusal's words to `append` piece by piece.
template <class Append>
void refusal_words(const table::SweepRefusal& refusal, Append&& append) {
    append(cause_words(refusal.cause));
    // never_ends and too_many_steps return early; too_many_numbers and any other value end with
    // the table-size clause after the switch.
    switch (refusal.consequence) {
        case RefusalConsequence::never_ends:
            append(": the sweep would never end");
            return;
        case RefusalConsequence::too_many_steps:
            append(": the sweep would take more than ");
            // The Digits temporary lives until the end of this full expression, so its text is
            // still valid while append copies it.
            append(limit_digits(table::max_sweep_steps).text);
            append(" steps");
            return;
        case RefusalConsequence::too_many_numbers:
            break;
    }
    append(": the table would hold more than ");
    append(limit_digits(table::max_table_numbers).text);
    append(" numbers");
}

// The channel as the third line shows it: its decimal digits ("-" first if negative), or "*".
Digits channel_text(const std::optional<std::int32_t>& channel) {
    Digits digits;
    if (!channel) {
        digits.text = "*";
        return digits;
    }
    const auto end =
        std::to_chars(digits.room.data(), digits.room.data() + digits.room.size(), *channel).ptr;
    digits.text = std::string_view(digits.room.data(), end);
    return digits;
}

// The three lines around a message that `put_message` appends.
template <class PutMessage>
DiagnosticText three_lines(std::string_view heading, files::Statement statement,
                           PutMessage&& put_message) {
    DiagnosticText text;
    text.append("? ");
    text.append(heading);
    text.append("\r\n? ");
    // The message sits between the heading and the operation line, so the callback appends
    // straight into the same text and shares its 1024-character room.
    put_message(text);
    text.append("\r\n? ");
    text.append(operation_name(statement.operation));
    text.append("(UNIT=");
    text.append(channel_text(statement.channel).text);
    // The third line ends with a bare line feed, unlike the other two.
    text.append(",...\n");
    return text;
}

}  // namespace

void DiagnosticText::append(std::string_view piece) {
    // Copies as much of the piece as still fits and drops the rest, so size_ never passes the
    // room; once the room is full, each later append copies nothing.
    const std::size_t room = room_.size() - size_;
    const std::size_t count = piece.size() < room ? piece.size() : room;
    piece.copy(room_.data() + size_, count);
    size_ += count;
}

DiagnosticText diagnostic(const files::Failure& failure) {
    if (failure.kind == FailureKind::system_error) {
        try {
            // Building the system's text is the one step here that takes heap memory, so it alone
            // sits in the try.
            const std::string message = files::system_error_text(failure.system_error);
            return three_lines(system_error_heading, failure.statement,
                               [&message](DiagnosticText& text) { text.append(message); });
        } catch (const std::bad_alloc&) {
            // If that string cannot be allocated, the heading switches to Run-Time Error and the
            // message becomes the no_memory text, "Buffer allocation failed".
            return three_lines(run_time_error_heading, failure.statement, [](DiagnosticText& text) {
                text.append(own_message(FailureKind::no_memory));
            });
        }
    }
    return three_lines(run_time_error_heading, failure.statement, [&failure](DiagnosticText& text) {
        text.append(own_message(failure.kind));
    });
}

DiagnosticText diagnostic(const table::SweepRefusal& refusal, files::Statement statement) {
    return three_lines(run_time_error_heading, statement, [&refusal](DiagnosticText& text) {
        // Each piece of the refusal goes straight into the fixed text, so this path takes no heap
        // memory either.
        refusal_words(refusal, [&text](std::string_view piece) { text.append(piece); });
    });
}

std::string failure_message(const files::Failure& failure) {
    if (failure.kind == FailureKind::system_error) {
        // Unlike diagnostic, nothing here catches an allocation failure; it reaches the caller.
        return files::system_error_text(failure.system_error);
    }
    return std::string(own_message(failure.kind));
}

std::string refusal_message(const table::SweepRefusal& refusal) {
    std::string message;
    // {large_table, too_many_numbers} gives "NVGate or VDmax / VDDelta is too large", then ": the
    // table would hold more than ", the limit's digits and " numbers".
    refusal_words(refusal, [&message](std::string_view piece) { message.append(piece); });
    return message;
}

std::string_view operation_name(files::Operation operation) {
    switch (operation) {
        case files::Operation::inquire:
            return "INQUIRE";
        case files::Operation::open:
            return "OPEN";
        case files::Operation::write:
            return "WRITE";
        case files::Operation::read:
            return "READ";
        case files::Operation::close:
            break;
    }
    return "CLOSE";
}

}  // namespace mosfet::words
