#include "sheet/parameters_beside_table.hpp"

#include "driver/parameter_file.hpp"
#include "files/files.hpp"
#include "files/line_reader.hpp"
#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

// The run's own reading, step by step as read_parameter_file takes it, keeping each value's line.
ParameterValues read_as_a_run_does(files::LineReader& reader, int& line_number) {
    ParameterValues values;
    driver::RunParameters p;
    line_number = 1;
    reader.begin_read();
    for (std::size_t i = 0; i < driver::parameter_count; ++i) {
        line_number = static_cast<int>(i) + 2;
        reader.next_line();
        values.value_lines.at(i) = reader.current_line();
        driver::read_parameter_field(reader, i, p);
    }
    line_number = 9;
    reader.next_line();
    values.VTransition = p.VTransition;
    values.V_DS_Early = p.V_DS_Early;
    values.K_conductance_parameter = p.K_conductance_parameter;
    values.VGDelta = p.VGDelta;
    values.NVGate = p.NVGate;
    values.VDDelta = p.VDDelta;
    values.VDmax = p.VDmax;
    return values;
}

}  // namespace

std::string parameter_file_beside(std::string_view table_path) {
    const std::size_t folder_end = table_path.find_last_of("/\\");
    const std::string_view folder = folder_end == std::string_view::npos
                                        ? std::string_view()
                                        : table_path.substr(0, folder_end + 1);
    return std::string(folder) + std::string(parameter_file_name);
}

ParameterFileReading read_parameters_beside(files::SystemCalls& system,
                                            std::string_view table_path) {
    ParameterFileReading reading{parameter_file_beside(table_path), std::nullopt, std::nullopt};
    files::begin_run(system);
    int line_number = 0;
    try {
        if (!files::file_exists(reading.path)) {
            return reading;
        }
        files::open_file(driver::parameter_file_channel, reading.path, files::Direction::input);
        files::LineReader reader(driver::parameter_file_channel);
        reading.values = read_as_a_run_does(reader, line_number);
        files::close_file(driver::parameter_file_channel);
    } catch (const files::RunFailure& failure) {
        reading.values.reset();
        reading.failure =
            (line_number > 0 ? "line " + count_text(line_number) + ": " : std::string()) +
            (failure.message.empty() ? "out of memory" : failure.message);
        // The channel is free again after close_file, even when the close itself fails.
        try {
            files::close_file(driver::parameter_file_channel);
        } catch (const files::RunFailure&) {
        }
    }
    return reading;
}

}  // namespace mosfet::sheet
