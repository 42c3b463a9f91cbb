#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The system calls, the only way anything here reaches the operating system. They come in small
// interfaces, split by who needs them: the channels of a run (FileCalls, StandardStreams), a
// program started by a double-click (ConsoleWindow), and the companion programs that read a table
// and write a workbook (CompanionCalls, Clock). One implementation per platform is built in
// (system_posix.cpp, system_windows*.cpp) and handed out by a Platform; a test double implements
// only the interface its test uses.
//
// Every call reports failure as a value, never by throwing: a SystemError of 0 is success,
// anything else is the platform's own error number (errno, or GetLastError()), which only
// system_error_text words.

namespace mosfet::files {

using SystemError = std::uint32_t;
using Handle = std::intptr_t;  // a descriptor, or a Windows HANDLE

struct Opened {
    Handle handle = -1;
    SystemError error = 0;  // when not 0, there is no handle to close
};

// What an open handle is: a disk file is cut after its first write, anything else (a terminal,
// a pipe, a device such as NUL) is written at the end of every line and never cut.
struct Kind {
    bool disk_file = false;
    SystemError error = 0;
};

struct Transfer {
    std::size_t done = 0;  // bytes moved before `error` stopped the transfer
    SystemError error = 0;
};

// What a companion needs to know of a table it reads.
struct FileStatus {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // POSIX seconds: since 1970-01-01 00:00 UTC, leap seconds aside
    SystemError error = 0;
};

struct FolderName {
    std::string path;
    SystemError error = 0;
};

// What the run will do with a channel. Only a named pipe tells the two apart: it is opened for
// one direction, without waiting for the other end, where a file is opened for both.
enum class Direction { input, output };

// Files by name, for the channels of a run.
class FileCalls {
  public:
    virtual ~FileCalls() = default;

    // True when the file opens for reading as an existing file, sharing it with others for
    // reading and writing, and is not a folder. The handle is closed again at once.
    virtual bool probe_for_reading(const std::string& path) = 0;

    // Opens the file for a channel, for reading and writing, shared with others for both:
    // `existing` as the file that is there (its content stays), otherwise created empty (or
    // emptied, should it have appeared meanwhile). A named pipe goes one way, as `direction` says.
    virtual Opened open_for_channel(const std::string& path, bool existing,
                                    Direction direction) = 0;

    virtual Kind file_kind(Handle handle) = 0;

    // All `size` bytes, going on after partial writes; stops at the first error.
    virtual Transfer write_all(Handle handle, const char* data, std::size_t size) = 0;

    // Up to `capacity` bytes; 0 bytes without error at the end of the file.
    virtual Transfer read_some(Handle handle, char* buffer, std::size_t capacity) = 0;

    // Sets the end of the file at the current position when the file reaches beyond it.
    virtual SystemError cut_at_position(Handle handle) = 0;

    // Releases the handle, whatever the result.
    virtual SystemError close(Handle handle) = 0;
};

class StandardStreams {
  public:
    virtual ~StandardStreams() = default;
    virtual Transfer write_standard_output(std::string_view text) = 0;
    virtual Transfer write_standard_error(std::string_view text) = 0;
    // True when standard error is a terminal (a console window) that a person watches.
    virtual bool standard_error_is_terminal() = 0;
};

class ConsoleWindow {
  public:
    virtual ~ConsoleWindow() = default;
    // True when the program is alone in a console window of its own, as a double-click starts
    // it: the window closes as soon as the program ends. False when started from a console or a
    // script, and always false on POSIX.
    virtual bool owns_console_window() = 0;
    // Waits until the user presses Enter in the console (or its input ends or fails).
    virtual void wait_for_enter() = 0;
};

// What the companion programs need beside the FileCalls: a table read whole, a workbook written
// under a temporary name and then given its own.
class CompanionCalls {
  public:
    virtual ~CompanionCalls() = default;

    // Opens an existing file for reading only, shared with others for reading and writing: a
    // read-only file, or one in a read-only folder, opens too.
    virtual Opened open_for_reading(const std::string& path) = 0;

    virtual FileStatus file_status(Handle handle) = 0;

    // The folder for temporary files that ordinary users can write: $TMPDIR or /tmp on POSIX,
    // GetTempPathW's folder on Windows (never a drive's root).
    virtual FolderName temporary_folder() = 0;

    // Removes a file (not a folder).
    virtual SystemError remove_file(const std::string& path) = 0;

    // Gives the file `from` the name `to`, replacing a file of that name in one step.
    virtual SystemError rename_file(const std::string& from, const std::string& to) = 0;

    // The error that the C library's last failed file operation met (fopen, fwrite, fclose),
    // for a library that writes its files itself: cleared first, then read after its call.
    // 0 when none was recorded.
    virtual void clear_library_error() = 0;
    virtual SystemError library_error() = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Only moves forward, in milliseconds from an arbitrary start.
    virtual std::int64_t steady_milliseconds() = 0;
};

// Every part of the platform's calls, for a program's main to hand out. Creating it sets the
// process up: whatever would end a program without a word (a signal on a full file-size limit or
// a closed pipe, an error dialog) becomes an error that the calls report.
class Platform {
  public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    FileCalls& files();
    StandardStreams& streams();
    ConsoleWindow& console_window();
    CompanionCalls& companion();
    Clock& clock();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// True when the error says that nothing has the name the call was given (no such file, no such
// folder on the way to it).
bool names_nothing(SystemError error);

// The platform's error as a diagnostic words it: access refused is "Access Denied.", a full
// disk or a file-size limit "There is not enough space on the disk.", anything else the system's
// own text for the error, on one line.
std::string system_error_text(SystemError error);

}  // namespace mosfet::files
