/*
 * Builds one cleaned line at a time from the channel's file and lets the number readers take
 * fields from it. Bytes come from the channel in 64 KiB chunks kept in chunk_. pending_ views the
 * part of the chunk not yet used, so one chunk can serve many lines and one line can span many
 * chunks. Each line read resets column_, and every field read moves column_ forward along line_.
 */
#include "files/line_reader.hpp"

namespace mosfet::files {
namespace {

// chunk_ is sized once, on first use, and then reused; pending_ points into it and is refilled
// only after it has been used up.
constexpr std::size_t chunk_size = std::size_t{1} << 16;
constexpr std::size_t tab_stop = 8;

}  // namespace

LineReader::LineReader(Channels& channels, std::int32_t channel)
    : channels_(channels), channel_(channel) {}

numbers::LineField LineReader::read_general_field(int w, int d) {
    // Moving column_ to where the field ended makes the next field read start right after it.
    numbers::LineField field = numbers::read_general_field(line_, column_, w, d);
    column_ = field.taken.next;
    return field;
}

numbers::LineField LineReader::read_integer_field(int w) {
    numbers::LineField field = numbers::read_integer_field(line_, column_, w);
    column_ = field.taken.next;
    return field;
}

Failure LineReader::field_failure(numbers::FieldError error) const {
    // Every field error other than integer_overflow is reported as an illegal character.
    return {{Operation::read, channel_},
            error == numbers::FieldError::integer_overflow ? FailureKind::integer_overflow
                                                           : FailureKind::illegal_character,
            0};
}

Failure LineReader::failure_of(const LineRead& read) const {
    const Statement statement{Operation::read, channel_};
    switch (read.status) {
        case LineStatus::end_of_file:
            return {statement, FailureKind::read_past_end, 0};
        case LineStatus::too_long:
            return {statement, FailureKind::no_memory, 0};
        case LineStatus::system_error:
        case LineStatus::line:
            break;
    }
    // The platform's own error number travels in the failure.
    return {statement, FailureKind::system_error, read.system_error};
}

LineRead LineReader::read_line() {
    return within({Operation::read, channel_}, [this] { return take_line(); });
}

// The file is read a chunk at a time, never byte by byte.
LineRead LineReader::take_line() {
    // Resetting column_ makes the first field of each new line start at column 0.
    line_.clear();
    column_ = 0;
    // Raw bytes are counted because cleaning can shrink a line: a run of CRs leaves nothing in
    // line_ but still meets the bound.
    std::size_t taken = 0;  // bytes of the file taken for this line, CRs and tabs included
    for (;;) {
        if (pending_.empty()) {
            if (chunk_.empty()) {
                chunk_.resize(chunk_size);
            }
            const Transfer got = channels_.read_bytes(channel_, chunk_.data(), chunk_.size());
            if (got.error != 0) {
                return {LineStatus::system_error, got.error};
            }
            // End of the file drops any characters already collected: "abc" with no LF gives
            // end_of_file, not "abc".
            if (got.done == 0) {
                return {LineStatus::end_of_file, 0};
            }
            pending_ = std::string_view(chunk_.data(), got.done);
        }
        const std::size_t lf = pending_.find('\n');
        // When there is no LF, npos makes substr take the whole remaining chunk.
        const std::string_view piece = pending_.substr(0, lf);
        taken += piece.size();
        // Checked before appending, so an overlong run of raw bytes is refused before it is
        // copied.
        if (taken > max_line_length) {
            return {LineStatus::too_long, 0};
        }
        append_cleaned(piece);
        // Tabs can make the line longer than the raw count: one tab byte adds up to 8 characters.
        if (line_.size() > max_line_length) {
            return {LineStatus::too_long, 0};
        }
        if (lf != std::string_view::npos) {
            // The rest after the LF stays for the next line: pending "ab\ncd" gives the line "ab"
            // and leaves "cd".
            pending_.remove_prefix(lf + 1);
            return {LineStatus::line, 0};
        }
        // The chunk holds no LF, so the line goes on into the next chunk.
        pending_ = {};
    }
}

// Appends bytes of the current line without CRs and with tabs turned into blanks up to the next
// tab stop, counted over the line as cleaned so far.
void LineReader::append_cleaned(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t special = bytes.find_first_of("\r\t");
        line_.append(bytes.substr(0, special));
        if (special == std::string_view::npos) {
            return;
        }
        if (bytes[special] == '\t') {
            // The width depends on the cleaned length so far: after "a" (size 1), 8 - 1 = 7
            // blanks; at size 8, a full 8 blanks, never 0.
            line_.append(tab_stop - line_.size() % tab_stop, ' ');
        }
        // Skips the CR or tab itself; a CR adds nothing to the line.
        bytes.remove_prefix(special + 1);
    }
}

}  // namespace mosfet::files
