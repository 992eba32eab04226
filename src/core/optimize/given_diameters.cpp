/*
 * Rewrites a data file so that node-table rows carry given diameters, leaving every other byte as
 * it was. A walker reads the fields in the same order as the stages do, skipping sections by
 * counts taken from the header integers. As it goes, it records in an edits map the line and field
 * of each value to replace. When the diameter switch was 0, it also records the line range of the
 * four diameter design sections to drop. A second pass copies the file line by line, leaving out
 * that range and splicing each recorded field in place.
 */
#include "optimize/given_diameters.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "data/die_error.h"
#include "input/data_reader.h"

namespace kanmo {

namespace {

// Position of a field as the reader reports it right after the field was read.
struct field_at {
    int line = 0;
    int field = 0;
};

// Reads the file's fields as the stages do, and notes where they stand.
class walker {
public:
    walker(const std::string& name, const std::string& bytes) { in_.open_bytes(name, bytes); }
    std::string text() {
        std::string t = in_.read_text();
        // Each read stores its position, so a caller can address the field it just read by line
        // and field.
        last_ = {in_.line(), in_.field()};
        return t;
    }
    int whole(const char* what) {
        const int v = in_.read_i32(what);
        last_ = {in_.line(), in_.field()};
        return v;
    }
    void skip(long long n) {
        for (long long i = 0; i < n; ++i) text();
    }
    // Reads up to and including the next "*" marker, so last() then points at the marker itself.
    void mark() {
        while (text() != "*") {
        }
    }
    field_at last() const { return last_; }

private:
    data_reader in_;
    field_at last_;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The bytes [begin, end) of field f (from 1) of a line, split as the reader
// splits it (commas and quotes are single bytes in both encodings).
std::pair<size_t, size_t> field_bytes(std::string_view s, int f) {
    // Leading blanks are never part of the span. An unquoted field also loses its trailing blanks.
    // A quoted field runs from its opening quote to the next comma, so it covers the quotes and
    // anything after the closing quote. For ` a ,"b" ,c` with f = 2, the span is `"b" ` (bytes 4
    // to 8).
    size_t p = 0;
    for (int k = 1;; ++k) {
        size_t q = p;
        while (q < s.size() && is_blank(s[q])) ++q;
        size_t b, e, next;
        if (q < s.size() && s[q] == '"') {
            size_t close = s.find('"', q + 1);
            if (close == std::string_view::npos) close = s.size();
            next = close < s.size() ? close + 1 : close;
            while (next < s.size() && s[next] != ',') ++next;
            b = q;
            e = next;
        } else {
            next = s.find(',', q);
            if (next == std::string_view::npos) next = s.size();
            e = next;
            while (e > q && is_blank(s[e - 1])) --e;
            b = q;
        }
        if (k == f) return {b, e};
        // Asking for a field past the last one means the line no longer matches what the walker
        // read.
        if (next >= s.size()) throw die_error("the data file changed while it was written again");
        p = next + 1;
    }
}

}  // namespace

std::string diameter_text(float mm) {
    char buf[32];
    // Tries 1 to 9 significant digits and keeps the first text that strtof reads back as the same
    // float. Nine digits always round-trip a float, so the loop ends by then; for example,
    // 649.539f stops at 6 digits as "649.539".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(mm));
        if (std::strtof(buf, nullptr) == mm) break;
    }
    return buf;
}

std::string with_given_diameters(const std::string& name, const std::string& bytes,
                                 const slot_diameters& mm) {
    // The reads below must match the stages' reader exactly, since one wrong count shifts every
    // later recorded position.
    walker w(name, bytes);
    std::map<int, std::map<int, std::string>> edits;  // line -> field -> new text

    w.mark();
    const int n_ptype = w.whole("the number of pipe types");
    const int n_diam = w.whole("the number of standard diameters");
    const int flow_given = w.whole("the flow switch");
    const int diam_given = w.whole("the diameter switch");
    // The switch is rewritten to "1" only when it was 0, and only then are the design sections
    // cut.
    if (diam_given == 0) edits[w.last().line][w.last().field] = "1";
    w.skip(8);
    w.mark();
    w.skip(3);
    const int n_case = w.whole("the number of cases");
    w.skip(2);
    // The population sections are present only when the flow switch is not 1; each population row
    // has two fields.
    if (flow_given != 1) {
        w.mark();
        w.skip(2);
        const int n_pop = w.whole("the number of population rows");
        w.mark();
        w.skip(2LL * n_pop);
    }
    w.mark();
    w.skip(1 + n_case);
    // Three blocks of one field per pipe type, present only when there are pipe types.
    if (n_ptype > 0)
        for (int i = 0; i < 3; ++i) {
            w.mark();
            w.skip(n_ptype);
        }
    w.mark();
    // Each standard diameter row has 2 + n_ptype fields; 5 diameters with 3 pipe types make 25
    // fields.
    w.skip(static_cast<long long>(n_diam) * (2 + n_ptype));
    int cut_from = 0, cut_to = 0;  // lines taken out
    if (diam_given == 0) {
        // The cut starts on the line after the last standard diameter field. Whole lines are
        // dropped, so a marker sharing that line is refused.
        cut_from = w.last().line + 1;
        w.mark();
        if (w.last().line < cut_from)
            throw die_error(name + ":" + std::to_string(w.last().line) +
                            ": the diameter ranges start on the line of the standard diameters; "
                            "put their marker on a line of its own");
        w.skip(n_diam);
        w.mark();
        w.skip(n_diam);
        w.mark();
        w.skip(n_case);
        w.mark();
        w.skip(n_case);
        cut_to = w.last().line;
    }
    w.mark();
    // The node table's marker must lie after the cut, or it would be dropped with it.
    if (diam_given == 0 && w.last().line <= cut_to)
        throw die_error(name + ":" + std::to_string(w.last().line) +
                        ": the node table starts on the line of the provisional gradients; put "
                        "its marker on a line of its own");
    // Node rows have 15 fields with pipe types, 12 without. A row starting with "E" ends the
    // table, and its remaining width - 1 fields are still read.
    const int width = n_ptype > 0 ? 15 : 12;
    for (size_t row = 1;; ++row) {
        if (w.text() == "E") {
            w.skip(width - 1);
            break;
        }
        w.skip(3);
        // Fields 5 to 7 of a row are the three diameter slots, and 1 + 3 + 3 + (width - 7) fields
        // make the full row. Rows count from 1 to match mm, rows past mm's size keep their text,
        // and so does a slot of 0 or below.
        for (size_t k = 0; k < 3; ++k) {
            w.text();
            if (row < mm.size() && mm[row][k] > 0)
                edits[w.last().line][w.last().field] = diameter_text(mm[row][k]);
        }
        w.skip(width - 7);
    }

    // The file again, line by line, with the edits.
    std::string out;
    size_t start = 0;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(bytes).starts_with(bom)) {
        out += bom;
        start = bom.size();
    }
    // Copying by line stops at the first 0x1A, and everything from it on is appended unchanged at
    // the end.
    size_t stop = bytes.find('\x1A');
    if (stop == std::string::npos) stop = bytes.size();
    int line = 0;
    while (start < stop) {
        ++line;
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos || nl >= stop) nl = stop;
        size_t len = nl - start;
        // A CR before the LF stays out of the edited text and goes back in with the line end, so
        // CRLF and LF lines both keep their endings.
        if (len > 0 && bytes[start + len - 1] == '\r') --len;
        const size_t next = nl < stop ? nl + 1 : stop;
        // cut_from stays 0 unless a cut was recorded, so no line is dropped otherwise.
        if (line >= cut_from && line <= cut_to && cut_from > 0) {
            start = next;
            continue;
        }
        std::string text = bytes.substr(start, len);
        auto e = edits.find(line);
        if (e != edits.end())
            for (auto f = e->second.rbegin(); f != e->second.rend(); ++f) {
                const auto [b, end] = field_bytes(text, f->first);
                text.replace(b, end - b, f->second);
            }
        out += text;
        out.append(bytes, start + len, next - start - len);
        start = next;
    }
    out.append(bytes, stop, std::string::npos);
    return out;
}

}  // namespace kanmo
