/*
 * Writes a companion's words. tell() puts one line on standard error and ignores a failed write.
 * print() puts the answer on standard output and throws when it cannot. answer_failures() runs the
 * work and turns any failure it throws into one told line and the failed status.
 */
#include "companions/saying.hpp"

#include <new>

#include "companions/failure.hpp"
#include "words/companion_words.hpp"

namespace mosfet::companions {

std::string lines_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

void tell(files::StandardStreams& streams, std::string_view program, std::string_view message) {
    std::string line(program);
    line.append(": ").append(message).append("\r\n");
    static_cast<void>(streams.write_standard_error(line));
}

void print(files::StandardStreams& streams, const std::vector<std::string>& lines) {
    const files::Transfer written = streams.write_standard_output(lines_text(lines));
    if (written.error != 0) {
        // No path is given: the failure is about standard output itself, not a table or an output
        // file.
        Failure failure{FailureKind::standard_output, {}};
        failure.system_error = written.error;
        throw failure;
    }
}

int answer_failures(files::StandardStreams& streams, std::string_view program, int failed_status,
                    const std::function<int()>& work) {
    try {
        return work();
    } catch (const Failure& failure) {
        tell(streams, program, words::companion_failure(failure));
    } catch (const files::Failure&) {
        // Only memory running out reaches here: the parameter file is read without a failure.
        tell(streams, program, words::companion_failure({}));
    } catch (const std::bad_alloc&) {
        // A default Failure has kind out_of_memory, so this says memory ran out.
        tell(streams, program, words::companion_failure({}));
    }
    return failed_status;
}

}  // namespace mosfet::companions
