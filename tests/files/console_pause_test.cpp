#include "files/console_pause.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/system.hpp"

namespace mosfet::files {
namespace {

// A console as the pause sees it: whether the program owns the window, and what reaches it in
// which order ("out:" and the text of a write to standard output, "err:" for standard error,
// "wait" for the wait for Enter). Nothing reaches the test's own console.
class ConsoleSystem final : public ConsoleWindow, public StandardStreams {
  public:
    ConsoleSystem(bool owns_window, SystemError output_error)
        : owns_window_(owns_window), output_error_(output_error) {}

    bool owns_console_window() override { return owns_window_; }
    void wait_for_enter() override { events.emplace_back("wait"); }
    Transfer write_standard_output(std::string_view text) override {
        events.push_back("out:" + std::string(text));
        return output_error_ == 0 ? Transfer{text.size(), 0} : Transfer{0, output_error_};
    }
    Transfer write_standard_error(std::string_view text) override {
        events.push_back("err:" + std::string(text));
        return {text.size(), 0};
    }
    bool standard_error_is_terminal() override { return false; }

    std::vector<std::string> events;

  private:
    bool owns_window_;
    SystemError output_error_;
};

TEST(ConsolePause, WaitsForEnterAfterItsLineOnlyInAWindowOfItsOwn) {
    const std::string prompt = "out:Press Enter to close this window.\r\n";
    struct Case {
        const char* name;
        bool owns_window;
        SystemError output_error;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"started by a double-click", true, 0, {prompt, "wait"}},
        // The window still closes with the program: the diagnostic on standard error must stay
        // readable, so the wait comes all the same.
        {"standard output refuses the line", true, 5, {prompt, "wait"}},
        {"started from a console or a script", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleSystem system(c.owns_window, c.output_error);
        pause_if_own_window(system, system);
        EXPECT_EQ(system.events, c.events);
    }
}

// The tests run from a script (CTest), as a scripted run of the tools does: the platform's own
// calls must not wait there, or every such run would hang.
TEST(ConsolePause, PlatformOwnsNoWindowUnderTheTestRunner) {
    Platform platform;
    EXPECT_FALSE(platform.console_window().owns_console_window());
}

}  // namespace
}  // namespace mosfet::files
