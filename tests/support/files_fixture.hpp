#pragma once

// What the tests of the file layer share on every platform: a scratch folder as the working
// folder of each test, file helpers, the expected failures, and the platform's few pieces
// (standard output or error sent to a file, the check that no handle is left open), which
// test_platform_posix.cpp and test_platform_windows.cpp implement.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/channels.hpp"
#include "support/tool_runner.hpp"
#include "words/diagnostic.hpp"

namespace mosfet::files {

inline const std::string full_disk_text = "There is not enough space on the disk.";
inline const std::string access_denied_text = "Access Denied.";

// The system's own messages, as the diagnostic shows them.
inline constexpr std::string_view read_past_end_message = "Attempt to read past end of file";
inline constexpr std::string_view illegal_character_message = "Illegal character in numeric input";
inline constexpr std::string_view integer_overflow_message = "Integer overflow in numeric input";
inline constexpr std::string_view buffer_allocation_message = "Buffer allocation failed";
inline constexpr std::string_view bad_file_specification_message = "Bad file specification";
inline constexpr std::string_view channel_not_open_message = "Unit not connected";

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Text whose every position differs from its neighbours, so a misplaced piece shows.
inline std::string patterned_text(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

inline std::optional<Failure> failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// A failure as its diagnostic shows it: the statement and channel, whether the system reported
// it, and the message.
struct ExpectedFailure {
    Operation operation = Operation::write;
    std::optional<std::int32_t> channel;
    bool system = false;
    std::string message;
};

inline ExpectedFailure system_failure(Operation operation, std::optional<std::int32_t> channel,
                                      const std::string& text) {
    return {operation, channel, true, text};
}

inline ExpectedFailure own_failure(Operation operation, std::optional<std::int32_t> channel,
                                   std::string_view text) {
    return {operation, channel, false, std::string(text)};
}

// The three lines, written out here as the tests expect them.
inline std::string expected_diagnostic(const ExpectedFailure& expected) {
    const std::string unit = expected.channel ? std::to_string(*expected.channel) : "*";
    return std::string("? ") + (expected.system ? "System Error:" : "Run-Time Error:") + "\r\n? " +
           expected.message + "\r\n? " + std::string(words::operation_name(expected.operation)) +
           "(UNIT=" + unit + ",...\n";
}

// The diagnostic text names statement, channel, heading and message: equal texts, equal
// failures.
inline void expect_failure(const std::optional<Failure>& actual, const ExpectedFailure& expected) {
    ASSERT_TRUE(actual.has_value()) << "no failure raised";
    EXPECT_EQ(words::diagnostic(*actual).text(), expected_diagnostic(expected));
}

// Closes whatever a test left open, without any output. Every failed close still frees its
// channel, so one attempt per channel is enough.
inline void discard_open_channels(Channels& channels) {
    for (std::size_t attempts = channels.open_channel_count(); attempts > 0; --attempts) {
        try {
            channels.end_run();
        } catch (const Failure&) {
        }
    }
    EXPECT_EQ(channels.open_channel_count(), 0u) << "a failed close kept its channel";
}

enum class StandardStream { output, error };

// Points standard output or standard error (as the file layer writes them) at a file for as
// long as it lives.
class Redirect {
  public:
    Redirect(StandardStream stream, const char* path);
    ~Redirect();
    Redirect(const Redirect&) = delete;
    Redirect& operator=(const Redirect&) = delete;

  private:
    StandardStream stream_;
    std::intptr_t saved_;
};

// The handles of the process at its making; leaked() names what is open beyond them (POSIX:
// how many descriptors; Windows: the files of the working folder that a handle still holds),
// empty when nothing is.
class OpenHandles {
  public:
    OpenHandles();
    std::string leaked() const;

  private:
    std::size_t count_ = 0;
};

// Each test runs in a fresh scratch folder as its working directory.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace();
        folder_ = scratch_->path();
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        handles_.emplace();
        platform_.emplace();
        channels_.emplace(platform_->files(), platform_->streams());
    }
    void TearDown() override {
        discard_open_channels(*channels_);
        channels_.reset();
        platform_.reset();
        EXPECT_EQ(handles_->leaked(), "") << "a file handle was left open";
        std::filesystem::current_path(old_cwd_);
        scratch_.reset();
    }

    // The channels of the test's run, over the platform's system calls.
    Channels& channels() { return *channels_; }
    // A new run over other file calls, in place of the test's.
    Channels& use_files(FileCalls& files) {
        discard_open_channels(*channels_);
        channels_.emplace(files, platform_->streams());
        return *channels_;
    }

    std::optional<e2e::ScratchFolder> scratch_;
    std::optional<Platform> platform_;
    std::optional<Channels> channels_;
    std::filesystem::path folder_;
    std::filesystem::path old_cwd_;
    std::optional<OpenHandles> handles_;
};

}  // namespace mosfet::files
