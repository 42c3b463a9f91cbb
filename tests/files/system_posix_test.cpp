// The POSIX system calls' errors as the diagnostic words them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/failure.hpp"
#include "files/system.hpp"
#include "words/diagnostic.hpp"

namespace mosfet::files {
namespace {

// Permission, directory and read-only-filesystem errors share one text, and the three space and
// size errors share another. Any other error, such as ENOENT, falls back to the C library's own
// text.
TEST(SystemErrorText, MapsAccessAndSpaceErrorsToTheirTexts) {
    for (const SystemError e : std::initializer_list<SystemError>{EACCES, EPERM, EISDIR, EROFS}) {
        EXPECT_EQ(system_error_text(e), "Access Denied.") << e;
    }
    for (const SystemError e : std::initializer_list<SystemError>{ENOSPC, EDQUOT, EFBIG}) {
        EXPECT_EQ(system_error_text(e), "There is not enough space on the disk.") << e;
    }
    EXPECT_EQ(system_error_text(ENOENT), std::strerror(ENOENT));
}

TEST(SystemFailure, IsWordedAsTheSystemsError) {
    // An open on unit 11 that met EACCES.
    const Failure failure{{Operation::open, 11}, FailureKind::system_error, EACCES};
    // Every line but the last ends in CR LF, and the last names the statement and unit, ending in
    // a bare LF.
    EXPECT_EQ(words::diagnostic(failure).text(),
              "? System Error:\r\n? Access Denied.\r\n? OPEN(UNIT=11,...\n");
}

// A folder of its own under the system's temporary folder, removed at the end.
class SystemCallsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and separate tests out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("system-calls-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    // Also removes the read-only file, since on POSIX unlinking depends on the folder's
    // permissions, not the file's.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path folder_;
};

TEST_F(SystemCallsFolder, AReadOnlyFileOpensForReadingWithItsSizeAndModificationTime) {
    Platform platform;
    CompanionCalls& companion = platform.companion();
    FileCalls& files = platform.files();
    write("table.csv", "a,b\r\n");
    // Mode 0444 shows that opening for reading asks for no write permission.
    ASSERT_EQ(::chmod(path("table.csv").c_str(), 0444), 0);
    // Access and modification times are set to the same whole second, so file_status must report
    // exactly that number.
    const timespec times[2] = {{1577934245, 0}, {1577934245, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("table.csv").c_str(), times, 0), 0);

    const Opened opened = companion.open_for_reading(path("table.csv"));
    ASSERT_EQ(opened.error, 0U);
    char buffer[16] = {};
    // "a,b\r\n" is 5 bytes; the count of 5 shows the CR comes through untranslated.
    EXPECT_EQ(files.read_some(opened.handle, buffer, sizeof buffer).done, 5U);
    const FileStatus status = companion.file_status(opened.handle);
    EXPECT_EQ(status.modified, 1577934245);
    EXPECT_EQ(status.size, 5U);
    EXPECT_EQ(files.close(opened.handle), 0U);
    // A missing file is reported through Opened.error as ENOENT, not as a thrown failure.
    EXPECT_EQ(companion.open_for_reading(path("absent.csv")).error,
              static_cast<SystemError>(ENOENT));
}

TEST_F(SystemCallsFolder, RenameReplacesRemoveRemovesAFileNotAFolder) {
    Platform platform;
    CompanionCalls& system = platform.companion();
    write("new", "new");
    write("old", "old");
    // Renaming onto an existing name replaces that file and returns 0.
    EXPECT_EQ(system.rename_file(path("new"), path("old")), 0U);
    EXPECT_FALSE(std::filesystem::exists(path("new")));
    std::ifstream renamed(path("old"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(renamed), {}), "new");
    EXPECT_EQ(system.remove_file(path("old")), 0U);
    EXPECT_FALSE(std::filesystem::exists(path("old")));
    // Removing again reports ENOENT.
    EXPECT_EQ(system.remove_file(path("old")), static_cast<SystemError>(ENOENT));
    std::filesystem::create_directory(path("folder"));
    // A folder is refused with a nonzero error and left in place.
    EXPECT_NE(system.remove_file(path("folder")), 0U);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
}

TEST_F(SystemCallsFolder, TheTemporaryFolderIsTmpdirWhenItNamesAFolder) {
    Platform platform;
    CompanionCalls& system = platform.companion();
    // Copied into kept because setenv may invalidate the pointer getenv returned.
    const char* saved = std::getenv("TMPDIR");
    const std::string kept = saved != nullptr ? saved : "";
    ::setenv("TMPDIR", folder_.c_str(), 1);
    EXPECT_EQ(system.temporary_folder().path, folder_.string());
    ::setenv("TMPDIR", path("absent").c_str(), 1);
    // A TMPDIR naming no existing folder, like a relative one below, falls back to /tmp.
    EXPECT_EQ(system.temporary_folder().path, "/tmp");
    ::setenv("TMPDIR", "relative", 1);
    EXPECT_EQ(system.temporary_folder().path, "/tmp");
    // Restores the variable as it was, unset if it was unset, so later tests see the original
    // environment.
    if (saved != nullptr) {
        ::setenv("TMPDIR", kept.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

TEST_F(SystemCallsFolder, TheCLibrarysErrorIsTheOneItsLastFileOperationMet) {
    Platform platform;
    CompanionCalls& system = platform.companion();
    // Cleared first so that an error left by an earlier call cannot satisfy the checks.
    system.clear_library_error();
    EXPECT_EQ(system.library_error(), 0U);
    // A path under a missing folder makes fopen fail and leave ENOENT as the library's error.
    EXPECT_EQ(std::fopen(path("absent/file").c_str(), "rb"), nullptr);
    EXPECT_EQ(system.library_error(), static_cast<SystemError>(ENOENT));
    system.clear_library_error();
    EXPECT_EQ(system.library_error(), 0U);
}

TEST(SystemCalls, TheSteadyClockNeverGoesBack) {
    Platform platform;
    Clock& clock = platform.clock();
    // Two successive readings; equal values pass, since only going back is a failure.
    const std::int64_t first = clock.steady_milliseconds();
    EXPECT_GE(clock.steady_milliseconds(), first);
}

}  // namespace
}  // namespace mosfet::files
