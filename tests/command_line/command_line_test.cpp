/*
 * Tests parse_command_line against small option tables. seen() reduces each result to option
 * strings, operands and the first error, and these are compared with the expected values. Further
 * tests cover first_of and value_of, the meant_option suggestion for a mistyped word, and
 * option_named_by for a bare option name.
 */
#include "command_line/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosfet::command_line {
namespace {

// Each entry has a long name, a short letter ('\0' for none), and whether the option takes a
// value; only --output takes one here.
constexpr KnownOption options[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
    {"--output", 'o', true},
};

struct Expected {
    std::vector<std::string> options;  // "name" or "name=value", in order
    std::vector<std::string> operands;
    std::string error;  // "unknown <word>", "missing <word>", or ""
};

// An option with an empty value shows as its bare long name. Every error kind other than
// unknown_option is shown as "missing".
Expected seen(const CommandLine& line) {
    Expected e;
    for (const GivenOption& option : line.options) {
        e.options.push_back(std::string(option.long_name) +
                            (option.value.empty() ? "" : "=" + option.value));
    }
    e.operands = line.operands;
    if (line.error) {
        e.error = (line.error->kind == UsageErrorKind::unknown_option ? "unknown " : "missing ") +
                  line.error->word;
    }
    return e;
}

// "-o pic" reports under the long name --output. A trailing -o with no value left is "missing -o".
// In "--help -x --chek", parsing yields only --help and names the first unknown word, -x. Bundled
// letters such as "-ho" are not split.
TEST(CommandLine, OptionsOperandsAndTheFirstUsageError) {
    const struct {
        std::vector<const char*> words;
        Expected expected;
    } cases[] = {
        {{}, {{}, {}, ""}},
        {{"a.csv"}, {{}, {"a.csv"}, ""}},
        {{"-h", "--version"}, {{"--help", "--version"}, {}, ""}},
        {{"-o", "pic", "a.csv"}, {{"--output=pic"}, {"a.csv"}, ""}},
        {{"--output", "-x"}, {{"--output=-x"}, {}, ""}},  // a value may start with "-"
        {{"a.csv", "-o"}, {{}, {"a.csv"}, "missing -o"}},
        // After "--" every word is an operand; "-" alone and an empty word are operands.
        {{"--", "-odd.csv", "--help"}, {{}, {"-odd.csv", "--help"}, ""}},
        {{"-", ""}, {{}, {"-", ""}, ""}},
        // An unknown option is an error wherever it stands; the first one is named.
        {{"--help", "-x", "--chek"}, {{"--help"}, {}, "unknown -x"}},
        {{"--HELP"}, {{}, {}, "unknown --HELP"}},
        {{"--help=1"}, {{}, {}, "unknown --help=1"}},
        {{"---"}, {{}, {}, "unknown ---"}},
        {{"-ho"}, {{}, {}, "unknown -ho"}},
    };
    for (const auto& c : cases) {
        // Joins the words so that a failing case shows which line it came from.
        std::string trace;
        for (const char* word : c.words) {
            trace.append(word).append(" ");
        }
        SCOPED_TRACE(trace);
        const Expected got = seen(parse_command_line(c.words, options));
        EXPECT_EQ(got.options, c.expected.options);
        EXPECT_EQ(got.operands, c.expected.operands);
        EXPECT_EQ(got.error, c.expected.error);
    }
}

TEST(CommandLine, TheFirstOfSomeOptionsAndTheLastValue) {
    const std::vector<const char*> words = {"-o", "a", "--version", "--help", "-o", "b"};
    const CommandLine line = parse_command_line(words, options);
    // first_of gives the earliest given of the listed names: --version comes before --help in the
    // words. value_of gives the last value, "b".
    EXPECT_EQ(line.first_of({"--help", "--version"}).value_or(""), "--version");
    EXPECT_EQ(line.first_of({"--check"}).value_or("none"), "none");
    EXPECT_EQ(line.value_of("--output").value_or(""), "b");
    EXPECT_FALSE(parse_command_line({}, options).value_of("--output").has_value());
}

constexpr KnownOption tool_like[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
    {"--check", '\0', false},
    {"--spice", '\0', false},
};

// Case, a single dash, no dash, a slash, a missing letter and a swap of two letters all lead to
// the option. Short or far words such as "-c" and "--checks-all" lead to none, and an exact name
// leads to itself.
TEST(MeantOption, TheOptionAMistypedWordIsALetterOrTwoAwayFrom) {
    const struct {
        const char* word;
        const char* meant;  // "" for none
    } cases[] = {
        {"--chek", "--check"},
        {"--chekc", "--check"},
        {"--CHECK", "--check"},
        {"-check", "--check"},
        {"check", "--check"},
        {"/check", "--check"},
        {"--ckeck", "--check"},
        {"--versoin", "--version"},
        {"--verison", "--version"},
        {"--hlep", "--help"},
        {"--spcie", "--spice"},
        {"--help", "--help"},
        {"-c", ""},
        {"-x", ""},
        {"--frobnicate", ""},
        {"--checks-all", ""},
        {"--", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(meant_option(c.word, tool_like).value_or(""), c.meant);
    }
    // The parser names it with the unknown option.
    const std::vector<const char*> words = {"--chek"};
    const CommandLine line = parse_command_line(words, tool_like);
    ASSERT_TRUE(line.error);
    // The suggestion rides on the usage error, so the message can offer it next to the unknown
    // word.
    EXPECT_EQ(line.error->suggestion.value_or(""), "--check");
}

TEST(MeantOption, NothingWhenTwoOptionsAreAsNear) {
    constexpr KnownOption near_twins[] = {{"--cat", '\0', false}, {"--car", '\0', false}};
    // "--caX" is one letter from both "--cat" and "--car", so neither is chosen. "--cats" is one
    // letter from "--cat" but two from "--car".
    EXPECT_FALSE(meant_option("--caX", near_twins));
    EXPECT_EQ(meant_option("--cats", near_twins).value_or(""), "--cat");
}

TEST(OptionNamedBy, AWordThatIsAnOptionsNameWithoutItsDashes) {
    // Only an exact long name without its dashes counts: a short letter, a near miss or a dashed
    // word gives nothing.
    EXPECT_EQ(option_named_by("check", tool_like).value_or(""), "--check");
    EXPECT_EQ(option_named_by("spice", tool_like).value_or(""), "--spice");
    EXPECT_FALSE(option_named_by("chek", tool_like));
    EXPECT_FALSE(option_named_by("h", tool_like));
    EXPECT_FALSE(option_named_by("--check", tool_like));
    EXPECT_FALSE(option_named_by("", tool_like));
}

}  // namespace
}  // namespace mosfet::command_line
