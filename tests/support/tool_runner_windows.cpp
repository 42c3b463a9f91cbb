// The runner on Windows: CreateProcessW in the scratch folder, standard output and standard
// error handed to the tool as inherited handles on files of the capture folder.

#include "support/tool_runner.hpp"

#include "files/windows_api.hpp"

#include <iostream>
#include <stdexcept>

namespace mosfet::e2e {
namespace fs = std::filesystem;

const int failed_exit_status = -1;
const files::SystemError no_standard_output_error = ERROR_INVALID_HANDLE;
const files::SystemError closed_pipe_error = ERROR_NO_DATA;

namespace {

std::runtime_error system_failure(const std::string& what) {
    return std::runtime_error(what + " failed, error " + std::to_string(::GetLastError()));
}

class OwnedHandle {
  public:
    explicit OwnedHandle(HANDLE handle = nullptr) : handle_(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle_; }
    void reset() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

  private:
    HANDLE handle_;
};

std::wstring wide(const std::string& text) {
    return fs::path(reinterpret_cast<const char8_t*>(text.c_str())).wstring();
}

// One argument as the C runtime splits the command line back into arguments: in quotes, a quote
// escaped with a backslash, and backslashes doubled where a quote follows them.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(c);
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

SECURITY_ATTRIBUTES inherited() {
    return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

OwnedHandle capture_file(const fs::path& path) {
    SECURITY_ATTRIBUTES attributes = inherited();
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw system_failure("CreateFileW " + path.string());
    }
    return OwnedHandle(handle);
}

// The writing end of a pipe whose reading end is closed already: the tool's writes fail.
HANDLE closed_pipe() {
    SECURITY_ATTRIBUTES attributes = inherited();
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, &attributes, 0)) {
        throw system_failure("CreatePipe");
    }
    ::CloseHandle(reader);
    return writer;
}

// Wine (8.0) now and then fails to start a process at all: the new process dies before its
// start-up is done, before any code of the program runs, and CreateProcessW fails with
// ERROR_INTERNAL_ERROR, which Windows itself gives for no such thing. That start is made again, a
// few times at most and saying so; any other failure, and a program that never starts, stand.
PROCESS_INFORMATION start_process(const std::wstring& program, std::wstring command_line,
                                  const wchar_t* folder, STARTUPINFOW& startup) {
    const int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        PROCESS_INFORMATION process{};
        if (::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, folder, &startup, &process)) {
            return process;
        }
        if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == attempts) {
            throw system_failure("CreateProcessW " + std::string(MOSFET_VI_PATH));
        }
        std::cerr << "tool runner: the system could not start " << MOSFET_VI_PATH
                  << " (ERROR_INTERNAL_ERROR), starting it once more\n";
        ::Sleep(100);
    }
}

}  // namespace

ToolRun run_tool(const ScratchFolder& folder, const RunOptions& options) {
    if (options.drop_privileges || options.file_size_limit ||
        options.standard_output_to_full_device) {
        throw std::invalid_argument("run_tool: privileges and size limits are POSIX only");
    }
    // Captures live outside the scratch folder, which must hold only what the tool wrote.
    ScratchFolder capture;
    const OwnedHandle out = capture_file(capture / "stdout");
    const OwnedHandle err = capture_file(capture / "stderr");
    OwnedHandle pipe_writer(options.standard_output_to_closed_pipe ? closed_pipe() : nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = options.close_standard_output            ? nullptr
                         : options.standard_output_to_closed_pipe ? pipe_writer.get()
                                                                  : out.get();
    startup.hStdError = err.get();

    const std::wstring tool = wide(MOSFET_VI_PATH);
    std::wstring command_line = quoted(tool);
    for (const std::string& argument : options.arguments) {
        command_line += L" " + quoted(wide(argument));
    }
    const PROCESS_INFORMATION process =
        start_process(tool, command_line, folder.path().c_str(), startup);
    const OwnedHandle process_handle(process.hProcess);
    const OwnedHandle thread_handle(process.hThread);
    pipe_writer.reset();

    ToolRun run;
    DWORD exit_code = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.hProcess, &exit_code)) {
        throw system_failure("waiting for the tool");
    }
    run.exit_status = static_cast<int>(exit_code);
    run.out = capture.read("stdout");
    run.err = capture.read("stderr");
    return run;
}

}  // namespace mosfet::e2e
