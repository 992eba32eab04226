// The form in which kanmo-cli hands a printed report to kanmo-pdf: a file of
// records, one per report line ("L", the byte count of the UTF-8 text, a line
// end, the text, a line end) or page break ("P" and a line end).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kanmo::pdf_pages {

inline bool put_line(std::FILE* f, std::string_view text) {
    return std::fprintf(f, "L%zu\n", text.size()) > 0 &&
           std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fputc('\n', f) != EOF;
}

inline bool put_page(std::FILE* f) {
    return std::fputs("P\n", f) != EOF;
}

enum class record { line, page, end, bad };

// Reads the next record; the text of a line goes to text.
inline record get(std::FILE* f, std::string& text) {
    const int c = std::fgetc(f);
    if (c == EOF) return record::end;
    if (c == 'P') return std::fgetc(f) == '\n' ? record::page : record::bad;
    if (c != 'L') return record::bad;
    size_t n = 0;
    if (std::fscanf(f, "%zu", &n) != 1 || std::fgetc(f) != '\n' || n > (1u << 20))
        return record::bad;
    text.resize(n);
    if (std::fread(text.data(), 1, n, f) != n || std::fgetc(f) != '\n') return record::bad;
    return record::line;
}

}  // namespace kanmo::pdf_pages
