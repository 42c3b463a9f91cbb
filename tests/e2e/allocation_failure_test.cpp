// Running out of memory anywhere in a run: every allocation of a whole run is made to fail in
// turn, one per run, and each such run must end with the three-line "Buffer allocation failed"
// diagnostic and exit status 255, never by std::terminate or a signal. This executable replaces
// the global operator new, so it is a test program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "files/system.hpp"
#include "run/run.hpp"
#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace {

// Allocations still to go before the one that fails; negative: none fails.
long allocations_before_failure = -1;

void* allocate(std::size_t size) {
    if (allocations_before_failure == 0) {
        allocations_before_failure = -1;
        throw std::bad_alloc();
    }
    if (allocations_before_failure > 0) {
        --allocations_before_failure;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace mosfet::e2e {
namespace {

constexpr int every_allocation_tried = 77;

// The folder a run starts in, what the command line asks for, and the statements of the run in
// their order, each as the diagnostic's third line names it.
struct Setting {
    const char* name;
    std::string parameters;  // empty: no parameter file, a first run
    std::vector<std::string> steps;
    run::Command command = run::Command::run;
};

// The run in a fresh copy of the setting, with its nth allocation failing (n from 0).
ToolRun run_failing_allocation(const Setting& setting, long n) {
    ScratchFolder folder;
    if (!setting.parameters.empty()) {
        folder.write(parameter_file, setting.parameters);
    }
    return run_in_child(folder, [n, &setting] {
        files::Platform platform;
        allocations_before_failure = n;
        const int status = run::run_command({setting.command, "", std::nullopt, {}},
                                            platform.files(), platform.streams());
        // Fewer than n + 1 allocations: nothing failed, and no later n makes anything fail.
        return allocations_before_failure >= 0 ? every_allocation_tried : status;
    });
}

TEST(AllocationFailure, EveryAllocationOfARunFailsWithTheDiagnostic) {
    const std::string first_lines = "? Run-Time Error:\r\n? Buffer allocation failed\r\n? ";
    const std::vector<std::string> read_steps = {"INQUIRE(UNIT=*", "OPEN(UNIT=11", "READ(UNIT=11",
                                                 "CLOSE(UNIT=11", "OPEN(UNIT=10"};
    const Setting settings[] = {
        {"first run",
         "",
         {"INQUIRE(UNIT=*", "OPEN(UNIT=11", "WRITE(UNIT=11", "CLOSE(UNIT=11", "OPEN(UNIT=12",
          "WRITE(UNIT=12", "CLOSE(UNIT=12", "OPEN(UNIT=10", "WRITE(UNIT=10", "CLOSE(UNIT=10",
          "WRITE(UNIT=*"}},
        {"later run", parameter_file_with(default_fields), read_steps},
        {"refused sweep",
         parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6", "0.0", "20.0"}), read_steps},
        {"malformed file",
         parameter_file_with({"2.0 V", "100.0", "0.0008", "1.0", "6", "1.0", "20.0"}), read_steps},
        {"check of a file",
         parameter_file_with({"2.0", "100", "0.0008", "1.0", "6", "1.0", "20.0"}),
         {"INQUIRE(UNIT=*", "OPEN(UNIT=11", "READ(UNIT=11", "CLOSE(UNIT=11", "WRITE(UNIT=*"},
         run::Command::check},
        {"check without a file",
         "",
         {"INQUIRE(UNIT=*", "OPEN(UNIT=11", "WRITE(UNIT=*"},
         run::Command::check},
        {"help", "", {"WRITE(UNIT=*"}, run::Command::help},
    };
    for (const Setting& setting : settings) {
        long failed_runs = 0;
        std::size_t step = 0;  // the run's steps before this one cannot fail any more
        for (long n = 0;; ++n) {
            SCOPED_TRACE(testing::Message() << setting.name << ", allocation " << n);
            const ToolRun run = run_failing_allocation(setting, n);
            ASSERT_EQ(run.terminating_signal, 0) << run.err;
            if (run.exit_status == every_allocation_tried) {
                break;
            }
            ++failed_runs;
            EXPECT_EQ(run.exit_status, 255);
            if (setting.command == run::Command::run) {
                EXPECT_EQ(run.out, "");
            }
            // The statement and channel in progress when memory ran out: the steps follow in
            // the run's order as n grows.
            while (step < setting.steps.size() &&
                   run.err != first_lines + setting.steps[step] + ",...\n") {
                ++step;
            }
            ASSERT_LT(step, setting.steps.size()) << run.err;
            ASSERT_LT(n, 100'000) << "the run never got past its failures";
        }
        EXPECT_GT(failed_runs, 0) << setting.name << ": no allocation was made to fail";
    }
}

}  // namespace
}  // namespace mosfet::e2e
