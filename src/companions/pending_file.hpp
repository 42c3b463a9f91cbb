#pragma once

#include <string>
#include <string_view>

#include "files/system.hpp"

// A companion's output file: written under a temporary name beside it and given its own name
// only when complete, so that a failure never leaves a partial file (nor spoils an earlier one).

namespace mosfet::companions {

// The table's name with `extension` for ".csv" (in any case), or with it added:
//   ("MOSFET_transistor_vi.csv", ".xlsx") -> "MOSFET_transistor_vi.xlsx"
//   ("runs/a.CSV", ".xlsx") -> "runs/a.xlsx";  ("table", ".png") -> "table.png"
std::string output_name_for(std::string_view table_path, std::string_view extension);

// The temporary name: the output's with ".partial" added.
std::string temporary_name_for(std::string_view output_path);

class PendingFile {
  public:
    // Checks that the target can be written before anything is: a file by that name must open
    // for writing (it stays as it is), and must be a file on a disk; then creates the temporary
    // file, which shows that the folder takes new files. Fails with the system's reason: a
    // folder by that name, a read-only file, a file held open without sharing, a read-only
    // folder.
    PendingFile(files::FileCalls& files, files::CompanionCalls& companion, std::string target);
    // Removes the temporary file unless commit() gave it the target's name.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& temporary_path() const { return temporary_; }

    // Gives the complete file the target's name, replacing an earlier one.
    void commit();

  private:
    files::CompanionCalls& companion_;
    std::string target_;
    std::string temporary_;
    bool committed_ = false;
};

}  // namespace mosfet::companions
