/*
 * Names the workbook and its temporary from the table's path, and guards the writing of them. A
 * PendingFile checks the target and creates the temporary. It then either renames the temporary
 * over the target on commit or removes it when destroyed uncommitted. Every failure is thrown as a
 * SheetFailure that names the target.
 */
#include "sheet/output_file.hpp"

#include <algorithm>
#include <cctype>

#include "sheet/sheet_failure.hpp"
#include "sheet/table_file.hpp"

namespace mosfet::sheet {
namespace {

[[noreturn]] void fail_to_write(std::string_view target, files::SystemError error) {
    throw SheetFailure{about_file(target, "cannot be written: " + files::system_error_text(error))};
}

bool ends_with_csv(std::string_view path) {
    constexpr std::string_view extension = ".csv";
    if (path.size() < extension.size()) {
        return false;
    }
    // Only the path's characters are lowered, so ".CSV" and ".Csv" match too: "a.CSV" -> "a.xlsx".
    return std::equal(
        extension.begin(), extension.end(), path.end() - extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// An existing target must take writing; it is opened and closed again with nothing written.
void check_target(files::SystemCalls& system, const std::string& target) {
    const files::Opened opened = system.open_for_channel(target, true, files::Direction::output);
    if (opened.error != 0) {
        // A target that does not exist yet needs no further check.
        if (files::names_nothing(opened.error)) {
            return;
        }
        fail_to_write(target, opened.error);
    }
    const files::Kind kind = system.file_kind(opened.handle);
    // The handle is closed before the kind's error is looked at, so it is released on every path;
    // a failed close is not reported.
    static_cast<void>(system.close(opened.handle));
    if (kind.error != 0) {
        fail_to_write(target, kind.error);
    }
    // Anything that opens but is not a disk file is refused rather than replaced.
    if (!kind.disk_file) {
        throw SheetFailure{about_file(target, "is not a file: a workbook is not written over it")};
    }
}

}  // namespace

std::string workbook_name_for(std::string_view table_path) {
    // The 4 is the length of ".csv". A path without that ending keeps its whole name: "run.txt" ->
    // "run.txt.xlsx".
    const std::string_view stem =
        ends_with_csv(table_path) ? table_path.substr(0, table_path.size() - 4) : table_path;
    return std::string(stem) + ".xlsx";
}

std::string temporary_name_for(std::string_view workbook_path) {
    return std::string(workbook_path) + ".partial";
}

PendingFile::PendingFile(files::SystemCalls& system, std::string target)
    : system_(system), target_(std::move(target)), temporary_(temporary_name_for(target_)) {
    // The target is checked before the temporary is created, so a refusal here leaves no temporary
    // behind.
    check_target(system_, target_);
    const files::Opened created =
        system_.open_for_channel(temporary_, false, files::Direction::output);
    if (created.error != 0) {
        fail_to_write(target_, created.error);
    }
    static_cast<void>(system_.close(created.handle));
}

PendingFile::~PendingFile() {
    // Without a commit, whatever was written to the temporary is discarded. A failed removal is
    // not reported.
    if (!committed_) {
        static_cast<void>(system_.remove_file(temporary_));
    }
}

void PendingFile::commit() {
    const files::SystemError error = system_.rename_file(temporary_, target_);
    if (error != 0) {
        fail_to_write(target_, error);
    }
    // This is set only after the rename succeeds, so a failed rename still leaves the temporary
    // for the destructor to remove.
    committed_ = true;
}

}  // namespace mosfet::sheet
