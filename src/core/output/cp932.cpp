#include "output/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kanmo {

namespace {

std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    if (in.empty()) return std::string();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    bool ok = true;
    while (src_left > 0) {
        char* dst = buf.data();
        size_t dst_left = buf.size();
        const size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf.data(), buf.size() - dst_left);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            ok = false;  // EILSEQ or EINVAL: invalid or incomplete sequence
            break;
        }
    }
    if (ok) {
        char* dst = buf.data();
        size_t dst_left = buf.size();
        if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) ok = false;
        out.append(buf.data(), buf.size() - dst_left);
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> cp932_to_utf8(std::string_view bytes) {
    return convert("UTF-8", "CP932", bytes);
}

std::optional<std::string> utf8_to_cp932(std::string_view text) {
    return convert("CP932", "UTF-8", text);
}

}  // namespace kanmo
