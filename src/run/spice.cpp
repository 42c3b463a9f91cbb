/*
 * Answers --spice with the run's own steps: parameters from the file, or the defaults once the
 * file's name has been opened as a run opens it, then the run's table plan. A refused plan fails
 * as the run's table OPEN fails; a family with no deck gets one line on standard error and status
 * 1; otherwise the deck goes to standard output.
 */
#include "run/spice.hpp"

#include "files/channels.hpp"
#include "run/run.hpp"
#include "table/table_plan.hpp"
#include "words/diagnostic.hpp"
#include "words/spice_deck.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_name;

// The parameters a run takes: the file's, or, where there is none, the defaults.
parameters::RunParameters run_parameters(files::Channels& channels) {
    if (channels.file_exists(parameter_file_name)) {
        return read_parameters(channels);
    }
    // Opening the name without creating the file makes an unusable name, such as a folder, fail
    // here as it would in a run.
    open_where_defaults_go(channels);
    return parameters::default_parameters();
}

int spice_steps(files::Channels& channels) {
    const parameters::RunParameters p = run_parameters(channels);
    const table::PlannedTable planned = plan_run_table(p);
    if (planned.refusal) {
        return channels.fail_run(words::diagnostic(*planned.refusal, table_open_statement).text());
    }
    const std::optional<words::SpiceRefusal> refusal =
        files::within({files::Operation::write, std::nullopt},
                      [&] { return words::spice_refusal(p, planned.plan); });
    if (refusal) {
        channels.write_error_line(words::spice_refusal_line(*refusal));
        // The run is still ended, but the status returned is spice_status_refused, whatever
        // end_run returns.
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
