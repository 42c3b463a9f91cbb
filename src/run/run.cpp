#include "run/run.hpp"

#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_writer.hpp"
#include "run/check.hpp"
#include "table/curve_table.hpp"
#include "table/table_format.hpp"
#include "table/table_plan.hpp"
#include "usage_notes/usage_notes.hpp"
#include "words/help_text.hpp"
#include "words/text.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_channel;
using parameters::parameter_file_name;

parameters::RunParameters read_parameters(files::Channels& channels) {
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    if (reading.failure) {
        throw reading.failure->run_failure;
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
                                   table::table_base_name);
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
    const table::PlannedTable planned = files::within(table_open_statement, [&p] {
        return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
    });
    if (planned.refusal) {
        return channels.fail_run(words::diagnostic(*planned.refusal, table_open_statement).text());
    }
    table::write_curve_table(channels, planned.plan, curve_table_channel, table::table_base_field);
    channels.write_console_line("Normal exit.");
    return channels.end_run();
}

// The help or version text, then the end of a successful run.
int print_text(files::FileCalls& files, files::StandardStreams& streams,
               std::vector<std::string> (*text)()) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] {
        channels.write_console_lines(text);
        return channels.end_run();
    });
}

int refuse_usage(files::FileCalls& files, files::StandardStreams& streams,
                 const std::string& argument) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] {
        channels.write_error_line(words::usage_error_line(words::printable(argument)));
        return usage_error_status;
    });
}

}  // namespace

int run(files::FileCalls& files, files::StandardStreams& streams) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] { return run_steps(channels); });
}

int run_command(const ToolCommand& command, files::FileCalls& files,
                files::StandardStreams& streams) {
    switch (command.command) {
        case Command::help:
            return print_text(files, streams, words::help_lines);
        case Command::version:
            return print_text(files, streams, words::version_lines);
        case Command::check:
            return check(files, streams);
        case Command::usage_error:
            return refuse_usage(files, streams, command.unknown_option);
        case Command::run:
            break;
    }
    return run(files, streams);
}

}  // namespace mosfet::run
