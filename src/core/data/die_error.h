// die_error: the one way a run ends on a failure.
//
// Every stage throws it for whatever goes wrong (a missing data file, the end
// of the file inside a section, an index beyond a table's range, a division by
// zero); the run driver catches it, shows the system's message, closes the
// report sink and ends the run.  The exception carries the cause so that the
// batch runner can say on stderr what went wrong; the window shows only
// "エラーが起こったため水理計算を終了します。".
#pragma once

#include <stdexcept>
#include <string>

namespace kanmo {

class die_error : public std::runtime_error {
public:
    explicit die_error(const std::string& cause) : std::runtime_error(cause) {}

    // A data-file field that could not be read as expected:
    // "KGA.DAT:57: field 3: expected a number, found "1O0"".
    static die_error at_field(const std::string& file, int line, int field,
                              const std::string& expected, const std::string& found);
    // An index beyond the range a table was created with.
    static die_error table_index(const std::string& table, long long index, long long lo,
                                 long long hi);
    // A computation that left the range of finite numbers (division by zero,
    // overflow, a negative base under a fractional power).
    static die_error arithmetic(const std::string& what);

    // The cause as one line of text, for the batch runner's stderr.
    std::string cause() const { return what(); }
};

}  // namespace kanmo
