// End-to-end: the command-line options of the built tool. --help, -h and --version touch no
// file; --check reads the parameter file as a run does and never writes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

const std::string earlier_table = "an earlier table\r\n";

RunOptions with_arguments(std::vector<std::string> arguments) {
    RunOptions options;
    options.arguments = std::move(arguments);
    return options;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const ScratchFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.names()) {
        files[name] = folder.read(name);
    }
    return files;
}

// What a plain run does in a copy of the folder.
ToolRun run_in_copy(const ScratchFolder& folder) {
    ScratchFolder copy;
    for (const auto& [name, bytes] : contents(folder)) {
        copy.write(name, bytes);
    }
    return run_tool(copy);
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(HelpAndVersion, AnswerInAnEmptyFolderAndLeaveItEmpty) {
    struct Case {
        std::vector<std::string> arguments;
        std::string first_line;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: mosfet-vi [--check | --spice | --help | --version]"},
        {{"-h"}, "Usage: mosfet-vi [--check | --spice | --help | --version]"},
        {{"file.txt", "--help", "--check"},
         "Usage: mosfet-vi [--check | --spice | --help | --version]"},
        {{"--version"}, "mosfet-vi " MOSFET_VI_EXPECTED_VERSION},
#if defined(_WIN32)
        {{"/?"}, "Usage: mosfet-vi [--check | --spice | --help | --version]"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ScratchFolder folder;
        const ToolRun run = run_tool(folder, with_arguments(c.arguments));
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(folder.names().empty());
        const std::vector<std::string> lines = crlf_lines(run.out);
        EXPECT_EQ(lines.front(), c.first_line);
        EXPECT_EQ(lines.back(), "") << "every line ends with CR LF";
        EXPECT_LE(lines.size(), 41U);
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 80U) << line;
        }
    }
}

TEST(HelpAndVersion, LeaveTheFilesOfEarlierRunsAsTheyWere) {
    for (const char* option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        ScratchFolder folder;
        folder.write(parameter_file, parameter_file_with(default_fields));
        folder.write(curve_table, earlier_table);
        const auto before = contents(folder);
        const ToolRun run = run_tool(folder, with_arguments({option}));
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(contents(folder), before);
    }
}

// A mistyped option must not run the tool: with a mistyped parameter file that would replace a
// good table. One line names the argument, status 2, and no file is read or written.
TEST(UnknownOption, IsAUsageErrorThatTouchesNoFile) {
    // "-\u00fc" (an option of "ü"): the message names it in UTF-8 on every platform, also on
    // Windows, where main's own words are in the ANSI code page.
    // The option a mistyped word most likely meant is suggested; a word far from every option
    // is only named.
    struct Mistake {
        std::vector<std::string> arguments;
        std::string suggestion;
    };
    std::vector<Mistake> mistakes = {{{"--chek"}, "--check"},        {{"-c"}, ""},
                                     {{"--CHECK"}, "--check"},       {{"file.txt", "-x"}, ""},
                                     {{"--check", "--verbose"}, ""}, {{"--versoin"}, "--version"},
                                     {{"-check"}, "--check"},        {{"-\xc3\xbc"}, ""},
                                     {{"--spce"}, "--spice"},        {{"--SPICE"}, "--spice"}};
#if defined(_WIN32)
    mistakes.push_back({{"/check"}, "--check"});
    mistakes.push_back({{"-?"}, ""});
#endif
    for (const auto& [arguments, suggestion] : mistakes) {
        const std::string& wrong = arguments.back();
        SCOPED_TRACE(wrong);
        ScratchFolder folder;
        folder.write(
            parameter_file,
            parameter_file_of(fields({"2.0 V", "100.0", "0.0008", "1.0", "6", "1.0", "20.0"})));
        folder.write(curve_table, earlier_table);
        const auto before = contents(folder);
        const ToolRun run = run_tool(folder, with_arguments(arguments));
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mosfet-vi: unknown option \"" + wrong + "\"; " +
                               (suggestion.empty() ? "" : "did you mean " + suggestion + "? ") +
                               "mosfet-vi --help lists the options\r\n");
        EXPECT_EQ(contents(folder), before);
    }
}

// An option's name typed without its dashes ("mosfet-vi check") would run the tool and replace
// the table: a usage error that suggests the option, unless a file has that name (a file dropped
// onto the program, which then runs as ever).
TEST(UnknownOption, AnOptionsNameWithoutItsDashesIsAUsageErrorUnlessAFileHasIt) {
    for (const std::string word : {"check", "spice", "help", "version"}) {
        SCOPED_TRACE(word);
        ScratchFolder folder;
        folder.write(curve_table, earlier_table);
        ToolRun run = run_tool(folder, with_arguments({word}));
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mosfet-vi: \"" + word +
                               "\" is no option, and no file has that name; did you mean --" +
                               word + "? mosfet-vi --help lists the options\r\n");
        EXPECT_EQ(folder.names(), std::vector<std::string>{curve_table});

        folder.write(word, "a file dropped onto the program");
        run = run_tool(folder, with_arguments({word}));
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, " Normal exit.\r\n");
    }
}

TEST(Check, MarksEachMistakeInWordsAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> value_lines;
        std::string words;  // empty: nothing is marked
    };
    std::vector<std::string> no_point = fields(default_fields);
    no_point[1] = field("100");
    std::vector<std::string> comma = fields(default_fields);
    comma[0] = field("2,5");
    std::vector<std::string> cut = fields(default_fields);
    cut[3] = std::string(23, ' ') + "3.75,VGDelta";
    std::vector<std::string> late = fields(default_fields);
    late[4] = std::string(26, ' ') + "6,NVGate";
    const Case cases[] = {
        {"as typed by a careful user", fields(default_fields), ""},
        {"no decimal point", no_point,
         "\"100\" reads as 0.100000000000000E-12: without a decimal point the digits\r\n"
         "      have 15 implied decimals; type \"100.\" for 100.000000000000"},
        {"decimal comma", comma,
         "\"2,5\" reads as 0.200000000000000E-14: a comma ends the number; type \"2.5\""},
        {"cut at column 25", cut, "\"3.75\" is cut at column 25 and reads as 3.00000000000000"},
        {"starts after column 25", late,
         "\"6\" starts after column 25 and is not read: the field is blank and reads\r\n"
         "      as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write(parameter_file, parameter_file_of(c.value_lines));
        folder.write(curve_table, earlier_table);
        const auto before = contents(folder);
        const ToolRun run = run_tool(folder, with_arguments({"--check"}));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(contents(folder), before);
        EXPECT_TRUE(holds(run.out, "MOSFET_input_data.txt, as a run reads it:\r\n")) << run.out;
        if (c.words.empty()) {
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_FALSE(holds(run.out, "!")) << run.out;
        } else {
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_TRUE(holds(run.out, "    ! " + c.words)) << run.out;
        }
    }
}

// The curves, rows and bytes the check tells are those of the table a run then writes.
TEST(Check, ForetellsTheTableARunWrites) {
    ScratchFolder folder;
    std::vector<std::string> values = default_fields;
    values[4] = "3";      // NVGate
    values[5] = "0.037";  // VDDelta
    folder.write(parameter_file, parameter_file_with(values));
    const ToolRun check = run_tool(folder, with_arguments({"--check"}));
    EXPECT_EQ(check.exit_status, 0) << check.out;
    EXPECT_FALSE(folder.exists(curve_table));

    const ToolRun run = run_tool(folder);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string table = folder.read(curve_table);
    const std::size_t rows = crlf_lines(table).size() - 2;  // less the header and the empty rest
    EXPECT_TRUE(holds(check.out, "A run would write MOSFET_transistor_vi.csv: 4 curves, " +
                                     std::to_string(rows) + " rows, " +
                                     std::to_string(table.size()) + " bytes.\r\n"))
        << check.out;
}

TEST(Check, ShowsTheDefaultsWhenThereIsNoParameterFileAndCreatesNothing) {
    ScratchFolder folder;
    const ToolRun run = run_tool(folder, with_arguments({"--check"}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(folder.names().empty());
    const std::vector<std::string> lines = crlf_lines(run.out);
    ASSERT_GE(lines.size(), 11U) << run.out;
    EXPECT_EQ(lines[0], "There is no MOSFET_input_data.txt here: a run would write it with");
    EXPECT_EQ(lines[3],
              "  VTransition             \"2.00000000000000\"         2.00000000000000 V");
    EXPECT_EQ(lines[5],
              "  K_conductance_parameter \"0.800000000000000E-03\"    0.800000000000000E-03 "
              "A/V^2");
    EXPECT_EQ(lines[7], "  NVGate                  \"6\"                        6");
    EXPECT_EQ(lines[10],
              "A run would write MOSFET_transistor_vi.csv: 7 curves, 76 rows, 5710 "
              "bytes.");
}

// A folder by the parameter file's name counts as absent, and a run fails when it writes the
// defaults there: the check says so, with the run's own diagnostic, and touches nothing.
TEST(Check, ForetellsARunThatCannotWriteTheDefaults) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / parameter_file);
    const ToolRun check = run_tool(folder, with_arguments({"--check"}));
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});
    const ToolRun run = run_tool(folder, with_arguments({}));
    ASSERT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(check.exit_status, failed_exit_status);
    EXPECT_EQ(check.err, run.err);
    EXPECT_EQ(check.err, "? System Error:\r\n? Access Denied.\r\n? OPEN(UNIT=11,...\n");
    EXPECT_TRUE(holds(check.out, "cannot be read")) << check.out;
    EXPECT_TRUE(std::filesystem::is_directory(folder / parameter_file));
}

// A file a run cannot read: the line, the parameter and the reason in words, then exactly the
// diagnostic the run gives, on standard error, with the run's status. Nothing is changed.
// Notepad's "Unicode" is UTF-16: a NUL byte after every character. The check names the encoding,
// and no control byte of the file reaches the terminal: each is shown escaped.
TEST(Check, NamesAFileSavedAsUtf16AndSendsNoControlByteToTheTerminal) {
    std::string utf16 = "\xff\xfe";
    for (const char c : parameter_file_with(default_fields)) {
        utf16 += c;
        utf16 += '\0';
    }
    std::vector<std::string> with_escape = fields(default_fields);
    with_escape[0] = field("2.0\x1b[2J");
    const std::string contents_of[] = {utf16, parameter_file_of(with_escape)};
    const std::string words[] = {
        "line 2 holds NUL bytes: the file was saved as UTF-16; save it as UTF-8 or ANSI",
        "line 2, VTransition: \"2.0\\x1B[2J\": a number cannot hold \"\\x1B\""};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ScratchFolder folder;
        folder.write(parameter_file, contents_of[i]);
        const ToolRun check = run_tool(folder, with_arguments({"--check"}));
        EXPECT_EQ(check.exit_status, failed_exit_status);
        EXPECT_TRUE(holds(check.out, words[i])) << check.out;
        for (const char c : check.out) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "byte " << int{byte};
        }
    }
}

TEST(Check, NamesTheLineOfAMalformedFileThenGivesTheRunsDiagnostic) {
    struct Case {
        const char* name;
        std::string content;
        std::string words;
    };
    std::vector<std::string> point_in_NVGate = fields(default_fields);
    point_in_NVGate[4] = field("6.0");
    std::vector<std::string> unit = fields(default_fields);
    unit[0] = field("2.0 V");
    const std::string complete = parameter_file_with(default_fields);
    const Case cases[] = {
        {"decimal point in NVGate", parameter_file_of(point_in_NVGate),
         "line 6, NVGate: \"6.0\": an integer takes no decimal point\r\n"},
        {"unit after the value", parameter_file_of(unit),
         "line 2, VTransition: \"2.0 V\": a number cannot hold \"V\"\r\n"},
        {"ninth line removed", complete.substr(0, complete.size() - 2),
         "line 9: the file ends before this line's line break; it needs nine lines, each"},
        {"empty file", "", "line 1: the file ends before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write(parameter_file, c.content);
        folder.write(curve_table, earlier_table);
        const auto before = contents(folder);
        const ToolRun run = run_in_copy(folder);
        ASSERT_EQ(run.exit_status, failed_exit_status);

        const ToolRun check = run_tool(folder, with_arguments({"--check"}));
        EXPECT_EQ(check.exit_status, failed_exit_status);
        EXPECT_TRUE(holds(check.out, c.words)) << check.out;
        EXPECT_TRUE(holds(check.out,
                          "A run stops there, with this diagnostic on standard error:"
                          "\r\n"))
            << check.out;
        EXPECT_EQ(check.err, run.err);
        EXPECT_EQ(contents(folder), before);
    }
}

TEST(Check, ShowsARefusedSweepWithTheRunsDiagnostic) {
    ScratchFolder folder;
    std::vector<std::string> values = default_fields;
    values[5] = "0.0";  // VDDelta
    folder.write(parameter_file, parameter_file_with(values));
    folder.write(curve_table, earlier_table);
    const auto before = contents(folder);
    const ToolRun run = run_in_copy(folder);
    ASSERT_EQ(run.exit_status, failed_exit_status);

    const ToolRun check = run_tool(folder, with_arguments({"--check"}));
    EXPECT_EQ(check.exit_status, failed_exit_status);
    EXPECT_TRUE(holds(check.out,
                      "A run would refuse the sweep, before it opens MOSFET_transistor_vi.csv:\r\n"
                      "  VDDelta must be positive: the sweep would never end\r\n"))
        << check.out;
    EXPECT_EQ(check.err, run.err);
    EXPECT_EQ(contents(folder), before);
}

// Without a parameter file the deck is that of the defaults, and no file is made: byte for byte
// the reference deck, on every platform.
TEST(Spice, PrintsTheDeckOfTheDefaultsWhenThereIsNoParameterFileAndCreatesNothing) {
    ScratchFolder folder;
    const ToolRun run = run_tool(folder, with_arguments({"--spice"}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, reference_file("default_spice_deck.cir"));
    EXPECT_TRUE(folder.names().empty());
}

// The deck of the parameter file beside it; the file and an earlier table stay as they were. The
// first option counts, as for --check.
TEST(Spice, ReadsTheParameterFileAsARunDoesAndChangesNothing) {
    const std::vector<std::vector<std::string>> argument_lists = {
        {"--spice"}, {"file.txt", "--spice", "--check"}};
    for (const std::vector<std::string>& arguments : argument_lists) {
        SCOPED_TRACE(arguments.back());
        ScratchFolder folder;
        folder.write(parameter_file,
                     parameter_file_with({"-1.5", "50.0", "0.002", "0.75", "5", "0.5", "6.0"}));
        folder.write(curve_table, earlier_table);
        const auto before = contents(folder);
        const ToolRun run = run_tool(folder, with_arguments(arguments));
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(holds(run.out,
                          "\r\n.model mosfet_vi NMOS (LEVEL=1 VTO=-1.5 KP=0.004 "
                          "LAMBDA=0.02 GAMMA=0 IS=0)\r\n"))
            << run.out;
        EXPECT_TRUE(holds(run.out, "\r\ndc VD 0 3.7125000000000035 0.075 VG -1.5 2.625 0.75\r\n"))
            << run.out;
        EXPECT_EQ(contents(folder), before);
    }
}

// A family a deck cannot give: one line saying what to change, status 1, nothing on standard
// output, nothing changed.
TEST(Spice, RefusesAFamilyADeckCannotGiveInOneLine) {
    struct Case {
        std::size_t field;
        std::string value;
        std::string line;
    };
    const Case cases[] = {
        {1, "0.0",
         "V_DS_Early is 0 V: SPICE's LAMBDA is 1/V_DS_Early, which has no finite value; give "
         "V_DS_Early (line 3 of MOSFET_input_data.txt) a value that is not 0"},
        {2, "-0.0008",
         "K_conductance_parameter is -8e-04 A/V^2: SPICE's KP is 2*K and must be positive; give "
         "K_conductance_parameter (line 4 of MOSFET_input_data.txt) a positive value"},
        {4, "-1",
         "NVGate is -1: the table has no curves to simulate; give NVGate (line 6 of "
         "MOSFET_input_data.txt) a value of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<std::string> values = default_fields;
        values[c.field] = c.value;
        ScratchFolder folder;
        folder.write(parameter_file, parameter_file_with(values));
        const auto before = contents(folder);
        const ToolRun run = run_tool(folder, with_arguments({"--spice"}));
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "mosfet-vi --spice: " + c.line + "\r\n");
        EXPECT_EQ(contents(folder), before);
    }
}

// When a run would fail, --spice fails with the run's own diagnostic and status, and prints no
// deck: a damaged parameter file, a refused sweep, a folder by the parameter file's name.
TEST(Spice, FailsWhereARunFailsWithTheRunsDiagnostic) {
    std::vector<std::string> unit = fields(default_fields);
    unit[0] = field("2.0 V");
    std::vector<std::string> no_drain_step = default_fields;
    no_drain_step[5] = "0.0";
    const std::string complete = parameter_file_with(default_fields);
    struct Case {
        const char* name;
        std::string content;  // none: a folder by the name
    };
    const Case cases[] = {
        {"unit after the value", parameter_file_of(unit)},
        {"ninth line removed", complete.substr(0, complete.size() - 2)},
        {"refused sweep", parameter_file_with(no_drain_step)},
        {"a folder by the name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder twice: one for the run, one for --spice.
        const auto prepare = [&c](const ScratchFolder& folder) {
            if (c.content.empty()) {
                std::filesystem::create_directory(folder / parameter_file);
            } else {
                folder.write(parameter_file, c.content);
            }
            folder.write(curve_table, earlier_table);
        };
        ScratchFolder run_folder;
        prepare(run_folder);
        const ToolRun run = run_tool(run_folder);
        ASSERT_EQ(run.exit_status, failed_exit_status);

        ScratchFolder folder;
        prepare(folder);
        const ToolRun spice = run_tool(folder, with_arguments({"--spice"}));
        EXPECT_EQ(spice.exit_status, failed_exit_status);
        EXPECT_EQ(spice.out, "");
        EXPECT_EQ(spice.err, run.err);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{parameter_file, curve_table}));
        EXPECT_EQ(folder.read(curve_table), earlier_table);
        if (!c.content.empty()) {
            EXPECT_EQ(folder.read(parameter_file), c.content);
        }
    }
}

#if !defined(_WIN32)
// A run opens the parameter file for reading and writing; so does the check. (POSIX: the
// privileges are dropped, since root may write any file.)
TEST(Check, StopsAtAReadOnlyParameterFileAsARunDoes) {
    ScratchFolder folder;
    folder.write(parameter_file, parameter_file_with(default_fields));
    std::filesystem::permissions(folder / parameter_file, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    RunOptions check_as_nobody = as_nobody();
    check_as_nobody.arguments = {"--check"};
    const ToolRun check = run_tool(folder, check_as_nobody);
    const ToolRun run = run_tool(folder, as_nobody());
    ASSERT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(check.exit_status, failed_exit_status);
    EXPECT_EQ(check.err, run.err);
    EXPECT_EQ(check.err, "? System Error:\r\n? Access Denied.\r\n? OPEN(UNIT=11,...\n");
    EXPECT_TRUE(holds(check.out, "cannot be opened for reading and writing")) << check.out;
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});
}

// A text that cannot be written fails like the closing line of a run: on standard output's
// channel, with the system's words for the error, status 255, and still no file touched.
TEST(Texts, FailLikeTheClosingLineWhenStandardOutputCannotBeWritten) {
    struct Way {
        const char* name;
        RunOptions options;
        int error;
    };
    RunOptions closed;
    closed.close_standard_output = true;
    RunOptions full;
    full.standard_output_to_full_device = true;
    RunOptions broken_pipe;
    broken_pipe.standard_output_to_closed_pipe = true;
    const Way ways[] = {
        {"standard output closed", closed, EBADF},
        {"a full device", full, ENOSPC},
        {"a pipe nobody reads", broken_pipe, EPIPE},
    };
    const std::string full_disk = "There is not enough space on the disk.";
    for (const Way& way : ways) {
        for (const char* option : {"--help", "-h", "--version", "--check", "--spice"}) {
            SCOPED_TRACE(std::string(way.name) + " " + option);
            ScratchFolder folder;
            RunOptions options = way.options;
            options.arguments = {option};
            const ToolRun run = run_tool(folder, options);
            EXPECT_EQ(run.terminating_signal, 0);
            EXPECT_EQ(run.exit_status, failed_exit_status);
            const std::string words = way.error == ENOSPC ? full_disk : std::strerror(way.error);
            EXPECT_EQ(run.err, "? System Error:\r\n? " + words + "\r\n? WRITE(UNIT=*,...\n");
            EXPECT_TRUE(folder.names().empty());
        }
    }
}

#endif

}  // namespace
}  // namespace mosfet::e2e
