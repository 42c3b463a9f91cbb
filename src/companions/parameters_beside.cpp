/*
 * Finds the parameter file in the table's folder and reads it with the run's own reader, so a
 * companion judges that file as a run would.
 */
#include "companions/parameters_beside.hpp"

#include "files/channels.hpp"

namespace mosfet::companions {

std::string parameter_file_beside(std::string_view table_path) {
    // Everything up to and including the last separator is kept: "runs/a.csv" gives "runs/", and a
    // bare name gives an empty folder.
    const std::size_t folder_end = table_path.find_last_of("/\\");
    const std::string_view folder = folder_end == std::string_view::npos
                                        ? std::string_view()
                                        : table_path.substr(0, folder_end + 1);
    return std::string(folder) + std::string(parameters::parameter_file_name);
}

ParametersBeside read_parameters_beside(files::FileCalls& files, files::StandardStreams& streams,
                                        std::string_view table_path) {
    ParametersBeside beside{parameter_file_beside(table_path), false, {}};
    files::Channels channels(files, streams);
    beside.present = channels.file_exists(beside.path);
    if (beside.present) {
        beside.reading = parameters::read_parameter_file(channels, beside.path);
    }
    return beside;
}

}  // namespace mosfet::companions
