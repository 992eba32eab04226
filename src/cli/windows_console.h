// The Windows side of the batch runner.  Windows hands a program its
// arguments in the ANSI code page, which cannot carry every Japanese file
// name, and shows console output in the console's code page: here the
// arguments are taken from the wide command line as UTF-8, and the console
// is set to show the UTF-8 log.
#pragma once

#ifdef _WIN32

#include <string>
#include <vector>

namespace kanmo::win {

// The program's arguments as UTF-8 texts, with an argv over them.
class utf8_args {
public:
    utf8_args();
    int argc() const { return static_cast<int>(args_.size()); }
    char** argv() { return ptrs_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<char*> ptrs_;
};

// For its lifetime: stdout and stderr pass their bytes unchanged (a line
// ends in LF, as on Linux, also when redirected to a file), and a console
// shows them as UTF-8.  The console's output code page is put back after,
// also when the run is ended with Ctrl+C.
class console_session {
public:
    console_session();
    ~console_session();
    console_session(const console_session&) = delete;
    console_session& operator=(const console_session&) = delete;
};

// A line read from stdin as UTF-8: typed in a console it comes in the
// console's input code page (932 on a Japanese system) and is converted;
// from a file or a pipe it is taken as UTF-8, as on Linux.
std::string stdin_line_to_utf8(const std::string& line);

}  // namespace kanmo::win

#endif
