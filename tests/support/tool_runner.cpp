/*
 * Gives each test a fresh temporary folder that it may fill, read and list, and removes the folder
 * afterwards. It also holds the common run options and the splitting of a file's bytes at CR LF.
 */
#include "support/tool_runner.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

// What the runners share: the scratch folders, the options and the reading of the files.

namespace mosfet::e2e {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // A name nobody has taken: create_directory refuses one that exists, and then the next is
    // tried.
    static std::mt19937_64 names{std::random_device{}()};
    const fs::path temporary = fs::temp_directory_path();
    do {
        path_ = temporary / ("mosfet-vi-e2e-" + std::to_string(names()));
    } while (!fs::create_directory(path_));
    // fs::permissions sets the bits outright, so the umask that create_directory obeyed does not
    // narrow them.
    fs::permissions(path_, fs::perms::all);
}

ScratchFolder::~ScratchFolder() {
    // Every call takes this error_code, so nothing throws out of the destructor; failures are
    // ignored.
    std::error_code ignored;
    // Make everything removable again, whatever a test did to it.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        // Symlinks are skipped because fs::permissions would otherwise change the permissions of
        // what they point to.
        if (!entry.is_symlink()) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A file that is missing or cannot be opened reads as the empty text.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchFolder::exists(const std::string& name) const {
    // symlink_status makes a dangling symbolic link count as existing.
    return fs::exists(fs::symlink_status(path_ / name));
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(path_)) {
        result.push_back(entry.path().filename().string());
    }
    // directory_iterator's order is unspecified, so the names are sorted to make the list
    // comparable.
    std::sort(result.begin(), result.end());
    return result;
}

RunOptions as_nobody() {
    RunOptions options;
    options.drop_privileges = true;
    return options;
}

RunOptions with_file_size_limit(std::uint64_t bytes) {
    RunOptions options;
    options.file_size_limit = bytes;
    return options;
}

std::vector<std::string> crlf_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    // What follows the last CR LF is always kept: "a\r\nb\r\n" gives {"a", "b", ""}, and the empty
    // text gives {""}.
    lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace mosfet::e2e
