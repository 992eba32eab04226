// die_error: the one way a run ends on a failure.
//
// Every stage throws it for whatever goes wrong (a missing data file, the end
// of the file inside a section, a count beyond a table's capacity, a division
// by zero); the run driver catches it, shows the system's message, closes the
// report sink and ends the run.  The exception carries the cause, in Japanese,
// built from the catalogue of causes (data/causes.inc): every front end shows
// it to the engineer (the window and the page under the log, the batch runner
// on stderr).
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/causes.h"

namespace kanmo {

class die_error : public std::runtime_error {
public:
    // A cause of the catalogue with its blanks filled in order.
    explicit die_error(cause_id c, std::initializer_list<std::string> values = {})
        : std::runtime_error(cause_text(c, values)), id_(c) {}
    // A cause written out in full (the catalogue's causes are preferred).
    explicit die_error(const std::string& text) : std::runtime_error(text) {}

    // A cause at a line of a data file: "KGA.DAT:57: …".
    static die_error at_line(const std::string& file, int line, cause_id c,
                             std::initializer_list<std::string> values = {});
    // A cause at a field of a data file: "KGA.DAT:57: 3 項目目: …".
    static die_error at_field(const std::string& file, int line, int field, cause_id c,
                              std::initializer_list<std::string> values = {});
    // An index beyond the range a table was created with; `table` is the
    // table's name in the code, which the cause never shows.
    static die_error table_index(const std::string& table, long long index, long long hi);
    // A table that cannot be created with the upper bound `hi` of its index
    // `which` (0 of a one-index table, 1 or 2): a count of the data file that
    // is negative or far too large.
    static die_error table_size(const std::string& table, int which, long long hi);
    // A computation that left the range of finite numbers (division by zero,
    // overflow, a negative base under a fractional power); `word` names the
    // quantity as the code does.
    static die_error arithmetic(const std::string& word);

    // The cause as one line of text.
    std::string cause() const { return what(); }
    // The catalogue's cause, when the error was built from one.
    bool is(cause_id c) const { return id_ && *id_ == c; }
    // For an arithmetic fault: the code's word for the quantity.
    const std::string& quantity_word() const { return word_; }

private:
    die_error(const std::string& text, cause_id c) : std::runtime_error(text), id_(c) {}

    std::optional<cause_id> id_;
    std::string word_;
};

}  // namespace kanmo
