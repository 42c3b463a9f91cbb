/*
 * Builds the parameter file's text: the header, then each table entry's 25-column field followed
 * by its comment, then an empty ninth line. write_parameter_file passes that builder to the
 * channel as a callable.
 */
#include "parameters/parameter_writer.hpp"

#include "numbers/output_fields.hpp"

namespace mosfet::parameters {

std::string parameter_field(const ParameterDescription& parameter,
                            const RunParameters& parameters) {
    if (parameter.kind == FieldKind::integer) {
        return numbers::integer_field(parameters.*parameter.integer, field_width);
    }
    return numbers::general_field(parameters.*parameter.real, field_width, real_digits);
}

std::vector<std::string> parameter_file_lines(const RunParameters& parameters) {
    std::vector<std::string> lines;
    lines.emplace_back(parameter_file_header);
    for (const ParameterDescription& parameter : parameter_table) {
        lines.push_back(parameter_field(parameter, parameters).append(parameter.comment));
    }
    lines.emplace_back();
    return lines;
}

void write_parameter_file(files::Channels& channels, std::int32_t channel,
                          const RunParameters& parameters) {
    channels.write_lines(channel, [&] { return parameter_file_lines(parameters); });
}

}  // namespace mosfet::parameters
