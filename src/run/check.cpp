#include "run/check.hpp"

#include <string>
#include <vector>

#include "files/channels.hpp"
#include "parameters/parameter_reader.hpp"
#include "run/run.hpp"
#include "words/check_words.hpp"
#include "words/diagnostic.hpp"
#include "words/reading_report.hpp"
#include "words/text.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_name;

// Everything the check says is one WRITE on standard output, built first.
constexpr files::Statement report_statement{files::Operation::write, std::nullopt};

// The report's lines and the marks among them.
struct Report {
    std::vector<std::string> lines;
    int marks = 0;
};

void append(Report& report, const std::vector<std::string>& lines, int marks) {
    report.lines.insert(report.lines.end(), lines.begin(), lines.end());
    report.marks += marks;
}

table::PlannedTable planned_table(const parameters::RunParameters& p) {
    return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
}

// The lines on standard output, every control byte of the file shown escaped.
void show(files::Channels& channels, const std::vector<std::string>& lines) {
    channels.write_console_lines([&] {
        std::vector<std::string> shown;
        for (const std::string& line : lines) {
            shown.push_back(words::printable(line));
        }
        return shown;
    });
}

// What a run would fail on: the lines, then the run's own diagnostic on standard error.
int show_failure(files::Channels& channels, const std::vector<std::string>& lines,
                 const words::DiagnosticText& diagnostic) {
    show(channels, lines);
    return channels.fail_run(diagnostic.text());
}

int show_success(files::Channels& channels, const Report& report) {
    show(channels, report.lines);
    channels.end_run();
    return report.marks > 0 ? check_status_marked : check_status_clean;
}

// No file a run could read by the name: a run writes the defaults there, or fails when
// something it cannot read holds the name (a folder), which an open that creates nothing shows.
int check_without_file(files::Channels& channels) {
    try {
        open_where_defaults_go(channels);
    } catch (const files::Failure& failure) {
        return show_failure(channels, words::unreadable_name_lines(), words::diagnostic(failure));
    }
    const Report report = files::within(report_statement, [] {
        Report made{words::no_parameter_file_lines(), 0};
        const words::ReadingReport defaults = words::defaults_report();
        append(made, defaults.lines, defaults.marks);
        const words::PlanWords plan =
            words::plan_words(planned_table(parameters::default_parameters()));
        append(made, plan.lines, plan.marks);
        return made;
    });
    return show_success(channels, report);
}

int check_steps(files::Channels& channels) {
    if (!channels.file_exists(parameter_file_name)) {
        return check_without_file(channels);
    }
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    if (reading.failure) {
        const std::vector<std::string> lines = files::within(report_statement, [&reading] {
            return reading.failure->kind == parameters::ReadFailureKind::open
                       ? words::cannot_open_lines()
                       : words::reading_report(reading).lines;
        });
        return show_failure(channels, lines, words::diagnostic(reading.failure->run_failure));
    }
    const table::PlannedTable planned = planned_table(reading.values);
    const Report report = files::within(report_statement, [&] {
        Report made;
        const words::ReadingReport read = words::reading_report(reading);
        append(made, read.lines, read.marks);
        const words::PlanWords plan = words::plan_words(planned);
        append(made, plan.lines, plan.marks);
        if (made.marks > 0) {
            made.lines.push_back(words::marks_note());
        }
        return made;
    });
    if (planned.refusal) {
        return show_failure(channels, report.lines,
                            words::diagnostic(*planned.refusal, table_open_statement));
    }
    return show_success(channels, report);
}

}  // namespace

void explain_in_window(files::FileCalls& files, files::StandardStreams& streams, int run_status) {
    files::Channels channels(files, streams);
    // A window that closes anyway: a failure to say more changes nothing.
    static_cast<void>(run_to_end(channels, [&] {
        if (!channels.file_exists(parameter_file_name)) {
            return channels.end_run();
        }
        const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
        const std::vector<std::string> lines = files::within(
            report_statement, [&] { return words::window_explanation(reading, run_status != 0); });
        if (!lines.empty()) {
            show(channels, lines);
        }
        return channels.end_run();
    }));
}

int check(files::FileCalls& files, files::StandardStreams& streams) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] { return check_steps(channels); });
}

}  // namespace mosfet::run
