/*
 * Guards a companion's output. The constructor checks the target and creates an empty temporary
 * beside it, and the caller writes into temporary_path(). commit() then renames the temporary over
 * the target; without a commit, the destructor removes it. Failures name the target rather than
 * the temporary.
 */
#include "companions/pending_file.hpp"

#include <algorithm>
#include <cctype>

#include "companions/failure.hpp"

namespace mosfet::companions {
namespace {

[[noreturn]] void fail_to_write(const std::string& target, files::SystemError error) {
    Failure failure{FailureKind::output_failed, target};
    failure.system_error = error;
    failure.step = OutputStep::open;
    throw failure;
}

bool ends_with_csv(std::string_view path) {
    constexpr std::string_view extension = ".csv";
    if (path.size() < extension.size()) {
        return false;
    }
    // Compares the last four characters, lowered, with ".csv", so ".CSV" matches too; a path
    // shorter than four characters never matches.
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// An existing target must take writing; it is opened and closed again with nothing written.
void check_target(files::FileCalls& files, const std::string& target) {
    const files::Opened opened = files.open_for_channel(target, true, files::Direction::output);
    if (opened.error != 0) {
        // No file by that name is no obstacle: the rename will create it.
        if (files::names_nothing(opened.error)) {
            return;
        }
        fail_to_write(target, opened.error);
    }
    const files::Kind kind = files.file_kind(opened.handle);
    // The handle is closed before the kind is judged, so neither failure below leaves it open.
    static_cast<void>(files.close(opened.handle));
    if (kind.error != 0) {
        fail_to_write(target, kind.error);
    }
    if (!kind.disk_file) {
        throw Failure{FailureKind::output_not_a_file, target};
    }
}

}  // namespace

std::string output_name_for(std::string_view table_path, std::string_view extension) {
    const std::string_view stem =
        ends_with_csv(table_path) ? table_path.substr(0, table_path.size() - 4) : table_path;
    return std::string(stem).append(extension);
}

std::string temporary_name_for(std::string_view output_path) {
    return std::string(output_path) + ".partial";
}

PendingFile::PendingFile(files::FileCalls& files, files::CompanionCalls& companion,
                         std::string target)
    : companion_(companion), target_(std::move(target)), temporary_(temporary_name_for(target_)) {
    check_target(files, target_);
    // The temporary is created empty and closed at once: it only proves the folder takes new
    // files.
    const files::Opened created =
        files.open_for_channel(temporary_, false, files::Direction::output);
    if (created.error != 0) {
        fail_to_write(target_, created.error);
    }
    static_cast<void>(files.close(created.handle));
}

PendingFile::~PendingFile() {
    if (!committed_) {
        static_cast<void>(companion_.remove_file(temporary_));
    }
}

void PendingFile::commit() {
    const files::SystemError error = companion_.rename_file(temporary_, target_);
    if (error != 0) {
        fail_to_write(target_, error);
    }
    // Set only after the rename succeeds, so a failed commit still lets the destructor remove the
    // temporary.
    committed_ = true;
}

}  // namespace mosfet::companions
