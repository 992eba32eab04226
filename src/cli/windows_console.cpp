/*
 * Makes the batch runner's text UTF-8 on Windows. It builds UTF-8 arguments from the wide command
 * line, and for a session's lifetime it puts stdout and stderr in binary mode and the console
 * output code page to UTF-8. It also converts console-typed stdin lines from the console's input
 * code page. g_saved_output_cp is shared by the session and the Ctrl handler; a nonzero value
 * means the code page was changed and must be put back.
 */
#include "windows_console.h"

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
// clang-format off
#include <windows.h>  // before shellapi.h, which needs its macros
#include <shellapi.h>
// clang-format on

#include <cstdio>

namespace kanmo::win {

namespace {

std::string wide_to_utf8(const wchar_t* w) {
    // With length -1 the count includes the terminating NUL, so L"ab" gives 3, and n <= 1 means an
    // empty text or a failed conversion.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.pop_back();  // the terminating NUL
    return s;
}

// GetConsoleMode fails for a file or pipe, which is how redirection is detected.
bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

UINT g_saved_output_cp = 0;

BOOL WINAPI restore_on_break(DWORD) {
    if (g_saved_output_cp != 0) SetConsoleOutputCP(g_saved_output_cp);
    // Restoring first matters because the default handler does not return to the session's
    // destructor.
    return FALSE;  // the default handler ends the program
}

}  // namespace

utf8_args::utf8_args() {
    int n = 0;
    // If CommandLineToArgvW fails, args_ stays empty and argv holds only the null terminator.
    if (LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) args_.push_back(wide_to_utf8(w[i]));
        LocalFree(w);
    }
    // Pointers are taken only after args_ is complete, since growing the vector could move the
    // strings' buffers.
    for (std::string& a : args_) ptrs_.push_back(a.data());
    ptrs_.push_back(nullptr);
}

console_session::console_session() {
    // Binary mode stops the C runtime from turning LF into CRLF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (is_console(STD_OUTPUT_HANDLE) || is_console(STD_ERROR_HANDLE)) {
        g_saved_output_cp = GetConsoleOutputCP();
        // A console already in UTF-8, or one that refuses the change, leaves 0, so nothing is
        // restored later.
        if (g_saved_output_cp == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) {
            g_saved_output_cp = 0;
        } else {
            SetConsoleCtrlHandler(restore_on_break, TRUE);
        }
    }
}

console_session::~console_session() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (g_saved_output_cp != 0) {
        SetConsoleOutputCP(g_saved_output_cp);
        SetConsoleCtrlHandler(restore_on_break, FALSE);
        g_saved_output_cp = 0;
    }
}

std::string stdin_line_to_utf8(const std::string& line) {
    if (line.empty() || !is_console(STD_INPUT_HANDLE)) return line;
    const UINT cp = GetConsoleCP();
    if (cp == CP_UTF8) return line;
    // The explicit length gives a count without a NUL; w.c_str() supplies the terminator that
    // wide_to_utf8 needs.
    const int n =
        MultiByteToWideChar(cp, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
    if (n <= 0) return line;
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(cp, 0, line.data(), static_cast<int>(line.size()), w.data(), n);
    return wide_to_utf8(w.c_str());
}

}  // namespace kanmo::win

#endif
