// The Windows system calls: their errors as the diagnostic words them, and what Windows has of
// its own: device names, the read-only attribute, files held without sharing, UTF-8 names, a
// process without standard output.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/channels.hpp"
#include "files/system.hpp"
#include "support/files_fixture.hpp"
#include "support/forwarding_system.hpp"

namespace mosfet::files {
namespace {

namespace fs = std::filesystem;

// The system's message as FormatMessageA gives it in the system's language, its line breaks
// and trailing blanks removed.
std::string message_of(DWORD error) {
    char text[512];
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

TEST(SystemErrorText, MapsAccessAndSpaceErrorsToTheirTexts) {
    EXPECT_EQ(system_error_text(ERROR_ACCESS_DENIED), "Access Denied.");
    EXPECT_EQ(system_error_text(ERROR_DISK_FULL), "There is not enough space on the disk.");
    EXPECT_EQ(system_error_text(ERROR_HANDLE_DISK_FULL), "There is not enough space on the disk.");
}

// For example the sharing violation: "The process cannot access the file because it is being
// used by another process." on Windows in English, "Sharing violation." under Wine.
TEST(SystemErrorText, IsTheSystemsOwnTextOnOneLineForAnythingElse) {
    const DWORD errors[] = {ERROR_SHARING_VIOLATION, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
                            ERROR_INVALID_HANDLE,    ERROR_INVALID_NAME,   ERROR_NO_DATA,
                            ERROR_WRITE_PROTECT,     ERROR_LOCK_VIOLATION};
    for (const DWORD error : errors) {
        SCOPED_TRACE(error);
        const std::string text = system_error_text(error);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_NE(text.back(), ' ');
        if (::GetUserDefaultUILanguage() == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) {
            EXPECT_EQ(text, message_of(error));
        }
    }
}

TEST(SystemErrorText, NumbersAnErrorTheSystemHasNoTextFor) {
    EXPECT_EQ(system_error_text(0x2000ABCD), "Unknown error 536914893");
}

// Records what the file layer asks of the system, and passes it on.
class RecordingSystem final : public ForwardingFiles {
  public:
    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        writes.push_back(size);
        return real().write_all(handle, data, size);
    }
    SystemError cut_at_position(Handle handle) override {
        ++cuts;
        return real().cut_at_position(handle);
    }

    std::vector<std::size_t> writes;  // the sizes of the writes, in order
    int cuts = 0;
};

using WindowsFiles = Files;

// NUL is a device wherever it is named: not a disk file, so written at every line end and never
// cut, as a disk file is written in full buffers and cut once.
TEST_F(WindowsFiles, DeviceNameIsWrittenAtEveryLineEndAndNeverCut) {
    struct Case {
        const char* name;
        std::vector<std::size_t> writes_before_close;
        std::vector<std::size_t> writes;
        int cuts;
    };
    const Case cases[] = {
        {"NUL", {5, 9, 8192, 8192, 3618}, {5, 9, 8192, 8192, 3618, 4}, 0},
        {"nul", {5, 9, 8192, 8192, 3618}, {5, 9, 8192, 8192, 3618, 4}, 0},
        {"disk.csv", {8192, 8192}, {8192, 8192, 3636}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channels().file_exists(c.name), c.name[0] == 'N' || c.name[0] == 'n');
        RecordingSystem system;
        Channels& recorded = use_files(system);
        recorded.open_file(10, c.name);
        channels().write_line(10, "abc");
        channels().write_text(10, "partial");
        channels().write_line(10, "");
        channels().write_line(10, patterned_text(20000));
        channels().write_text(10, "rest");
        EXPECT_EQ(system.writes, c.writes_before_close);
        channels().close_file(10);
        EXPECT_EQ(system.writes, c.writes);
        EXPECT_EQ(system.cuts, c.cuts);
        use_files(platform_->files());
    }
}

TEST_F(WindowsFiles, FileExistsWhateverTheCaseOfTheName) {
    write_file("present.txt", "data\r\n");
    EXPECT_TRUE(channels().file_exists("PRESENT.TXT"));
    EXPECT_TRUE(channels().file_exists("Present.Txt"));
}

TEST_F(WindowsFiles, ReadOnlyAttributeIsAccessDeniedAtOpen) {
    const std::string content = "user's own text\r\n";
    write_file("read_only.txt", content);
    ASSERT_TRUE(::SetFileAttributesW(L"read_only.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(channels().file_exists("read_only.txt"));
    expect_failure(failure_of([&] { channels().open_file(11, "read_only.txt"); }),
                   system_failure(Operation::open, 11, access_denied_text));
    EXPECT_EQ(channels().open_channel_count(), 0u);
    ASSERT_TRUE(::SetFileAttributesW(L"read_only.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(read_file("read_only.txt"), content);
}

// As a spreadsheet holds a table it shows: the file does not open for reading either, so it
// counts as absent, and creating it anew fails without touching it.
TEST_F(WindowsFiles, FileHeldWithoutSharingFailsAtOpenWithTheSystemsText) {
    const std::string content = "an earlier table\r\n";
    write_file("table.csv", content);
    const HANDLE held = ::CreateFileW(L"table.csv", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(channels().file_exists("table.csv"));
    expect_failure(failure_of([&] { channels().open_file(10, "table.csv"); }),
                   system_failure(Operation::open, 10, system_error_text(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(channels().open_channel_count(), 0u);
    ::CloseHandle(held);
    EXPECT_EQ(read_file("table.csv"), content);
}

TEST_F(WindowsFiles, NamesAreUtf8) {
    channels().open_file(10, "\xCE\xA9 \xC3\xA9t\xC3\xA9.csv");  // "Ω été.csv"
    channels().write_line(10, "x");
    channels().close_file(10);
    EXPECT_EQ(read_file(fs::path(L"\u03A9 \u00E9t\u00E9.csv")), "x\r\n");
    EXPECT_TRUE(channels().file_exists("\xCE\xA9 \xC3\xA9t\xC3\xA9.csv"));

    EXPECT_FALSE(channels().file_exists("\xFF.csv"));
    expect_failure(
        failure_of([&] { channels().open_file(10, "\xFF.csv"); }),
        system_failure(Operation::open, 10, system_error_text(ERROR_NO_UNICODE_TRANSLATION)));
}

TEST_F(WindowsFiles, ConsoleLineWithoutStandardOutputFailsOnChannelStar) {
    const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ASSERT_TRUE(::SetStdHandle(STD_OUTPUT_HANDLE, nullptr));
    const std::optional<Failure> failure =
        failure_of([&] { channels().write_console_line("Normal exit."); });
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
    expect_failure(failure, system_failure(Operation::write, std::nullopt,
                                           system_error_text(ERROR_INVALID_HANDLE)));
}

}  // namespace
}  // namespace mosfet::files
