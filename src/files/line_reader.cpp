#include "files/line_reader.hpp"

#include <stdexcept>

namespace mosfet::files {
namespace {

constexpr std::size_t chunk_size = std::size_t{1} << 16;
constexpr std::size_t tab_stop = 8;

}  // namespace

LineReader::LineReader(Channels& channels, std::int32_t channel)
    : channels_(channels), channel_(channel) {}

numbers::LineField LineReader::read_general_field(int w, int d) {
    numbers::LineField field = numbers::read_general_field(line_, column_, w, d);
    column_ = field.taken.next;
    return field;
}

numbers::LineField LineReader::read_integer_field(int w) {
    numbers::LineField field = numbers::read_integer_field(line_, column_, w);
    column_ = field.taken.next;
    return field;
}

RunFailure LineReader::failure(std::string_view message) const {
    return {Statement::read, channel_, Heading::run_time_error, std::string(message)};
}

RunFailure LineReader::field_failure(numbers::FieldError error) const {
    return failure(error == numbers::FieldError::integer_overflow ? integer_overflow_message
                                                                  : illegal_character_message);
}

std::optional<RunFailure> LineReader::read_line() {
    line_.clear();
    column_ = 0;
    std::size_t taken = 0;  // bytes of the file taken for this line, CRs and tabs included
    try {
        for (;;) {
            if (pending_.empty() && !refill()) {
                return failure(read_past_end_message);
            }
            const std::size_t lf = pending_.find('\n');
            const std::string_view piece = pending_.substr(0, lf);
            taken += piece.size();
            if (taken > max_line_length) {
                return failure(buffer_allocation_message);
            }
            append_cleaned(piece);
            if (line_.size() > max_line_length) {
                return failure(buffer_allocation_message);
            }
            if (lf != std::string_view::npos) {
                pending_.remove_prefix(lf + 1);
                return std::nullopt;
            }
            pending_ = {};
        }
    } catch (const RunFailure& read_failure) {
        return read_failure;
    } catch (const std::length_error&) {
        return failure(buffer_allocation_message);
    }
}

// Takes the next chunk of the file and makes it pending; false at the end of the file. The file
// is read a chunk at a time, never byte by byte.
bool LineReader::refill() {
    channels_.begin_statement(Statement::read, channel_);
    if (chunk_.empty()) {
        chunk_.resize(chunk_size);
    }
    const std::size_t count = channels_.read_bytes(channel_, chunk_.data(), chunk_.size());
    pending_ = std::string_view(chunk_.data(), count);
    return count > 0;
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
            line_.append(tab_stop - line_.size() % tab_stop, ' ');
        }
        bytes.remove_prefix(special + 1);
    }
}

}  // namespace mosfet::files
