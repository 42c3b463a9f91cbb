// The POSIX system calls' errors as the diagnostic words them.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "files/diagnostics.hpp"
#include "files/system.hpp"

namespace mosfet::files {
namespace {

TEST(SystemErrorText, MapsAccessAndSpaceErrorsToTheirTexts) {
    for (const SystemError e : std::initializer_list<SystemError>{EACCES, EPERM, EISDIR, EROFS}) {
        EXPECT_EQ(system_error_text(e), "Access Denied.") << e;
    }
    for (const SystemError e : std::initializer_list<SystemError>{ENOSPC, EDQUOT, EFBIG}) {
        EXPECT_EQ(system_error_text(e), "There is not enough space on the disk.") << e;
    }
    EXPECT_EQ(system_error_text(ENOENT), std::strerror(ENOENT));
}

TEST(RaiseFailure, CarriesHeadingAndMessage) {
    try {
        raise_system_failure(Statement::open, 11, EACCES);
        FAIL() << "no throw";
    } catch (const RunFailure& f) {
        EXPECT_EQ(f.heading, Heading::system_error);
        EXPECT_EQ(f.message, "Access Denied.");
        EXPECT_EQ(f.channel, 11);
    }
}

}  // namespace
}  // namespace mosfet::files
