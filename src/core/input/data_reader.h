// The data file as a sequence of fields.
//
// Fields are separated by commas and by line ends.  Blanks and tabs before a
// field are not part of it; an unquoted field runs to the next comma or line
// end and loses its trailing blanks; a quoted field runs to its closing quote
// and may hold commas and blanks.  An empty field and an empty line are each
// one field (the empty text, or the number 0).  A number field must hold a
// whole decimal number (sign, digits, point, exponent) and nothing else:
// anything else ends the run through die_error naming line and field.
//
// A byte 0x1A (the old end-of-file mark) ends the file.  What stands before
// it is UTF-8 when it starts with the UTF-8 byte-order mark (which is not
// part of the first line), or when it holds bytes beyond ASCII and is valid
// UTF-8 as a whole; anything else is the Japanese code page (CP932).  Each
// line is decoded when the reading reaches it, so bytes that are not valid
// in the file's encoding end the run with that line named.  A UTF-8 line
// reads as the same line in CP932 would: every character goes through its
// CP932 form (the wave dash U+301C reads as the full-width tilde U+FF5E, as
// the CP932 file gives it), and a character that CP932 cannot hold ends the
// run, naming the line and the character: the report is written in CP932.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kanmo {

class data_reader {
public:
    // Opens the file and loads its lines.  A missing or unreadable file
    // throws die_error.
    void open(const std::string& path);
    // Uses the given bytes as the file's contents; `name` names it in errors.
    void open_bytes(const std::string& name, std::string bytes);
    void close();
    bool is_open() const { return open_; }

    // The next field as text.  `what` says what the field is for, in errors.
    std::string read_text(const char* what = "a text field");
    float read_f32(const char* what = "a number");
    double read_f64(const char* what = "a number");
    // 32-bit and 16-bit integers: the number rounded to the nearest integer,
    // a half to the even neighbour; beyond the type's range is an error.
    int32_t read_i32(const char* what = "a whole number");
    int16_t read_i16(const char* what = "a whole number");

    // Whether every field has been read.
    bool at_end() const { return !open_ || li_ >= raw_.size(); }
    // The next field as text, for passing over text nobody is required to
    // read: a line that cannot be decoded is passed over whole (nullopt).
    std::optional<std::string> scan_text();

    // Where the last field read came from (1-based), for messages.
    int line() const { return field_line_; }
    int field() const { return field_no_; }
    const std::string& name() const { return name_; }
    // Whether the file was taken as UTF-8 (else CP932).
    bool is_utf8() const { return utf8_; }

private:
    std::string next_field(const char* what, bool* quoted);
    double parse_number(const std::string& text, bool quoted, const char* what);
    [[noreturn]] void fail(const std::string& expected, const std::string& found) const;
    [[noreturn]] void fail_line(const std::string& cause);
    const std::string& current_line();

    std::string name_;
    bool open_ = false;
    bool utf8_ = false;             // the file is UTF-8, not CP932
    std::vector<std::string> raw_;  // lines as the file's bytes, without line ends
    size_t li_ = 0;                 // line being read
    std::string cur_;               // that line in UTF-8
    bool cur_decoded_ = false;
    size_t pos_ = 0;         // position in cur_
    int field_in_line_ = 0;  // fields already taken from the current line
    int field_line_ = 0;
    int field_no_ = 0;
};

}  // namespace kanmo
