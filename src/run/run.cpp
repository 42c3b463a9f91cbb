#include "run/run.hpp"

#include "files/files.hpp"
#include "parameters/check_report.hpp"
#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_writer.hpp"
#include "run/check.hpp"
#include "run/help_text.hpp"
#include "run/table_names.hpp"
#include "table/curve_table.hpp"
#include "table/table_plan.hpp"
#include "usage_notes/usage_notes.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_channel;
using parameters::parameter_file_name;

parameters::RunParameters read_parameters(files::Channels& channels) {
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    if (reading.failure) {
        throw reading.failure->diagnostic;
    }
    return reading.values;
}

// A first run: the parameter file with the defaults, complete and closed before the usage notes
// are opened.
parameters::RunParameters create_parameter_files(files::Channels& channels) {
    const parameters::RunParameters defaults = parameters::default_parameters();
    channels.open_file(parameter_file_channel, parameter_file_name);
    parameters::write_parameter_file(channels, parameter_file_channel, defaults);
    channels.close_file(parameter_file_channel);

    using usage_notes::usage_notes_channel;
    channels.open_file(usage_notes_channel, usage_notes::usage_notes_name);
    usage_notes::write_usage_notes(channels, usage_notes_channel, parameter_file_name,
                                   "MOSFET_transistor_vi");
    channels.close_file(usage_notes_channel);
    return defaults;
}

int run_steps(files::Channels& channels) {
    // binary64 arithmetic with round-to-nearest is the default of this platform (SSE2 doubles,
    // no x87 extended precision, no contraction): nothing to set.
    const parameters::RunParameters p = channels.file_exists(parameter_file_name)
                                            ? read_parameters(channels)
                                            : create_parameter_files(channels);
    // The plan is the table's OPEN: a refusal fails it before the file is touched.
    channels.begin_statement(files::Statement::open, curve_table_channel);
    const table::PlannedTable planned = table::plan_table(
        parameters::model_parameters(p), parameters::sweep_parameters(p), curve_table_channel);
    if (planned.refusal) {
        return channels.fail_run(*planned.refusal);
    }
    table::write_curve_table(channels, planned.plan, curve_table_channel, table_base_name);
    channels.write_console_line("Normal exit.");
    return channels.end_run();
}

// The help or version text, then the end of a successful run.
int print_text(files::SystemCalls& system, std::vector<std::string> (*text)()) {
    files::Channels channels(system);
    return files::run_to_end(channels, [&] {
        channels.write_console_lines(text);
        return channels.end_run();
    });
}

int refuse_usage(files::SystemCalls& system, const std::string& argument) {
    files::Channels channels(system);
    return files::run_to_end(channels, [&] {
        channels.write_error_line(usage_error_line(parameters::printable(argument)));
        return usage_error_status;
    });
}

}  // namespace

int run(files::SystemCalls& system) {
    files::Channels channels(system);
    return files::run_to_end(channels, [&] { return run_steps(channels); });
}

int run_command(const CommandLine& command_line, files::SystemCalls& system) {
    switch (command_line.command) {
        case Command::help:
            return print_text(system, help_lines);
        case Command::version:
            return print_text(system, version_lines);
        case Command::check:
            return check(system);
        case Command::usage_error:
            return refuse_usage(system, command_line.unknown_option);
        case Command::run:
            break;
    }
    return run(system);
}

}  // namespace mosfet::run
