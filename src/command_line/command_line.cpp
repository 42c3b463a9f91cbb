#include "command_line/command_line.hpp"

#include <algorithm>

namespace mosfet::command_line {
namespace {

bool has_option_shape(std::string_view word) {
    return (word.size() >= 2 && word[0] == '-') || has_platform_option_shape(word);
}

const OptionSpec* spec_named(std::string_view word, std::span<const OptionSpec> options) {
    const auto found = std::find_if(options.begin(), options.end(), [word](const OptionSpec& o) {
        return word == o.long_name || (o.short_name != '\0' && word.size() == 2 && word[0] == '-' &&
                                       word[1] == o.short_name);
    });
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

std::optional<std::string_view> CommandLine::first_of(
    std::initializer_list<std::string_view> names) const {
    for (const GivenOption& option : options) {
        if (std::find(names.begin(), names.end(), option.long_name) != names.end()) {
            return option.long_name;
        }
    }
    return std::nullopt;
}

std::optional<std::string> CommandLine::value_of(std::string_view long_name) const {
    std::optional<std::string> value;
    for (const GivenOption& option : options) {
        if (option.long_name == long_name) {
            value = option.value;
        }
    }
    return value;
}

CommandLine parse_command_line(std::span<const char* const> words,
                               std::span<const OptionSpec> options) {
    CommandLine line;
    bool options_ended = false;
    for (std::size_t i = 0; i < words.size() && words[i] != nullptr; ++i) {
        const std::string_view word = words[i];
        if (options_ended || !has_option_shape(word)) {
            line.operands.emplace_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        const OptionSpec* spec = spec_named(is_platform_help_word(word) ? "--help" : word, options);
        if (spec == nullptr) {
            if (!line.error) {
                line.error = UsageError{UsageErrorKind::unknown_option, std::string(word)};
            }
            continue;
        }
        GivenOption given{spec->long_name, {}};
        if (spec->takes_value) {
            if (i + 1 >= words.size() || words[i + 1] == nullptr) {
                if (!line.error) {
                    line.error = UsageError{UsageErrorKind::missing_value, std::string(word)};
                }
                break;
            }
            given.value = words[++i];
        }
        line.options.push_back(std::move(given));
    }
    return line;
}

std::vector<std::string_view> option_names(std::span<const OptionSpec> options) {
    std::vector<std::string_view> names;
    for (const OptionSpec& option : options) {
        names.push_back(option.long_name);
    }
    return names;
}

}  // namespace mosfet::command_line
