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

#include "data/causes.h"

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

    // The section being read, named in errors; a new section starts with
    // no record (see begin_record).
    void begin_section(section s);
    section current_section() const { return section_; }
    // A row of `fields` fields starts: when the next section's marker "*"
    // turns up inside it and a field then cannot be read, the cause says the
    // row is short (expected and found).  Without a record the cause says
    // the section ran into the next marker.
    void begin_record(int fields);

    // The next field as text.  `what` says what the field is for, in errors.
    std::string read_text(item what = item::field);
    float read_f32(item what = item::field);
    double read_f64(item what = item::field);
    // 32-bit and 16-bit integers: the number rounded to the nearest integer,
    // a half to the even neighbour; beyond the type's range is an error.
    int32_t read_i32(item what = item::field);
    int16_t read_i16(item what = item::field);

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
    std::string next_field(item what, bool* quoted);
    double parse_number(const std::string& text, bool quoted, item what);
    [[noreturn]] void fail(cause_id c, item what, const std::string& found) const;
    bool only_words_up_to_marker(size_t line) const;
    [[noreturn]] void fail_line(cause_id c, std::initializer_list<std::string> values = {});
    const std::string& current_line();

    std::string name_;
    bool open_ = false;
    bool utf8_ = false;             // the file is UTF-8, not CP932
    std::vector<std::string> raw_;  // lines as the file's bytes, without line ends
    size_t li_ = 0;                 // line being read
    std::string cur_;               // that line in UTF-8
    bool cur_decoded_ = false;
    size_t pos_ = 0;                // position in cur_
    int field_in_line_ = 0;         // fields already taken from the current line
    int field_line_ = 0;
    int field_no_ = 0;
    section section_ = section::none;
    int record_fields_ = 0;  // fields of the current row; 0: no row begun
    int record_read_ = 0;    // fields of it read so far
    int marker_at_ = 0;      // the row's field that was the marker "*"; 0: none yet
    int marker_line_ = 0;    // the line of that field
    int record_line_ = 0;    // the line of the row's first field
};

}  // namespace kanmo
