#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/failure.hpp"
#include "files/system.hpp"

// Files addressed by channel numbers, the console lines, and the end of a run. A run creates one
// Channels over the system calls it is given and hands it down; nothing else keeps files open.
// Every operation is a statement of its own (OPEN on the channel, WRITE on "*", ...): a failure
// in it, running out of memory included, throws a Failure naming that statement.
//
// Each open channel writes through its own 8192-byte buffer, which stays where it is while the
// channel is open. An existing file is opened at its first byte and keeps its content until the
// first physical write, which cuts it at the end of what was written: a file opened and closed
// with nothing written stays as it was. Every line ends with CR LF.

namespace mosfet::files {

inline constexpr std::size_t output_buffer_size = 8192;

// The exit status of a failed run: -1, which a POSIX shell sees as 255 (its low eight bits) and
// Windows as 0xFFFFFFFF.
inline constexpr int failed_run_status = -1;

// What open_file does when no file has the name: create it, as a run does, or leave it absent,
// for a report that must not change anything.
enum class IfAbsent { create, leave_absent };

class Channels {
  public:
    Channels(FileCalls& files, StandardStreams& streams);
    Channels(const Channels&) = delete;
    Channels& operator=(const Channels&) = delete;

    // True when a file of that name is open on a channel or can be opened for reading. A folder,
    // or a file without read permission, counts as absent. Blanks around the name are ignored.
    //   " data.txt " with a readable data.txt present -> true
    //   "folder" naming a folder -> false;  "   " -> fails, INQUIRE, bad file specification
    bool file_exists(std::string_view name);

    // Connects the channel to the named file for reading and writing, at its first byte; an
    // absent file is created, or with IfAbsent::leave_absent left absent (then the result is
    // false and the channel stays closed). The name's surrounding blanks are removed. A file
    // that is not a disk file (a terminal, a pipe, a device) is written at the end of every line
    // and never cut. A named pipe is opened only in the direction the run uses it: for output it
    // must have a reader already (a pipe nobody reads fails the open), for input with no writer,
    // reading it meets the end of the file at once.
    //   (10, "table.csv") absent -> created empty;  (11, "read_only.txt") -> OPEN, access denied
    //   (12, "") -> OPEN, bad file specification
    bool open_file(std::int32_t channel, std::string_view name,
                   Direction direction = Direction::output, IfAbsent if_absent = IfAbsent::create);

    // Appends text to the current line of the channel (no terminator). Any length; a full buffer
    // is written out as it fills, a failed write fails WRITE.
    void write_text(std::int32_t channel, std::string_view text);

    // In-place writing, for a writer that builds its text straight in the channel's buffer:
    // output_space is the free end of the buffer (possibly empty); commit_output(channel, count)
    // then counts the first `count` bytes written there as text appended as by write_text (a
    // buffer that becomes full is written out, a failed write fails WRITE).
    //   output_space(10) -> 8192 bytes at first;  after commit_output(10, 5) -> the next 8187
    std::span<char> output_space(std::int32_t channel);
    void commit_output(std::int32_t channel, std::size_t count);
    // commit_output, then the line's end as write_line(channel, "") writes it; returns the
    // output space after it. One call per line for a writer that builds its lines in place.
    std::span<char> commit_line(std::int32_t channel, std::size_t count);

    // Appends the text and CR LF.  "" -> CR LF alone;  "a,b" -> "a,b" CR LF.
    void write_line(std::int32_t channel, std::string_view text);

    // Each line of build() (a callable returning lines), written with write_line. The lines are
    // built as part of the WRITE: running out of memory while building them fails it.
    template <class Build>
    void write_lines(std::int32_t channel, Build&& build) {
        for (const std::string& line : within({Operation::write, channel}, build)) {
            write_line(channel, line);
        }
    }

    // Reads up to `capacity` bytes of the channel's file; 0 bytes at its end. A system error is
    // handed back as it is, for the reader to report.
    Transfer read_bytes(std::int32_t channel, char* buffer, std::size_t capacity);

    // Writes out what the buffer holds and releases the file; the channel is free afterwards
    // even when this fails (CLOSE). A channel not open: nothing happens.
    void close_file(std::int32_t channel);

    // One blank, the text and CR LF on standard output, written at once; a failure fails WRITE
    // on channel "*".  "Normal exit." -> the 15 bytes " Normal exit." CR LF.
    void write_console_line(std::string_view text);

    // Each line of build() followed by CR LF on standard output, all in one go; the lines are
    // built as part of that WRITE on channel "*".  {"a", ""} -> "a" CR LF CR LF.
    template <class Build>
    void write_console_lines(Build&& build) {
        within({Operation::write, std::nullopt}, [&] { write_console_text(build()); });
    }

    // The text and CR LF on standard error, at once. Nothing is left to report a failure to, so
    // none is reported.
    void write_error_line(std::string_view text);

    // Closes every open channel as close_file does and returns the exit status of a successful
    // run, 0. A failed close throws its failure; the channels not yet closed stay for fail_run.
    int end_run();

    // Closes every open channel (writing out their buffers, ignoring any further failure),
    // writes the diagnostic's text on standard error and returns failed_run_status. Takes no
    // memory.
    int fail_run(std::string_view diagnostic);

    // The number of channels open now (for checks that a run leaves nothing open).
    std::size_t open_channel_count() const { return table_.size(); }

  private:
    struct Channel {
        std::int32_t number = 0;
        std::string name;
        Handle handle = -1;
        std::array<char, output_buffer_size> buffer{};
        std::size_t count = 0;  // bytes waiting in `buffer`, 0 <= count <= output_buffer_size
        bool truncate_pending = false;  // a disk file not yet written: its old tail is there
        bool console = false;           // not a disk file: written at every line end, never cut
    };

    Channel& open_channel(std::int32_t number, Operation operation);
    std::string path_for(std::string_view name, Statement statement);
    SystemError write_out(Channel& channel);
    void write_out_or_fail(Channel& channel);
    void append(Channel& channel, std::string_view text);
    void write_console_text(std::span<const std::string> lines);
    void write_to_standard_output(std::string_view text);

    FileCalls& files_;
    StandardStreams& streams_;
    // Each channel on the heap of its own, so that its buffer stays in place while others open
    // and close: a writer may hold a pointer into it.
    std::vector<std::unique_ptr<Channel>> table_;
};

}  // namespace mosfet::files
