#pragma once

#include <cstdint>
#include <new>

#include "files/channels.hpp"
#include "files/failure.hpp"
#include "files/system.hpp"
#include "parameters/parameter_table.hpp"
#include "run/tool_command.hpp"
#include "table/table_plan.hpp"
#include "words/diagnostic.hpp"

// The whole life of the program: read or create the parameter file, write the curve table,
// print the closing line. Returns the exit status: 0, or files::failed_run_status (-1) after a
// failure, whose three-line diagnostic is then on standard error. Everything the run asks of the
// operating system goes through the calls it is given.

namespace mosfet::run {

inline constexpr int usage_error_status = 2;

// The run writes the curve table on this channel; a refused sweep fails its OPEN.
inline constexpr std::int32_t curve_table_channel = 10;
inline constexpr files::Statement table_open_statement{files::Operation::open, curve_table_channel};

int run(files::FileCalls& files, files::StandardStreams& streams);

// What the command line asked for: a run; the help or version text on standard output (status
// 0; no file is looked at, and a text that cannot be written fails as the closing line does:
// WRITE on channel "*", status -1); the check of check.hpp; the deck of spice.hpp; or, for an
// unknown option, one line on standard error naming it, status 2, and nothing else done.
int run_command(const ToolCommand& command, files::FileCalls& files,
                files::StandardStreams& streams);

// The steps a run shares with --check and --spice, each failing as the run fails:
// the parameter file's values as the run reads them (a failed reading throws its failure);
parameters::RunParameters read_parameters(files::Channels& channels);
// with no parameter file, its name opened as a run opens it to write the defaults there, creating
// nothing, so that a name the run cannot use (a folder) throws the run's failure;
void open_where_defaults_go(files::Channels& channels);
// the table's plan, made within the table's OPEN: a refused sweep fails that statement.
table::PlannedTable plan_run_table(const parameters::RunParameters& p);

// Runs `steps` (which return the exit status) and ends the run: a Failure goes to fail_run with
// its diagnostic. Every step that can run out of memory does so within a statement; should
// memory run out outside them all, it is reported on standard output's WRITE, the last
// statement of every run.
template <class Steps>
int run_to_end(files::Channels& channels, Steps&& steps) {
    try {
        return steps();
    } catch (const files::Failure& failure) {
        return channels.fail_run(words::diagnostic(failure).text());
    } catch (const std::bad_alloc&) {
        const files::Failure failure{
            {files::Operation::write, std::nullopt}, files::FailureKind::no_memory, 0};
        return channels.fail_run(words::diagnostic(failure).text());
    }
}

}  // namespace mosfet::run
