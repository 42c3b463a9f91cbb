#include "run/spice.hpp"

#include "files/channels.hpp"
#include "parameters/parameter_reader.hpp"
#include "run/run.hpp"
#include "table/table_plan.hpp"
#include "words/diagnostic.hpp"
#include "words/spice_deck.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_name;

// No file a run could read by the name: a run writes the defaults there, or fails when
// something it cannot read holds the name (a folder), which an open that creates nothing shows.
parameters::RunParameters defaults_where_a_run_writes_them(files::Channels& channels) {
    if (channels.open_file(parameters::parameter_file_channel, parameter_file_name,
                           files::Direction::output, files::IfAbsent::leave_absent)) {
        channels.close_file(parameters::parameter_file_channel);
    }
    return parameters::default_parameters();
}

parameters::RunParameters run_parameters(files::Channels& channels) {
    if (!channels.file_exists(parameter_file_name)) {
        return defaults_where_a_run_writes_them(channels);
    }
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    if (reading.failure) {
        throw reading.failure->run_failure;
    }
    return reading.values;
}

int spice_steps(files::Channels& channels) {
    const parameters::RunParameters p = run_parameters(channels);
    const table::PlannedTable planned = files::within(table_open_statement, [&p] {
        return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
    });
    if (planned.refusal) {
        return channels.fail_run(words::diagnostic(*planned.refusal, table_open_statement).text());
    }
    const std::optional<words::SpiceRefusal> refusal =
        files::within({files::Operation::write, std::nullopt},
                      [&] { return words::spice_refusal(p, planned.plan); });
    if (refusal) {
        channels.write_error_line(words::spice_refusal_line(*refusal));
        channels.end_run();
        return spice_status_refused;
    }
    channels.write_console_lines([&] { return words::spice_deck(p, planned.plan); });
    return channels.end_run();
}

}  // namespace

int spice(files::FileCalls& files, files::StandardStreams& streams) {
    files::Channels channels(files, streams);
    return run_to_end(channels, [&] { return spice_steps(channels); });
}

}  // namespace mosfet::run
