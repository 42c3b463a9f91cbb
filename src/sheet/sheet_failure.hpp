#pragma once

#include <string>

// Why the workbook was not written, in words for standard error: thrown by any step, caught
// once by the program's run, which then removes what was begun and ends with status 1.

namespace mosfet::sheet {

struct SheetFailure {
    std::string message;  // "MOSFET_transistor_vi.csv, line 5: column 4 is empty"
};

}  // namespace mosfet::sheet
