// Fuzz target: a whole run of the tool, in this process, in a scratch folder holding an
// arbitrary parameter file and a stale curve table. The outcome is foretold from the bytes
// alone, through the pieces a run is made of (the reading over the bytes in memory, the plan):
//   - a parameter file the reader refuses: the failed status (-1), that READ diagnostic, the table
//     untouched;
//   - a sweep the guard refuses: -1, the guard's OPEN diagnostic on channel 10, the table
//     untouched;
//   - otherwise: status 0, the closing line, and a table file that is exactly the header and
//     the rows built in memory (the stale table's longer tail cut off).
// In every case the parameter file is unchanged, no usage notes appear, nothing is left open.
// An accepted sweep's family is also put through --spice's deck, which must refuse it in one
// line or hold the table's rows.
// Accepted sweeps above a small size are skipped before the run (after checking that the guard
// kept them within its own limits): a run of up to 1e9 steps is too slow for fuzzing.

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/channels.hpp"
#include "finding.hpp"
#include "parameters/parameter_reader.hpp"
#include "run/run.hpp"
#include "support/memory_system.hpp"
#include "table/curve_table.hpp"
#include "table/sweep.hpp"
#include "table/sweep_guard.hpp"
#include "table/sweep_passes.hpp"
#include "table/table_forecast.hpp"
#include "table/table_format.hpp"
#include "table/table_plan.hpp"
#include "words/check_words.hpp"
#include "words/diagnostic.hpp"
#include "words/reading_report.hpp"
#include "words/spice_deck.hpp"

namespace mosfet::fuzz {
namespace {

const std::string parameter_file = "MOSFET_input_data.txt";
const std::string usage_notes = "ReadMe2Use.txt";
const std::string curve_table = "MOSFET_transistor_vi.csv";

// Accepted sweeps beyond these are not run (the default sweep: 82 steps, 693 numbers).
constexpr double max_fuzzed_steps = 20000.0;
constexpr double max_fuzzed_numbers = 4000.0;

// Longer than the default table, so that a run that succeeds must cut it.
std::string stale_table() {
    std::string text;
    while (text.size() < 9000) {
        text += "an earlier table, line " + std::to_string(text.size()) + "\r\n";
    }
    return text;
}

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
    std::optional<std::string> table;
};

// ---------------------------------------------------------------------------------------------
// The outcome foretold.

Outcome refused(const words::DiagnosticText& diagnostic) {
    return {files::failed_run_status, "", std::string(diagnostic.text()), stale_table()};
}

// What --check foretells of a table small enough to count is that table: its rows and bytes,
// whether a spreadsheet holds it with its header, and whether a header cell reads "****".
void require_forecast_is_the_table(const table::TableForecast& forecast, const std::string& table,
                                   double rows) {
    const std::string header = table.substr(0, table.find('\n'));
    require(forecast.gate_header_overflows == (header.find("****") != std::string::npos),
            "the forecast of \"****\" in the header is wrong for " + header);
    require(static_cast<double>(forecast.rows) == rows,
            "the forecast counts " + std::to_string(forecast.rows) + " rows, the table has " +
                std::to_string(rows));
    if (!forecast.bytes_counted) {
        return;
    }
    require(forecast.bytes == static_cast<double>(table.size()),
            "the forecast counts " + std::to_string(forecast.bytes) + " bytes, the table has " +
                std::to_string(table.size()));
    require(
        forecast.fits_in_spreadsheet == (rows + 1.0 <= static_cast<double>(table::worksheet_rows)),
        "the forecast of a spreadsheet's fit is wrong");
}

// Nothing when the sweep is accepted but too big to fuzz.
// What --spice prints of the same family: a refusal in one line, or a deck whose two passes hold
// the table's rows, with the model's line and its end.
void require_spice_deck_is_whole(const parameters::RunParameters& p, const table::TablePlan& plan,
                                 double rows) {
    if (const std::optional<words::SpiceRefusal> refusal = words::spice_refusal(p, plan)) {
        const std::string line = words::spice_refusal_line(*refusal);
        require(!line.empty() && line.find('\n') == std::string::npos,
                "a refusal that is not one line: " + line);
        return;
    }
    const table::SweepPasses passes = table::sweep_passes(plan);
    require(static_cast<double>(passes.triode.rows + passes.saturation.rows) == rows,
            "the deck's passes do not hold the table's rows");
    const std::vector<std::string> deck = words::spice_deck(p, plan);
    require(!deck.empty() && deck.back() == ".end", "a deck without its end");
    const std::string model = words::spice_model_line(parameters::model_parameters(p));
    require(std::find(deck.begin(), deck.end(), model) != deck.end(),
            "a deck without its model line: " + model);
}

std::optional<Outcome> foretell(std::string_view bytes) {
    files::MemoryFiles memory{std::string(bytes)};
    files::SilentStreams streams;
    files::Channels channels(memory, streams);
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    // The check words every reading, whatever it holds.
    static_cast<void>(words::reading_report(reading));
    if (reading.failure) {
        return refused(words::diagnostic(reading.failure->run_failure));
    }
    const parameters::RunParameters& p = reading.values;
    const table::PlannedTable planned =
        table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
    if (planned.refusal) {
        static_cast<void>(words::plan_words(planned));
        return refused(words::diagnostic(*planned.refusal, run::table_open_statement));
    }
    const table::SweepPlan& plan = planned.plan.sweep;
    const std::optional<table::SweepSize> size = table::sweep_size(plan, p.VDDelta, p.VDmax);
    require(size.has_value(), "the guard accepted a sweep that never ends");
    const double numbers = size->rows * (static_cast<double>(plan.curve_count) + 2.0);
    require(size->steps <= table::max_sweep_steps && numbers <= table::max_table_numbers,
            "the guard accepted a sweep beyond its limits");
    if (size->steps > max_fuzzed_steps || numbers > max_fuzzed_numbers) {
        return std::nullopt;
    }
    require_spice_deck_is_whole(p, planned.plan, size->rows);
    std::string table = table::header_line(plan) + "\r\n";
    double rows = 0.0;
    table::run_sweep(plan, p.VDDelta, p.VDmax, [&](const table::TableRow& row) {
        table += table::row_line(plan, row) + "\r\n";
        rows += 1.0;
    });
    require(rows == size->rows, "the sweep has " + std::to_string(rows) + " rows, its size said " +
                                    std::to_string(size->rows));
    require_forecast_is_the_table(table::forecast_table(planned.plan), table, rows);
    return Outcome{0, " Normal exit.\r\n", "", table};
}

// ---------------------------------------------------------------------------------------------
// The scratch folder and the captured standard output and error.

struct Scratch {
    std::string root;
    int work = -1;  // the folder the run works in
    int home = -1;  // the working folder the fuzzer started in
    int out = -1;   // captures, next to the work folder
    int err = -1;
    int saved_out = -1;
    int saved_err = -1;
};
Scratch scratch;

void remove_in_work(const std::string& name) {
    require(::unlinkat(scratch.work, name.c_str(), 0) == 0 || errno == ENOENT,
            "cannot remove " + name);
}

void remove_scratch() {
    for (const std::string& name : {parameter_file, usage_notes, curve_table}) {
        static_cast<void>(::unlinkat(scratch.work, name.c_str(), 0));
    }
    static_cast<void>(::rmdir((scratch.root + "/work").c_str()));
    static_cast<void>(::unlink((scratch.root + "/stdout").c_str()));
    static_cast<void>(::unlink((scratch.root + "/stderr").c_str()));
    static_cast<void>(::rmdir(scratch.root.c_str()));
}

void write_in_work(const std::string& name, std::string_view bytes) {
    const int fd =
        ::openat(scratch.work, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0, "cannot create " + name);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        require(written > 0, "cannot write " + name);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

std::string read_all(int fd) {
    std::string bytes;
    char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
        require(got >= 0, "cannot read back a file");
        if (got == 0) {
            return bytes;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
}

std::optional<std::string> read_in_work(const std::string& name) {
    const int fd = ::openat(scratch.work, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        require(errno == ENOENT, "cannot open " + name);
        return std::nullopt;
    }
    std::string bytes = read_all(fd);
    ::close(fd);
    return bytes;
}

void set_up_scratch() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/mosfet-vi-fuzz-XXXXXX";
    require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    scratch.root = pattern;
    require(::mkdir((scratch.root + "/work").c_str(), 0700) == 0, "cannot make the work folder");
    scratch.work = ::open((scratch.root + "/work").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    scratch.home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int capture_flags = O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC;
    scratch.out = ::open((scratch.root + "/stdout").c_str(), capture_flags, 0600);
    scratch.err = ::open((scratch.root + "/stderr").c_str(), capture_flags, 0600);
    scratch.saved_out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    scratch.saved_err = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    require(scratch.work >= 0 && scratch.home >= 0 && scratch.out >= 0 && scratch.err >= 0 &&
                scratch.saved_out >= 0 && scratch.saved_err >= 0,
            "cannot set up the scratch folder");
    // Sanitizer reports still reach the real standard error while the run's is captured.
    __sanitizer_set_report_fd(
        reinterpret_cast<void*>(static_cast<std::intptr_t>(scratch.saved_err)));
    std::atexit(remove_scratch);
}

// The lowest descriptor the next open would take: a run that leaves a file open raises it.
int lowest_free_descriptor() {
    const int probe = ::dup(0);
    require(probe >= 0, "cannot duplicate standard input");
    ::close(probe);
    return probe;
}

// The run with its standard output and error captured and the work folder as working folder.
Outcome run_in_scratch() {
    for (const int capture : {scratch.out, scratch.err}) {
        // The captures share their offsets with descriptors 1 and 2: back to the start.
        require(::ftruncate(capture, 0) == 0 && ::lseek(capture, 0, SEEK_SET) == 0,
                "cannot empty a capture");
    }
    ::dup2(scratch.out, 1);
    ::dup2(scratch.err, 2);
    ::fchdir(scratch.work);
    Outcome outcome;
    bool threw = false;
    try {
        files::Platform platform;
        outcome.status = run::run(platform.files(), platform.streams());
    } catch (...) {
        threw = true;
    }
    ::fchdir(scratch.home);
    ::dup2(scratch.saved_out, 1);
    ::dup2(scratch.saved_err, 2);
    require(!threw, "the run let an exception escape");
    outcome.out = read_all(scratch.out);
    outcome.err = read_all(scratch.err);
    outcome.table = read_in_work(curve_table);
    return outcome;
}

std::string describe(const Outcome& o) {
    std::string text = "status " + std::to_string(o.status) + ", out \"" + o.out + "\", err \"" +
                       o.err + "\", table ";
    if (!o.table) {
        return text + "absent";
    }
    return text + std::to_string(o.table->size()) + " bytes: \"" + o.table->substr(0, 200) +
           "...\"";
}

}  // namespace
}  // namespace mosfet::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mosfet::fuzz::set_up_scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mosfet;
    using namespace mosfet::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<Outcome> expected = foretell(bytes);
    if (!expected) {
        return 0;
    }
    remove_in_work(usage_notes);
    write_in_work(parameter_file, bytes);
    write_in_work(curve_table, stale_table());

    const int free_before = lowest_free_descriptor();
    const Outcome actual = run_in_scratch();
    require(lowest_free_descriptor() == free_before, "the run left a file open");
    require(actual.status == expected->status && actual.out == expected->out &&
                actual.err == expected->err && actual.table == expected->table,
            "expected " + describe(*expected) + "\nactual   " + describe(actual));
    require(read_in_work(parameter_file) == std::string(bytes), "the parameter file changed");
    require(!read_in_work(usage_notes), "usage notes written on the read path");
    return 0;
}
