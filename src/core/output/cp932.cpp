/*
 * Converts between UTF-8 and CP932 using the tables included from cp932_table.inc. Decoding looks
 * each byte up either as a single-byte character or as a lead byte, whose row is then indexed by
 * the trail byte. Encoding uses a character-to-code vector built once from those same tables plus
 * k_encode_extra; characters above U+FFFF are found by scanning k_encode_extra. next_utf8 reads
 * the UTF-8 side for the encoder and for both checks. Every conversion stops and fails as a whole
 * at the first bad byte or unmappable character.
 */
#include "output/cp932.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kanmo {

namespace {

#include "output/cp932_table.inc"

// none: the character has no code; nothing: the character is written as zero bytes; code: *code
// holds the bytes.
enum class form { none, nothing, code };

// Character -> code for the characters below U+10000, indexed directly (the
// decoding table holds no others); 0xFFFF where CP932 has no code.  Made
// once from the decoding table in ascending code order, so that of several
// codes for one character the highest is its form, then the exceptions.
const std::vector<uint16_t>& encode_bmp() {
    static const std::vector<uint16_t> bmp = [] {
        std::vector<uint16_t> v(0x10000, 0xFFFF);
        for (unsigned b = 0; b < 256; ++b)
            if (k_single[b] != 0xFFFF) v[k_single[b]] = static_cast<uint16_t>(b);
        for (unsigned lead = 0; lead < 256; ++lead) {
            if (k_lead_row[lead] < 0) continue;
            for (unsigned trail = k_trail_first; trail <= k_trail_last; ++trail) {
                const uint16_t ch = k_double[k_lead_row[lead]][trail - k_trail_first];
                // A zero cell in k_double marks a pair with no character, so it is skipped; U+0000
                // comes only from the single-byte table.
                if (ch != 0) v[ch] = static_cast<uint16_t>(lead << 8 | trail);
            }
        }
        // The extras go in last so they override any table entry; those at U+10000 or above are
        // left to encode's linear scan.
        for (const encode_extra& x : k_encode_extra)
            if (x.ch < 0x10000) v[x.ch] = x.code;
        return v;
    }();
    return bmp;
}

form encode(char32_t c, uint16_t* code) {
    // The dropped range is tested first, so its characters give nothing rather than none.
    if (c >= k_dropped_first && c <= k_dropped_last) return form::nothing;
    if (c < 0x10000) {
        const uint16_t v = encode_bmp()[c];
        if (v == 0xFFFF) return form::none;
        *code = v;
        return form::code;
    }
    for (const encode_extra& x : k_encode_extra)
        if (x.ch == c) {
            *code = x.code;
            return form::code;
        }
    return form::none;
}

// Expects c at most U+10FFFF; for example U+3042 gives E3 81 82.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The character starting at text[i]: its length in bytes, 0 when the bytes
// there are not valid UTF-8.
size_t next_utf8(std::string_view text, size_t i, char32_t* c) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        *c = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    char32_t v;
    // C0 and C1 are rejected because they could only start overlong forms, and F5 and above
    // because they would pass U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, v = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, v = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, v = b0 & 0x07;
    } else {
        return 0;
    }
    // The remaining length is checked before any continuation byte is read, so a cut sequence
    // never reads past the view.
    if (text.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b & 0x3F);
    }
    // Catches overlong three- and four-byte forms: E0 80 AF builds 0x2F, below the minimum of
    // 0x800.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *c = v;
    return len;
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes) {
    std::string out;
    // A guess at the size: each CP932 character becomes at most three UTF-8 bytes, since the table
    // holds only 16-bit characters.
    out.reserve(bytes.size() * 3 / 2);
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (k_single[b] != 0xFFFF) {
            append_utf8(out, k_single[b]);
            ++i;
            continue;
        }
        // A byte that is neither single nor lead fails the text, and so does a lead byte at the
        // very end.
        if (k_lead_row[b] < 0 || i + 1 == bytes.size()) return std::nullopt;
        const unsigned trail = static_cast<unsigned char>(bytes[i + 1]);
        if (trail < k_trail_first || trail > k_trail_last) return std::nullopt;
        const uint16_t c = k_double[k_lead_row[b]][trail - k_trail_first];
        if (c == 0) return std::nullopt;
        append_utf8(out, c);
        i += 2;
    }
    return out;
}

bool append_cp932(std::string_view text, std::string& out) {
    // The code page keeps every character below U+0080 as its own byte (the
    // table says so; checked once): runs of them are copied as they stand.
    static const bool ascii_same = [] {
        for (uint16_t c = 0; c < 0x80; ++c)
            if (encode_bmp()[c] != c) return false;
        return true;
    }();
    for (size_t i = 0; i < text.size();) {
        // The fast path is used only when the table maps every byte below 0x80 to itself.
        if (ascii_same && static_cast<unsigned char>(text[i]) < 0x80) {
            // Eight bytes at a time while none has its high bit set.
            size_t j = i + 1;
            // j starts at i + 1 because text[i] is already known to be below 0x80; a word with any
            // high bit set stops the loop, and the while below finishes byte by byte.
            for (uint64_t w; j + 8 <= text.size(); j += 8) {
                std::memcpy(&w, text.data() + j, 8);
                if (w & 0x8080808080808080ULL) break;
            }
            while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80) ++j;
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        char32_t c;
        const size_t len = next_utf8(text, i, &c);
        if (len == 0) return false;
        i += len;
        uint16_t code;
        switch (encode(c, &code)) {
            case form::none:
                return false;
            case form::nothing:
                break;
            case form::code:
                // Two-byte codes are written lead byte first: 0x8160 gives 81 60.
                if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
                out.push_back(static_cast<char>(code & 0xFF));
                break;
        }
    }
    return true;
}

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // On failure the partly filled out is dropped, so the caller gets nullopt and no bytes.
    if (!append_cp932(text, out)) return std::nullopt;
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    char32_t c;
    for (size_t i = 0; i < bytes.size();) {
        const size_t len = next_utf8(bytes, i, &c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::optional<char32_t> first_non_cp932(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t len = next_utf8(text, i, &c);
        if (len == 0) return std::nullopt;
        i += len;
        uint16_t code;
        // A character of the dropped range counts as having a form.
        if (encode(c, &code) == form::none) return c;
    }
    return std::nullopt;
}

std::string describe_char(char32_t c) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
    // C0 controls, DEL and C1 controls get their number alone; %04X pads to four digits but keeps
    // a fifth, as in U+1F600.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return number;
    std::string s = "\"";
    append_utf8(s, c);
    return s + "\" (" + number + ")";
}

}  // namespace kanmo
