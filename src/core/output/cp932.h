// Conversion between the program's UTF-8 texts and the Japanese Windows code
// page (CP932) of the data file and the report file.  The table is the one of
// glibc's iconv converter "CP932" (not "SHIFT_JIS": the Windows code page maps
// the wave dash, the full-width minus, circled digits and the backslash
// differently), carried by the program itself in cp932_table.inc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kanmo {

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> cp932_to_utf8(std::string_view bytes);

// UTF-8 to CP932 bytes; nullopt when the text is not valid UTF-8 or a
// character has no CP932 form.  Some characters without a code of their own
// are written as a close one (U+301C WAVE DASH as 0x8160, read back as
// U+FF5E FULLWIDTH TILDE; U+00A5 YEN SIGN as 0x5C); the tag characters
// U+E0000..U+E007F are written as nothing.
std::optional<std::string> utf8_to_cp932(std::string_view text);

// The same conversion appended to out; false (out then holds part of the
// text) when utf8_to_cp932 gives nullopt.
bool append_cp932(std::string_view text, std::string& out);

// Whether the bytes are valid UTF-8: no overlong forms, no surrogates,
// nothing beyond U+10FFFF, no sequence cut short.
bool is_valid_utf8(std::string_view bytes);

// The first character of the text that has no CP932 form; nullopt when every
// character has one or the text is not valid UTF-8.
std::optional<char32_t> first_non_cp932(std::string_view text);

// A character for a message: "😀" (U+1F600); a control character by its
// number alone: U+0085.
std::string describe_char(char32_t c);

}  // namespace kanmo
