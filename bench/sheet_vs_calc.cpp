// Workbook benchmark: mosfet-vi-sheet against LibreOffice Calc converting the same table.
//
//   mosfet_sheet_vs_calc [rounds]
//
// Writes the workload's parameter file into a scratch folder under $TMPDIR (default /tmp), runs
// mosfet-vi there once for its table (about 775,000 rows and 21 columns, 127 MB), then per round
// runs mosfet-vi-sheet on it and has LibreOffice convert the same table to xlsx, as a person would
// who has no mosfet-vi-sheet (soffice --headless --convert-to xlsx, the table read as
// comma-separated text). Prints each program's median wall time and largest peak resident
// memory, and how many times faster mosfet-vi-sheet is.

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

    std::vector<double> sheet_seconds;
    std::vector<double> calc_seconds;
    long sheet_peak = 0;
    long calc_peak = 0;
    for (int round = 0; round < rounds; ++round) {
        const Timing sheet = timed_run(folder, {MOSFET_VI_SHEET_PATH});
        const Timing calc = timed_run(folder, calc_conversion(folder, "MOSFET_transistor_vi.csv"));
        sheet_seconds.push_back(sheet.seconds);
        calc_seconds.push_back(calc.seconds);
        sheet_peak = std::max(sheet_peak, sheet.peak_kib);
        calc_peak = std::max(calc_peak, calc.peak_kib);
        std::printf("round %d: mosfet-vi-sheet %.2f s, %ld KiB; LibreOffice %.2f s, %ld KiB\n",
                    round + 1, sheet.seconds, sheet.peak_kib, calc.seconds, calc.peak_kib);
    }
    const auto workbook_bytes = fs::file_size(folder / "MOSFET_transistor_vi.xlsx");
    const auto calc_bytes = fs::file_size(folder / "calc" / "MOSFET_transistor_vi.xlsx");
    std::printf("table: %ju bytes; workbooks: mosfet-vi-sheet %ju bytes, LibreOffice %ju bytes\n",
                static_cast<std::uintmax_t>(table_bytes),
                static_cast<std::uintmax_t>(workbook_bytes),
                static_cast<std::uintmax_t>(calc_bytes));
    const double sheet_median = median(sheet_seconds);
    const double calc_median = median(calc_seconds);
    std::printf("median of %d: mosfet-vi-sheet %.2f s, LibreOffice %.2f s: %.2f times faster\n",
                rounds, sheet_median, calc_median, calc_median / sheet_median);
    std::printf("peak resident: mosfet-vi-sheet %.1f MiB, LibreOffice %.1f MiB\n",
                static_cast<double>(sheet_peak) / 1024.0, static_cast<double>(calc_peak) / 1024.0);
    fs::remove_all(folder);
    return 0;
}
