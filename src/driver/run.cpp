#include "driver/run.hpp"

#include <string_view>

#include "driver/check.hpp"
#include "driver/parameter_file.hpp"
#include "driver/run_files.hpp"
#include "driver/usage.hpp"
#include "driver/usage_notes.hpp"
#include "files/files.hpp"
#include "files/line_reader.hpp"
#include "model/device_model.hpp"
#include "table/curve_table.hpp"

namespace mosfet::driver {
namespace {

RunParameters read_parameters() {
    files::open_file(parameter_file_channel, parameter_file_name, files::Direction::input);
    files::LineReader reader(parameter_file_channel);
    const RunParameters parameters = read_parameter_file(reader);
    files::close_file(parameter_file_channel);
    return parameters;
}

// A first run: the parameter file with the defaults, complete and closed before the usage notes
// are opened.
RunParameters create_parameter_files() {
    const RunParameters defaults;
    files::open_file(parameter_file_channel, parameter_file_name);
    write_parameter_file(parameter_file_channel, defaults);
    files::close_file(parameter_file_channel);

    files::open_file(usage_notes_channel, usage_notes_name);
    write_usage_notes(usage_notes_channel, parameter_file_name, "MOSFET_transistor_vi");
    files::close_file(usage_notes_channel);
    return defaults;
}

int run_steps() {
    // binary64 arithmetic with round-to-nearest is the default of this platform (SSE2 doubles,
    // no x87 extended precision, no contraction): nothing to set.
    const RunParameters p =
        files::file_exists(parameter_file_name) ? read_parameters() : create_parameter_files();
    const model::ModelParameters model{p.K_conductance_parameter, p.VTransition, p.V_DS_Early};
    table::write_curve_table(model, curve_table_channel, table_base_name, p.VGDelta, p.NVGate,
                             p.VDDelta, p.VDmax);
    files::write_console_line("Normal exit.");
    return files::end_run();
}

// The help or version text, then the end of a successful run.
int print_text(files::SystemCalls& system, std::vector<std::string> (*text)()) {
    files::begin_run(system);
    try {
        files::write_console_lines(
            files::allocating(files::Statement::write, std::nullopt, [text] { return text(); }));
        return files::end_run();
    } catch (const files::RunFailure& failure) {
        return files::fail_run(failure);
    }
}

}  // namespace

int run_command(Command command, files::SystemCalls& system) {
    switch (command) {
        case Command::help:
            return print_text(system, help_lines);
        case Command::version:
            return print_text(system, version_lines);
        case Command::check:
            return check(system);
        case Command::run:
            break;
    }
    return run(system);
}

int run(files::SystemCalls& system) {
    files::begin_run(system);
    try {
        return run_steps();
    } catch (const files::RunFailure& failure) {
        return files::fail_run(failure);
    }
}

}  // namespace mosfet::driver
