/*
 * Finds the parameter file in the table's folder and reads it with the run's own reader. The
 * outcome becomes plain values: absent, a failure message, or the seven values with what was typed
 * for each.
 */
#include "sheet/parameters_beside_table.hpp"

#include "files/files.hpp"
#include "parameters/field_marks.hpp"
#include "parameters/parameter_reader.hpp"
#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

// The run's reason, with the line it met it on: "line 6: Illegal character in numeric input".
std::string failure_words(const parameters::ReadFailure& failure) {
    // An empty diagnostic message is replaced by the buffer allocation message.
    const std::string message = failure.diagnostic.message.empty()
                                    ? std::string(files::buffer_allocation_message)
                                    : failure.diagnostic.message;
    // A line of 0 ties the failure to no line, so no "line" prefix is added.
    return failure.line > 0 ? "line " + count_text(failure.line) + ": " + message : message;
}

}  // namespace

std::string parameter_file_beside(std::string_view table_path) {
    const std::size_t folder_end = table_path.find_last_of("/\\");
    // Everything up to and including the last separator is kept: "C:\runs\a.csv" keeps "C:\runs\",
    // and a bare name keeps nothing.
    const std::string_view folder = folder_end == std::string_view::npos
                                        ? std::string_view()
                                        : table_path.substr(0, folder_end + 1);
    return std::string(folder) + std::string(parameters::parameter_file_name);
}

ParameterFileReading read_parameters_beside(files::SystemCalls& system,
                                            std::string_view table_path) {
    ParameterFileReading reading{parameter_file_beside(table_path), std::nullopt, std::nullopt};
    files::Channels channels(system);
    try {
        if (!channels.file_exists(reading.path)) {
            return reading;
        }
    } catch (const files::RunFailure& failure) {
        reading.failure = failure.message;
        return reading;
    }
    const parameters::ParameterReading read =
        parameters::read_parameter_file(channels, reading.path);
    if (read.failure) {
        reading.failure = failure_words(*read.failure);
        return reading;
    }
    ParameterValues values;
    // Copies the run's values into the base part; the typed texts are filled in below.
    static_cast<parameters::RunParameters&>(values) = read.values;
    for (std::size_t i = 0; i < parameters::parameter_count; ++i) {
        // Entry i of the typed texts comes from line i of the file, reported against entry i of
        // the parameter table.
        values.typed.at(i) =
            parameters::field_report(read.lines[i], parameters::parameter_table[i]).typed;
    }
    reading.values = values;
    return reading;
}

}  // namespace mosfet::sheet
