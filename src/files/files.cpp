#include "files/files.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "numbers/characters.hpp"

namespace mosfet::files {

Channels::Channels(SystemCalls& system) : system_(system) {
    system_.prepare_process();
}

void Channels::begin_statement(Statement statement, std::optional<std::int32_t> channel) {
    statement_ = statement;
    statement_channel_ = channel;
}

RunFailure Channels::allocation_failure() const {
    // No message: the diagnostic then reads "Buffer allocation failed" without taking memory.
    return {statement_, statement_channel_, Heading::run_time_error, {}};
}

// The entry of an open channel. The callers never use a channel that is not open; should one
// do so anyway, the run ends as for any other failure of that statement. Writing and reading
// through a buffer take no memory, so they need not begin their statement: called for every
// line of a table, this stays as short as it can.
Channels::Channel& Channels::open_channel(std::int32_t number, Statement statement) {
    const auto found = std::find_if(table_.begin(), table_.end(),
                                    [number](const Channel& c) { return c.number == number; });
    if (found == table_.end()) {
        raise_failure(statement, number, channel_not_open_message);
    }
    return *found;
}

// The trimmed name as a path for the system; an empty name raises.
std::string Channels::path_for(std::string_view name, Statement statement,
                               std::optional<std::int32_t> channel) {
    begin_statement(statement, channel);
    const std::string_view trimmed = numbers::trim_blanks(name);
    if (trimmed.empty()) {
        raise_failure(statement, channel, bad_file_specification_message);
    }
    return std::string(trimmed);
}

// Writes out what the buffer holds. The bytes written leave the buffer even when the write then
// fails, so a later attempt goes on where this one stopped instead of writing them twice. The
// first bytes that reach a disk file cut off its old tail. Returns the error, or 0.
SystemError Channels::write_out(Channel& channel) {
    if (channel.count == 0) {
        return 0;
    }
    const Transfer written =
        system_.write_all(channel.handle, channel.buffer.data(), channel.count);
    std::memmove(channel.buffer.data(), channel.buffer.data() + written.done,
                 channel.count - written.done);
    channel.count -= written.done;
    SystemError error = written.error;
    if (written.done > 0 && channel.truncate_pending) {
        const SystemError cut_error = system_.cut_at_position(channel.handle);
        if (cut_error == 0) {
            channel.truncate_pending = false;
        } else if (error == 0) {
            error = cut_error;
        }
    }
    return error;
}

void Channels::write_out_or_fail(Channel& channel) {
    if (const SystemError error = write_out(channel); error != 0) {
        raise_system_failure(Statement::write, channel.number, error);
    }
}

void Channels::append(Channel& channel, std::string_view text) {
    while (!text.empty()) {
        const std::size_t piece = std::min(output_buffer_size - channel.count, text.size());
        std::memcpy(channel.buffer.data() + channel.count, text.data(), piece);
        channel.count += piece;
        text.remove_prefix(piece);
        if (channel.count == output_buffer_size) {
            write_out_or_fail(channel);
        }
    }
}

bool Channels::file_exists(std::string_view name) {
    const std::string path = path_for(name, Statement::inquire, std::nullopt);
    const bool held = std::any_of(table_.begin(), table_.end(),
                                  [&path](const Channel& c) { return c.name == path; });
    return held || system_.probe_for_reading(path);
}

bool Channels::open_file(std::int32_t channel, std::string_view name, Direction direction,
                         IfAbsent if_absent) {
    Channel entry;
    entry.number = channel;
    entry.name = path_for(name, Statement::open, channel);
    // Room for the entry before the file is opened, so that no handle is left behind.
    table_.reserve(table_.size() + 1);
    // An existing file keeps its content until the first write. Left absent, anything by the
    // name is opened as the file that is there, so nothing is created or emptied.
    const bool existing =
        if_absent == IfAbsent::leave_absent || system_.probe_for_reading(entry.name);
    const Opened opened = system_.open_for_channel(entry.name, existing, direction);
    if (opened.error != 0) {
        if (if_absent == IfAbsent::leave_absent && names_nothing(opened.error)) {
            return false;
        }
        raise_system_failure(Statement::open, channel, opened.error);
    }
    const Kind kind = system_.file_kind(opened.handle);
    if (kind.error != 0) {
        static_cast<void>(system_.close(opened.handle));
        raise_system_failure(Statement::open, channel, kind.error);
    }
    entry.handle = opened.handle;
    entry.truncate_pending = kind.disk_file;
    entry.console = !kind.disk_file;
    table_.push_back(std::move(entry));
    return true;
}

void Channels::write_text(std::int32_t channel, std::string_view text) {
    append(open_channel(channel, Statement::write), text);
}

std::span<char> Channels::output_space(std::int32_t channel) {
    Channel& entry = open_channel(channel, Statement::write);
    return std::span<char>(entry.buffer).subspan(entry.count);
}

void Channels::commit_output(std::int32_t channel, std::size_t count) {
    Channel& entry = open_channel(channel, Statement::write);
    assert(count <= output_buffer_size - entry.count);
    entry.count += count;
    if (entry.count == output_buffer_size) {
        write_out_or_fail(entry);
    }
}

std::span<char> Channels::commit_line(std::int32_t channel, std::size_t count) {
    Channel& entry = open_channel(channel, Statement::write);
    assert(count <= output_buffer_size - entry.count);
    entry.count += count;
    if (entry.count == output_buffer_size) {
        write_out_or_fail(entry);
    }
    append(entry, "\r\n");
    if (entry.console) {
        write_out_or_fail(entry);
    }
    return std::span<char>(entry.buffer).subspan(entry.count);
}

void Channels::write_line(std::int32_t channel, std::string_view text) {
    Channel& entry = open_channel(channel, Statement::write);
    append(entry, text);
    append(entry, "\r\n");
    if (entry.console) {
        write_out_or_fail(entry);
    }
}

std::size_t Channels::read_bytes(std::int32_t channel, char* buffer, std::size_t capacity) {
    const Transfer got =
        system_.read_some(open_channel(channel, Statement::read).handle, buffer, capacity);
    if (got.error != 0) {
        raise_system_failure(Statement::read, channel, got.error);
    }
    return got.done;
}

void Channels::close_file(std::int32_t channel) {
    begin_statement(Statement::close, channel);
    const auto found = std::find_if(table_.begin(), table_.end(),
                                    [channel](const Channel& c) { return c.number == channel; });
    if (found == table_.end()) {
        return;
    }
    const SystemError write_error = write_out(*found);
    const SystemError close_error = system_.close(found->handle);
    table_.erase(found);
    if (write_error != 0) {
        raise_system_failure(Statement::close, channel, write_error);
    }
    if (close_error != 0) {
        raise_system_failure(Statement::close, channel, close_error);
    }
}

// Standard output is written at once, never buffered; a failure raises WRITE on channel "*".
void Channels::write_to_standard_output(std::string_view text) {
    const Transfer written = system_.write_standard_output(text);
    if (written.error != 0) {
        raise_system_failure(Statement::write, std::nullopt, written.error);
    }
}

void Channels::write_console_line(std::string_view text) {
    begin_statement(Statement::write, std::nullopt);
    std::string line;
    line.reserve(text.size() + 3);
    line.append(" ").append(text).append("\r\n");
    write_to_standard_output(line);
}

void Channels::write_console_text(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    write_to_standard_output(text);
}

void Channels::write_error_line(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text).append("\r\n");
    static_cast<void>(system_.write_standard_error(line));
}

int Channels::end_run() {
    while (!table_.empty()) {
        close_file(table_.front().number);
    }
    return 0;
}

int Channels::fail_run(const RunFailure& failure) {
    // The run is already lost: a further failure here changes nothing in the diagnostic.
    for (Channel& channel : table_) {
        static_cast<void>(write_out(channel));
        static_cast<void>(system_.close(channel.handle));
    }
    table_.clear();
    // Piece by piece, so that the report needs no memory even when memory ran out.
    write_diagnostic(failure, [this](std::string_view piece) {
        static_cast<void>(system_.write_standard_error(piece));
    });
    return failed_run_status;
}

}  // namespace mosfet::files
