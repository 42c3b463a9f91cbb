#include "files/files.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

namespace mosfet::files {
namespace {

// The system in use: the platform's, unless begin_run was given another.
SystemCalls* system_in_use = &platform_system();

SystemCalls& os() {
    return *system_in_use;
}

// ---------------------------------------------------------------------------------------------
// The channel table.

struct Channel {
    std::int32_t number = 0;
    std::string name;
    Handle handle = -1;
    std::array<char, output_buffer_size> buffer{};
    std::size_t count = 0;          // bytes waiting in `buffer`, 0 <= count <= output_buffer_size
    bool truncate_pending = false;  // a disk file not yet written: its old tail is still there
    bool console = false;           // not a disk file: written at every line end, never cut
};

std::vector<Channel> channel_table;

std::vector<Channel>::iterator find_channel(std::int32_t number) {
    return std::find_if(channel_table.begin(), channel_table.end(),
                        [number](const Channel& c) { return c.number == number; });
}

// The entry of an open channel. The callers never use a channel that is not open; should one
// do so anyway, the run ends as for any other failure of that statement.
Channel& open_channel(std::int32_t number, Statement statement) {
    const auto found = find_channel(number);
    if (found == channel_table.end()) {
        raise_failure(statement, number, channel_not_open_message);
    }
    return *found;
}

// The trimmed name as a path for the system; an empty name or no memory raises.
std::string path_for(std::string_view name, Statement statement,
                     std::optional<std::int32_t> channel) {
    const std::string_view trimmed = trim_blanks(name);
    if (trimmed.empty()) {
        raise_failure(statement, channel, bad_file_specification_message);
    }
    return allocating(statement, channel, [trimmed] { return std::string(trimmed); });
}

// Writes out what the buffer holds. The bytes written leave the buffer even when the write then
// fails, so a later attempt goes on where this one stopped instead of writing them twice. The
// first bytes that reach a disk file cut off its old tail. Returns the error, or 0.
SystemError write_out(Channel& channel) {
    if (channel.count == 0) {
        return 0;
    }
    const Transfer written = os().write_all(channel.handle, channel.buffer.data(), channel.count);
    std::memmove(channel.buffer.data(), channel.buffer.data() + written.done,
                 channel.count - written.done);
    channel.count -= written.done;
    SystemError error = written.error;
    if (written.done > 0 && channel.truncate_pending) {
        const SystemError cut_error = os().cut_at_position(channel.handle);
        if (cut_error == 0) {
            channel.truncate_pending = false;
        } else if (error == 0) {
            error = cut_error;
        }
    }
    return error;
}

void write_out_or_fail(Channel& channel) {
    if (const SystemError error = write_out(channel); error != 0) {
        raise_system_failure(Statement::write, channel.number, error);
    }
}

void append(Channel& channel, std::string_view text) {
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

struct ReleaseErrors {
    SystemError write_error = 0;
    SystemError close_error = 0;
};

// Writes out the buffer and closes the handle; the caller removes the entry.
ReleaseErrors release(Channel& channel) {
    const SystemError write_error = write_out(channel);
    return {write_error, os().close(channel.handle)};
}

// Standard output is written at once, never buffered; a failure raises WRITE on channel "*".
void write_to_standard_output(std::string_view text) {
    const Transfer written = os().write_standard_output(text);
    if (written.error != 0) {
        raise_system_failure(Statement::write, std::nullopt, written.error);
    }
}

}  // namespace

std::string_view trim_blanks(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

void begin_run(SystemCalls& system) {
    system_in_use = &system;
    os().prepare_process();
}

bool file_exists(std::string_view name) {
    const std::string path = path_for(name, Statement::inquire, std::nullopt);
    const bool held = std::any_of(channel_table.begin(), channel_table.end(),
                                  [&path](const Channel& c) { return c.name == path; });
    return held || os().probe_for_reading(path);
}

void open_file(std::int32_t channel, std::string_view name, Direction direction) {
    Channel entry;
    entry.number = channel;
    entry.name = path_for(name, Statement::open, channel);
    // Room for the entry before the file is opened, so that no handle is left behind.
    allocating(Statement::open, channel, [] { channel_table.reserve(channel_table.size() + 1); });
    // An existing file keeps its content until the first write.
    const bool existing = os().probe_for_reading(entry.name);
    const Opened opened = os().open_for_channel(entry.name, existing, direction);
    if (opened.error != 0) {
        raise_system_failure(Statement::open, channel, opened.error);
    }
    const Kind kind = os().file_kind(opened.handle);
    if (kind.error != 0) {
        static_cast<void>(os().close(opened.handle));
        raise_system_failure(Statement::open, channel, kind.error);
    }
    entry.handle = opened.handle;
    entry.truncate_pending = kind.disk_file;
    entry.console = !kind.disk_file;
    channel_table.push_back(std::move(entry));
}

std::optional<RunFailure> open_refusal(std::int32_t channel, std::string_view name) {
    const std::string path = path_for(name, Statement::open, channel);
    // As an existing file: neither created nor emptied, whatever the answer.
    const Opened opened = os().open_for_channel(path, true, Direction::output);
    if (opened.error == 0) {
        static_cast<void>(os().close(opened.handle));
        return std::nullopt;
    }
    if (names_nothing(opened.error)) {
        return std::nullopt;
    }
    return system_failure(Statement::open, channel, opened.error);
}

void write_text(std::int32_t channel, std::string_view text) {
    append(open_channel(channel, Statement::write), text);
}

std::span<char> output_space(std::int32_t channel) {
    Channel& entry = open_channel(channel, Statement::write);
    return std::span<char>(entry.buffer).subspan(entry.count);
}

void commit_output(std::int32_t channel, std::size_t count) {
    Channel& entry = open_channel(channel, Statement::write);
    assert(count <= output_buffer_size - entry.count);
    entry.count += count;
    if (entry.count == output_buffer_size) {
        write_out_or_fail(entry);
    }
}

void write_line(std::int32_t channel, std::string_view text) {
    Channel& entry = open_channel(channel, Statement::write);
    append(entry, text);
    append(entry, "\r\n");
    if (entry.console) {
        write_out_or_fail(entry);
    }
}

std::size_t read_bytes(std::int32_t channel, char* buffer, std::size_t capacity) {
    const Transfer got =
        os().read_some(open_channel(channel, Statement::read).handle, buffer, capacity);
    if (got.error != 0) {
        raise_system_failure(Statement::read, channel, got.error);
    }
    return got.done;
}

void close_file(std::int32_t channel) {
    const auto found = find_channel(channel);
    if (found == channel_table.end()) {
        return;
    }
    const ReleaseErrors errors = release(*found);
    channel_table.erase(found);
    if (errors.write_error != 0) {
        raise_system_failure(Statement::close, channel, errors.write_error);
    }
    if (errors.close_error != 0) {
        raise_system_failure(Statement::close, channel, errors.close_error);
    }
}

void write_console_line(std::string_view text) {
    const std::string line = allocating(Statement::write, std::nullopt, [text] {
        std::string built;
        built.reserve(text.size() + 3);
        built.append(" ").append(text).append("\r\n");
        return built;
    });
    write_to_standard_output(line);
}

void write_console_lines(std::span<const std::string> lines) {
    const std::string text = allocating(Statement::write, std::nullopt, [lines] {
        std::string built;
        for (const std::string& line : lines) {
            built.append(line).append("\r\n");
        }
        return built;
    });
    write_to_standard_output(text);
}

int end_run() {
    while (!channel_table.empty()) {
        close_file(channel_table.front().number);
    }
    return 0;
}

int fail_run(const RunFailure& failure) {
    // The run is already lost: a further failure here changes nothing in the diagnostic.
    for (Channel& channel : channel_table) {
        static_cast<void>(release(channel));
    }
    channel_table.clear();
    // Piece by piece, so that the report needs no memory even when memory ran out.
    write_diagnostic(failure, [](std::string_view piece) {
        static_cast<void>(os().write_standard_error(piece));
    });
    return failed_run_status;
}

std::size_t open_channel_count() {
    return channel_table.size();
}

}  // namespace mosfet::files
