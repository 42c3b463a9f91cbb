#include "run/run.hpp"

#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_writer.hpp"
#include "run/check.hpp"
#include "run/spice.hpp"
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
    const table::PlannedTable planned = plan_run_table(p);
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
                 const ToolCommand& command) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] {
        channels.write_error_line(
            words::usage_error_line(words::printable(command.unknown_option), command.suggestion));
        return usage_error_status;
    });
}

// A word that names an option without its dashes ("check") and no file: most likely the option
// was meant, and a run would replace the table. A file by that name was dropped onto the
// program, which then runs as ever.
int refuse_bare_option(files::FileCalls& files, files::StandardStreams& streams,
                       const ToolCommand& command) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&]() -> int {
        for (const std::string& word : command.option_names_without_dashes) {
            if (!channels.file_exists(word)) {
                channels.write_error_line(words::bare_option_line(
                    words::printable(word), *command_line::option_named_by(word, tool_options)));
                return usage_error_status;
            }
        }
        return 0;
    });
}

}  // namespace

parameters::RunParameters read_parameters(files::Channels& channels) {
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    if (reading.failure) {
        throw reading.failure->run_failure;
    }
    return reading.values;
}

void open_where_defaults_go(files::Channels& channels) {
    if (channels.open_file(parameter_file_channel, parameter_file_name, files::Direction::output,
                           files::IfAbsent::leave_absent)) {
        channels.close_file(parameter_file_channel);
    }
}

table::PlannedTable plan_run_table(const parameters::RunParameters& p) {
    return files::within(table_open_statement, [&p] {
        return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
    });
}

int run(files::FileCalls& files, files::StandardStreams& streams) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] { return run_steps(channels); });
}

int run_command(const ToolCommand& command, files::FileCalls& files,
                files::StandardStreams& streams) {
    if (command.command != Command::usage_error && !command.option_names_without_dashes.empty()) {
        if (const int status = refuse_bare_option(files, streams, command); status != 0) {
            return status;
        }
    }
    switch (command.command) {
        case Command::help:
            return print_text(files, streams, words::help_lines);
        case Command::version:
            return print_text(files, streams, words::version_lines);
        case Command::check:
            return check(files, streams);
        case Command::spice:
            return spice(files, streams);
        case Command::usage_error:
            return refuse_usage(files, streams, command);
        case Command::run:
            break;
    }
    return run(files, streams);
}

}  // namespace mosfet::run
