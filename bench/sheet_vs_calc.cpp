// Workbook benchmark: mosfet-vi-sheet against LibreOffice Calc converting the same table.
//
//   mosfet_sheet_vs_calc [rounds]
//
// Writes the workload's parameter file into a scratch folder under $TMPDIR (default /tmp), runs
// mosfet-vi there once for its table (775,182 rows and 21 columns, 127 MB), then per round runs
// mosfet-vi-sheet on it and has LibreOffice convert the same table to xlsx, as a person would
// who has no mosfet-vi-sheet (soffice --headless --convert-to xlsx, the table read as
// comma-separated text), the two taking turns at going first. Prints each round, each program's
// median wall time and largest peak resident memory, both workbooks' sizes, the machine's load
// average before and after, and each of the targets of bench/README.md as met or missed.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "timed_run.hpp"

namespace {
namespace fs = std::filesystem;
using mosfet::bench::median;
using mosfet::bench::timed_run;
using mosfet::bench::Timing;

// VGDelta 0.5, NVGate 18 (19 curves), VDDelta 0.00004 up to VDmax 40.
std::string workload_parameter_file() {
    std::string text = "workbook benchmark workload\r\n";
    const std::string fields[] = {"2.0", "100.0", "0.0008", "0.5", "18", "0.00004", "40.0"};
    for (const std::string& field : fields) {
        // Reals need their decimal point; NVGate is an integer field.
        text += field + std::string(25 - field.size(), ' ') + ",\r\n";
    }
    return text + "\r\n";
}

std::vector<std::string> calc_conversion(const fs::path& folder, const std::string& input) {
    return {"soffice",      "-env:UserInstallation=file://" + (folder / "calc-profile").string(),
            "--headless",   "--infilter=CSV:44,34,76,1",
            "--convert-to", "xlsx",
            "--outdir",     (folder / "calc").string(),
            input};
}

// The 1-minute load average (/proc/loadavg), or -1 where it cannot be read.
double load_average() {
    double load = -1.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                            ("mosfet-sheet-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "MOSFET_input_data.txt", std::ios::binary) << workload_parameter_file();
    timed_run(folder, {MOSFET_VI_PATH});
    const auto table_bytes = fs::file_size(folder / "MOSFET_transistor_vi.csv");

    // Calc's first start builds its profile: done once, untimed, on a one-line table.
    std::ofstream(folder / "warm-up.csv", std::ios::binary) << "1,2\r\n";
    timed_run(folder, calc_conversion(folder, "warm-up.csv"));

    const double load_before = load_average();
    std::vector<double> sheet_seconds;
    std::vector<double> calc_seconds;
    long sheet_peak = 0;
    long calc_peak = 0;
    for (int round = 0; round < rounds; ++round) {
        // Side by side, each going first every other round.
        Timing sheet;
        Timing calc;
        const auto run_sheet = [&] { sheet = timed_run(folder, {MOSFET_VI_SHEET_PATH}); };
        const auto run_calc = [&] {
            calc = timed_run(folder, calc_conversion(folder, "MOSFET_transistor_vi.csv"));
        };
        if (round % 2 == 0) {
            run_sheet();
            run_calc();
        } else {
            run_calc();
            run_sheet();
        }
        sheet_seconds.push_back(sheet.seconds);
        calc_seconds.push_back(calc.seconds);
        sheet_peak = std::max(sheet_peak, sheet.peak_kib);
        calc_peak = std::max(calc_peak, calc.peak_kib);
        std::printf("round %d: mosfet-vi-sheet %.2f s, %ld KiB; LibreOffice %.2f s, %ld KiB\n",
                    round + 1, sheet.seconds, sheet.peak_kib, calc.seconds, calc.peak_kib);
    }
    const double load_after = load_average();
    const auto workbook_bytes = fs::file_size(folder / "MOSFET_transistor_vi.xlsx");
    const auto calc_bytes = fs::file_size(folder / "calc" / "MOSFET_transistor_vi.xlsx");
    const double size_ratio = static_cast<double>(workbook_bytes) / static_cast<double>(calc_bytes);
    std::printf(
        "table: %ju bytes; workbooks: mosfet-vi-sheet %ju bytes, LibreOffice %ju bytes "
        "(%.3f of LibreOffice's)\n",
        static_cast<std::uintmax_t>(table_bytes), static_cast<std::uintmax_t>(workbook_bytes),
        static_cast<std::uintmax_t>(calc_bytes), size_ratio);
    const double sheet_median = median(sheet_seconds);
    const double calc_median = median(calc_seconds);
    const double speed = calc_median / sheet_median;
    const double sheet_mib = static_cast<double>(sheet_peak) / 1024.0;
    std::printf("median of %d: mosfet-vi-sheet %.2f s, LibreOffice %.2f s: %.2f times faster\n",
                rounds, sheet_median, calc_median, speed);
    std::printf("peak resident: mosfet-vi-sheet %.1f MiB, LibreOffice %.1f MiB\n", sheet_mib,
                static_cast<double>(calc_peak) / 1024.0);
    std::printf("load average (1 minute): %.2f before, %.2f after, on %ld processors\n",
                load_before, load_after, sysconf(_SC_NPROCESSORS_ONLN));
    // No deflate level gives both speed and LibreOffice's size: the level was chosen for speed
    // within 1.1 times LibreOffice's size (bench/README.md).
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    const char* size_verdict = size_ratio <= 1.0   ? "met"
                               : size_ratio <= 1.1 ? "within the 1.1 times allowed"
                                                   : "MISSED";
    std::printf(
        "targets: at least 3 times faster: %s; at most 16 MiB: %s; workbook no larger "
        "than LibreOffice's: %s\n",
        verdict(speed >= 3.0), verdict(sheet_mib <= 16.0), size_verdict);
    fs::remove_all(folder);
    return 0;
}
