#include "driver/run.hpp"

#include <string_view>

#include "driver/parameter_file.hpp"
#include "driver/usage_notes.hpp"
#include "files/files.hpp"
#include "files/line_reader.hpp"
#include "model/device_model.hpp"
#include "table/curve_table.hpp"

namespace mosfet::driver {
namespace {

constexpr std::string_view parameter_file_name = "MOSFET_input_data.txt";
constexpr std::string_view usage_notes_name = "ReadMe2Use.txt";
// The curve table trims its base name itself; it gets the name at its full 40-character width.
constexpr std::string_view table_base_name = "MOSFET_transistor_vi                    ";
constexpr std::int32_t curve_table_channel = 10;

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

}  // namespace

int run(files::SystemCalls& system) {
    files::begin_run(system);
    try {
        return run_steps();
    } catch (const files::RunFailure& failure) {
        return files::fail_run(failure);
    }
}

}  // namespace mosfet::driver
