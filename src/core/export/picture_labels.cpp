// Label placing and text for the network picture.
#include "export/picture_labels.h"

#include <algorithm>
#include <cmath>

#include "output/fmt.h"

namespace kanmo {

namespace {

double dot(vec a, vec b) {
    return a.x * b.x + a.y * b.y;
}

// The point p in the box's own frame (along and across its text).
vec local(const label_box& b, vec p) {
    const vec d = p - b.c;
    return {dot(d, b.u), dot(d, vec{-b.u.y, b.u.x})};
}

// Each axis distance is clamped at zero inside the box, and the test is strict, so a disc that
// only touches counts as clear: with hh 5 and a mark of radius 3 centred 8 across, dy is 3 and 9 <
// 9 is false.
bool hits_disc(const label_box& b, vec c, double r) {
    const vec q = local(b, c);
    const double dx = std::max(std::fabs(q.x) - b.hw, 0.0);
    const double dy = std::max(std::fabs(q.y) - b.hh, 0.0);
    return dx * dx + dy * dy < r * r;
}

// Whether the segment a-b, widened by t, crosses the box (clipping the
// segment against the widened box in the box's frame).
bool hits_segment(const label_box& b, vec a0, vec b0, double t) {
    const vec p = local(b, a0), q = local(b, b0);
    const double hw = b.hw + t, hh = b.hh + t;
    // lo and hi bound the part of the segment, as a fraction 0 to 1 of its length, that still lies
    // inside the widened box.
    double lo = 0, hi = 1;
    const double d[2] = {q.x - p.x, q.y - p.y};
    const double s[2] = {p.x, p.y};
    const double lim[2] = {hw, hh};
    for (int k = 0; k < 2; ++k) {
        // A segment changing by under 1e-12 on this axis is kept only if its start lies within the
        // limit, and one on the limit counts as crossing.
        if (std::fabs(d[k]) < 1e-12) {
            if (std::fabs(s[k]) > lim[k]) return false;
            continue;
        }
        double t1 = (-lim[k] - s[k]) / d[k], t2 = (lim[k] - s[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        // lo equal to hi is a touch, which still counts as crossing.
        if (lo > hi) return false;
    }
    return true;
}

// Separating axes of two boxes.
bool boxes_meet(const label_box& a, const label_box& b) {
    // The candidate separating axes are each box's along and across directions.
    const vec axes[4] = {a.u, {-a.u.y, a.u.x}, b.u, {-b.u.y, b.u.x}};
    const vec d = b.c - a.c;
    for (const vec& ax : axes) {
        auto reach = [&](const label_box& x) {
            return x.hw * std::fabs(dot(x.u, ax)) + x.hh * std::fabs(dot(vec{-x.u.y, x.u.x}, ax));
        };
        // The comparison is >=, so boxes whose projections only touch are apart.
        if (std::fabs(dot(d, ax)) >= reach(a) + reach(b)) return false;
    }
    return true;
}

}  // namespace

double norm(vec a) {
    return std::hypot(a.x, a.y);
}

// Each corner off the area costs 4, each disc hit 3, and each segment or placed label met 2. Two
// corners off (8) weigh more than two nodes (6) and less than three (9). skip_segment leaves one
// segment out of the count.
double label_scene::cost(const label_box& b, int skip_segment) const {
    double c = 0;
    const vec v{-b.u.y, b.u.x};
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            const vec corner = b.c + b.u * (sx * b.hw) + v * (sy * b.hh);
            // A corner lying exactly on the area's edge is on it.
            if (corner.x < area_.x0 || corner.x > area_.x1 || corner.y < area_.y0 ||
                corner.y > area_.y1)
                c += 4;
        }
    for (const disc& d : discs_)
        if (hits_disc(b, d.c, d.r)) c += 3;
    for (size_t k = 0; k < segs_.size(); ++k)
        if (static_cast<int>(k) != skip_segment &&
            hits_segment(b, segs_[k].a, segs_[k].b, segs_[k].t))
            c += 2;
    for (const label_box& o : boxes_)
        if (boxes_meet(b, o)) c += 2;
    return c;
}

// A later try wins only at a strictly lower cost, so ties keep the earlier one, and a cost of 0
// ends the search. The box taken joins boxes_, so every later label avoids it. An empty tries list
// makes at() throw std::out_of_range.
label_box label_scene::place(const std::vector<label_box>& tries, int skip_segment) {
    size_t best = 0;
    double best_cost = 0;
    for (size_t k = 0; k < tries.size(); ++k) {
        const double c = cost(tries[k], skip_segment);
        if (k == 0 || c < best_cost) {
            best = k;
            best_cost = c;
        }
        if (c == 0) break;
    }
    boxes_.push_back(tries.at(best));
    return tries[best];
}

std::string xml_text(std::string_view s) {
    std::string out;
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&apos;";
                    break;
                default:
                    // Tab, every other byte below 0x20, and 0x7F become U+FFFD.
                    out += (c < 0x20 || c == 0x7F) ? bad : std::string(1, static_cast<char>(c));
            }
            ++i;
            continue;
        }
        // A well-formed sequence of 2 to 4 bytes, no overlong form, no
        // surrogate, nothing beyond U+10FFFF; anything else is one bad byte.
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Leads above F4 and below C2, including the continuation bytes, get length 0 and are
        // replaced.
        if (c > 0xF4) len = 0;
        char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            // If a byte is not 10xxxxxx, only the lead is replaced and the scan resumes at the
            // next byte: E3 41 42 gives U+FFFD, then "AB".
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // E0 9F BF decodes to 0x7FF, below 0x800, so its lead is replaced and so are 9F and BF in
        // turn: three replacements.
        if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || cp == 0xFFFE || cp == 0xFFFF))
            ok = false;
        if (!ok) {
            out += bad;
            ++i;
            continue;
        }
        out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

// The width is 0.55 of the font size per display column, so 10 columns at font 9 give 49.5.
double text_width(std::string_view s, double font) {
    return 0.55 * font * static_cast<double>(display_width(s));
}

}  // namespace kanmo
