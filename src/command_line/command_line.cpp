/*
 * Turns a program's argument words into the options given, the operands and the first usage error,
 * and suggests what a mistyped option meant. parse_command_line walks the words once. An
 * option-shaped word is matched against the known options by long name or by its exact short form.
 * An unknown one records an error carrying meant_option's guess, and an option that takes a value
 * consumes the following word. meant_option strips leading dashes and slashes and measures
 * distance with edits, ignoring case. first_of and value_of then answer questions about the parsed
 * options in the order they were given.
 */
#include "command_line/command_line.hpp"

#include <algorithm>
#include <vector>

namespace mosfet::command_line {
namespace {

bool has_option_shape(std::string_view word) {
    // The size test keeps "-" alone an operand, as the header promises.
    return (word.size() >= 2 && word[0] == '-') || has_platform_option_shape(word);
}

const KnownOption* known_option_named(std::string_view word, std::span<const KnownOption> options) {
    const auto found = std::find_if(options.begin(), options.end(), [word](const KnownOption& o) {
        // A short name matches only the exact two-letter word, so "-hx" and "--h" are not taken
        // for "-h".
        return word == o.long_name || (o.short_name != '\0' && word.size() == 2 && word[0] == '-' &&
                                       word[1] == o.short_name);
    });
    return found == options.end() ? nullptr : &*found;
}

std::string_view without_dashes(std::string_view word) {
    // For a word of only dashes or slashes find_first_not_of gives npos; the min turns that into
    // an empty view instead of an out-of-range substr.
    return word.substr(std::min(word.find_first_not_of("-/"), word.size()));
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The edits from a to b, letters compared without case: insertions, deletions, changes and
// swaps of two neighbours (optimal string alignment). Both are short: option names.
std::size_t edits(std::string_view a, std::string_view b) {
    // d[i][j] holds the edits between the first i letters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1])) {
                // A swap of neighbours costs one edit: "chekc" against "check" reaches 1 through
                // d[3][3] plus 1.
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string_view> meant_option(std::string_view word,
                                             std::span<const KnownOption> options) {
    const std::string_view typed = without_dashes(word);
    std::optional<std::string_view> meant;
    // Starting at 3, above the largest allowance of 2, lets the first option within reach always
    // set it.
    std::size_t nearest = 3;
    bool tied = false;
    for (const KnownOption& option : options) {
        const std::string_view name = without_dashes(option.long_name);
        // "help" allows one edit and "check" allows two.
        const std::size_t allowed = name.size() >= 5 ? 2 : 1;
        const std::size_t distance = edits(typed, name);
        // An empty typed word, such as the one from "--", would be within reach of every short
        // name, so it suggests nothing.
        if (distance > allowed || typed.empty()) {
            continue;
        }
        if (distance < nearest) {
            nearest = distance;
            meant = option.long_name;
            tied = false;
        } else if (distance == nearest) {
            // A later, strictly nearer option clears the tie through the branch above.
            tied = true;
        }
    }
    return tied ? std::nullopt : meant;
}

std::optional<std::string_view> option_named_by(std::string_view word,
                                                std::span<const KnownOption> options) {
    for (const KnownOption& option : options) {
        // The comparison is exact and keeps case, unlike meant_option.
        if (!word.empty() && word == without_dashes(option.long_name)) {
            return option.long_name;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> CommandLine::first_of(
    std::initializer_list<std::string_view> names) const {
    for (const GivenOption& option : options) {
        // The first given option wins, whatever the order of names.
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
            // The loop does not stop, so a repeated option's last value wins.
            value = option.value;
        }
    }
    return value;
}

CommandLine parse_command_line(std::span<const char* const> words,
                               std::span<const KnownOption> options) {
    CommandLine line;
    bool options_ended = false;
    // A null word ends the loop as well, so an argv-style array with its null terminator can be
    // passed whole.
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
        const KnownOption* known =
            known_option_named(is_platform_help_word(word) ? "--help" : word, options);
        if (known == nullptr) {
            // Later errors are dropped but parsing goes on, so options after a bad one are still
            // collected.
            if (!line.error) {
                line.error = UsageError{UsageErrorKind::unknown_option, std::string(word),
                                        meant_option(word, options)};
            }
            continue;
        }
        GivenOption given{known->long_name, {}};
        if (known->takes_value) {
            if (i + 1 >= words.size() || words[i + 1] == nullptr) {
                if (!line.error) {
                    line.error =
                        UsageError{UsageErrorKind::missing_value, std::string(word), std::nullopt};
                }
                break;
            }
            // The value is taken as it stands, even when it looks like an option: ("-o",
            // "--check") gives -o the value "--check".
            given.value = words[++i];
        }
        line.options.push_back(std::move(given));
    }
    return line;
}

std::vector<std::string_view> option_names(std::span<const KnownOption> options) {
    std::vector<std::string_view> names;
    for (const KnownOption& option : options) {
        names.push_back(option.long_name);
    }
    return names;
}

}  // namespace mosfet::command_line
