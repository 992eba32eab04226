// Conversion between the program's UTF-8 texts and the Japanese Windows code
// page (CP932) of the data file and the report file.  glibc's "CP932" table is
// used rather than "SHIFT_JIS": the Windows code page maps the wave dash,
// the full-width minus, circled digits and the backslash differently.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kanmo {

// CP932 bytes to UTF-8; nullopt when the bytes are not valid CP932.
std::optional<std::string> cp932_to_utf8(std::string_view bytes);

// UTF-8 to CP932 bytes; nullopt when a character has no CP932 form.
std::optional<std::string> utf8_to_cp932(std::string_view text);

}  // namespace kanmo
