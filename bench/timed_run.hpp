#pragma once

// What the whole-run benchmarks share: a program timed from fork to exit, and a median.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mosfet::bench {

struct Timing {
    double seconds = 0.0;
    long peak_kib = 0;
};

// Runs the program (found on PATH unless the first word is a path) in the folder, its standard
// output and error to /dev/null. The peak is the largest of the process and the children it
// waited for (LibreOffice's soffice.bin is one). A failed program ends the benchmark.
inline Timing timed_run(const std::filesystem::path& folder, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        if (chdir(folder.c_str()) != 0 || dup2(null_fd, 1) < 0 || dup2(null_fd, 2) < 0) {
            _exit(127);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        std::perror("fork or wait4");
        std::exit(1);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", words.front().c_str(), status);
        std::exit(1);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace mosfet::bench
