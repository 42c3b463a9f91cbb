/*
 * Writes a companion's whole output in one call: opens the path for output, writes every byte,
 * closes, and turns any system error into one output_failed Failure that names `shown`.
 */
#include "companions/output_file.hpp"

#include "companions/failure.hpp"

namespace mosfet::companions {

void write_whole_file(files::FileCalls& files, const std::string& path, const std::string& shown,
                      std::string_view text) {
    const files::Opened opened = files.open_for_channel(path, false, files::Direction::output);
    files::SystemError error = opened.error;
    if (error == 0) {
        const files::Transfer written = files.write_all(opened.handle, text.data(), text.size());
        const files::SystemError closed = files.close(opened.handle);
        // A write error is reported over a close error, but the close runs either way so the
        // handle is not left open.
        error = written.error != 0 ? written.error : closed;
    }
    if (error != 0) {
        Failure failure{FailureKind::output_failed, shown};
        failure.system_error = error;
        failure.step = OutputStep::close;
        throw failure;
    }
}

}  // namespace mosfet::companions
