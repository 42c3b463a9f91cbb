#include "files/channels.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "numbers/characters.hpp"

namespace mosfet::files {

namespace {

[[noreturn]] void fail(Statement statement, FailureKind kind, SystemError error = 0) {
    throw Failure{statement, kind, error};
}

}  // namespace

Channels::Channels(FileCalls& files, StandardStreams& streams) : files_(files), streams_(streams) {}

// The entry of an open channel. The callers never use a channel that is not open; should one
// do so anyway, the run ends as for any other failure of that statement. Writing and reading
// through a buffer take no memory: called for every line of a table, this stays as short as it
// can.
Channels::Channel& Channels::open_channel(std::int32_t number, Operation operation) {
    const auto found =
        std::find_if(table_.begin(), table_.end(),
                     [number](const std::unique_ptr<Channel>& c) { return c->number == number; });
    if (found == table_.end()) {
        fail({operation, number}, FailureKind::channel_not_open);
    }
    return **found;
}

// The trimmed name as a path for the system; an empty name fails the statement.
std::string Channels::path_for(std::string_view name, Statement statement) {
    const std::string_view trimmed = numbers::trim_blanks(name);
    if (trimmed.empty()) {
        fail(statement, FailureKind::bad_file_specification);
    }
    return within(statement, [trimmed] { return std::string(trimmed); });
}

// Writes out what the buffer holds. The bytes written leave the buffer even when the write then
// fails, so a later attempt goes on where this one stopped instead of writing them twice. The
// first bytes that reach a disk file cut off its old tail. Returns the error, or 0.
SystemError Channels::write_out(Channel& channel) {
    if (channel.count == 0) {
        return 0;
    }
    const Transfer written = files_.write_all(channel.handle, channel.buffer.data(), channel.count);
    std::memmove(channel.buffer.data(), channel.buffer.data() + written.done,
                 channel.count - written.done);
    channel.count -= written.done;
    SystemError error = written.error;
    if (written.done > 0 && channel.truncate_pending) {
        const SystemError cut_error = files_.cut_at_position(channel.handle);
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
        fail({Operation::write, channel.number}, FailureKind::system_error, error);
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
    const std::string path = path_for(name, {Operation::inquire, std::nullopt});
    const bool held =
        std::any_of(table_.begin(), table_.end(),
                    [&path](const std::unique_ptr<Channel>& c) { return c->name == path; });
    return held || files_.probe_for_reading(path);
}

bool Channels::open_file(std::int32_t channel, std::string_view name, Direction direction,
                         IfAbsent if_absent) {
    const Statement statement{Operation::open, channel};
    const std::string path = path_for(name, statement);
    // Room for the entry before the file is opened, so that no handle is left behind.
    std::unique_ptr<Channel> entry = within(statement, [&] {
        table_.reserve(table_.size() + 1);
        auto made = std::make_unique<Channel>();
        made->name = path;
        return made;
    });
    entry->number = channel;
    // An existing file keeps its content until the first write. Left absent, anything by the
    // name is opened as the file that is there, so nothing is created or emptied.
    const bool existing = if_absent == IfAbsent::leave_absent || files_.probe_for_reading(path);
    const Opened opened = files_.open_for_channel(path, existing, direction);
    if (opened.error != 0) {
        if (if_absent == IfAbsent::leave_absent && names_nothing(opened.error)) {
            return false;
        }
        fail(statement, FailureKind::system_error, opened.error);
    }
    const Kind kind = files_.file_kind(opened.handle);
    if (kind.error != 0) {
        static_cast<void>(files_.close(opened.handle));
        fail(statement, FailureKind::system_error, kind.error);
    }
    entry->handle = opened.handle;
    entry->truncate_pending = kind.disk_file;
    entry->console = !kind.disk_file;
    table_.push_back(std::move(entry));
    return true;
}

void Channels::write_text(std::int32_t channel, std::string_view text) {
    append(open_channel(channel, Operation::write), text);
}

std::span<char> Channels::output_space(std::int32_t channel) {
    Channel& entry = open_channel(channel, Operation::write);
    return std::span<char>(entry.buffer).subspan(entry.count);
}

void Channels::commit_output(std::int32_t channel, std::size_t count) {
    Channel& entry = open_channel(channel, Operation::write);
    assert(count <= output_buffer_size - entry.count);
    entry.count += count;
    if (entry.count == output_buffer_size) {
        write_out_or_fail(entry);
    }
}

std::span<char> Channels::commit_line(std::int32_t channel, std::size_t count) {
    Channel& entry = open_channel(channel, Operation::write);
    assert(count <= output_buffer_size - entry.count);
    entry.count += count;
    if (entry.count == output_buffer_size) {
        write_out_or_fail(entry);
    }
    // Every row of a table ends here: the line end goes in place unless it straddles the buffer.
    if (output_buffer_size - entry.count >= 2) {
        entry.buffer[entry.count] = '\r';
        entry.buffer[entry.count + 1] = '\n';
        entry.count += 2;
    } else {
        append(entry, "\r\n");
    }
    if (entry.console) {
        write_out_or_fail(entry);
    }
    return std::span<char>(entry.buffer).subspan(entry.count);
}

void Channels::write_line(std::int32_t channel, std::string_view text) {
    Channel& entry = open_channel(channel, Operation::write);
    append(entry, text);
    append(entry, "\r\n");
    if (entry.console) {
        write_out_or_fail(entry);
    }
}

Transfer Channels::read_bytes(std::int32_t channel, char* buffer, std::size_t capacity) {
    return files_.read_some(open_channel(channel, Operation::read).handle, buffer, capacity);
}

void Channels::close_file(std::int32_t channel) {
    const auto found =
        std::find_if(table_.begin(), table_.end(),
                     [channel](const std::unique_ptr<Channel>& c) { return c->number == channel; });
    if (found == table_.end()) {
        return;
    }
    const SystemError write_error = write_out(**found);
    const SystemError close_error = files_.close((*found)->handle);
    table_.erase(found);
    if (write_error != 0 || close_error != 0) {
        fail({Operation::close, channel}, FailureKind::system_error,
             write_error != 0 ? write_error : close_error);
    }
}

// Standard output is written at once, never buffered; a failure fails WRITE on channel "*".
void Channels::write_to_standard_output(std::string_view text) {
    const Transfer written = streams_.write_standard_output(text);
    if (written.error != 0) {
        fail({Operation::write, std::nullopt}, FailureKind::system_error, written.error);
    }
}

void Channels::write_console_line(std::string_view text) {
    const std::string line = within({Operation::write, std::nullopt}, [text] {
        std::string made;
        made.reserve(text.size() + 3);
        made.append(" ").append(text).append("\r\n");
        return made;
    });
    write_to_standard_output(line);
}

void Channels::write_console_text(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    write_to_standard_output(text);
}

// Two writes rather than one joined text: this takes no memory.
void Channels::write_error_line(std::string_view text) {
    static_cast<void>(streams_.write_standard_error(text));
    static_cast<void>(streams_.write_standard_error("\r\n"));
}

int Channels::end_run() {
    while (!table_.empty()) {
        close_file(table_.front()->number);
    }
    return 0;
}

int Channels::fail_run(std::string_view diagnostic) {
    // The run is already lost: a further failure here changes nothing in the diagnostic.
    for (const std::unique_ptr<Channel>& channel : table_) {
        static_cast<void>(write_out(*channel));
        static_cast<void>(files_.close(channel->handle));
    }
    table_.clear();
    static_cast<void>(streams_.write_standard_error(diagnostic));
    return failed_run_status;
}

}  // namespace mosfet::files
