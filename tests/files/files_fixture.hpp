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

#include "e2e/tool_runner.hpp"
#include "files/files.hpp"

namespace mosfet::files {

inline const std::string full_disk_text = "There is not enough space on the disk.";
inline const std::string access_denied_text = "Access Denied.";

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

inline std::optional<RunFailure> failure_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

inline RunFailure system_failure(Statement statement, std::optional<std::int32_t> channel,
                                 const std::string& text) {
    return {statement, channel, Heading::system_error, text};
}

inline RunFailure own_failure(Statement statement, std::optional<std::int32_t> channel,
                              std::string_view text) {
    return {statement, channel, Heading::run_time_error, std::string(text)};
}

// The diagnostic text names statement, channel, heading and message: equal texts, equal
// failures.
inline void expect_failure(const std::optional<RunFailure>& actual, const RunFailure& expected) {
    ASSERT_TRUE(actual.has_value()) << "no failure raised";
    EXPECT_EQ(diagnostic_text(*actual), diagnostic_text(expected));
}

// Closes whatever a test left open, without any output. Every failed close still frees its
// channel, so one attempt per channel is enough.
inline void discard_open_channels(Channels& channels) {
    for (std::size_t attempts = channels.open_channel_count(); attempts > 0; --attempts) {
        try {
            channels.end_run();
        } catch (const RunFailure&) {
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
        system_ = platform_system();
        channels_.emplace(*system_);
    }
    void TearDown() override {
        discard_open_channels(*channels_);
        channels_.reset();
        EXPECT_EQ(handles_->leaked(), "") << "a file handle was left open";
        std::filesystem::current_path(old_cwd_);
        scratch_.reset();
    }

    // The channels of the test's run, over the platform's system calls.
    Channels& channels() { return *channels_; }
    // A new run over other system calls, in place of the test's.
    Channels& use_system(SystemCalls& system) {
        discard_open_channels(*channels_);
        channels_.emplace(system);
        return *channels_;
    }

    std::optional<e2e::ScratchFolder> scratch_;
    std::unique_ptr<SystemCalls> system_;
    std::optional<Channels> channels_;
    std::filesystem::path folder_;
    std::filesystem::path old_cwd_;
    std::optional<OpenHandles> handles_;
};

}  // namespace mosfet::files
