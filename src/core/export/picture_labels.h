// Text and label placing for the network picture: XML-safe text, the width
// a text takes, and a scene that picks for each label the place, out of a
// few, that covers the fewest nodes, lines and labels already there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kanmo {

struct vec {
    double x = 0;
    double y = 0;
};
inline vec operator+(vec a, vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline vec operator-(vec a, vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline vec operator*(vec a, double k) {
    return {a.x * k, a.y * k};
}
double norm(vec a);

// A label's box: centre, unit direction of its text, half width and half
// height.
struct label_box {
    vec c;
    vec u{1, 0};
    double hw = 0;
    double hh = 0;
};

struct page_area {
    double x0, y0, x1, y1;
};

class label_scene {
public:
    explicit label_scene(page_area area) : area_(area) {}

    void add_disc(vec c, double r) { discs_.push_back({c, r}); }
    void add_segment(vec a, vec b, double half_width) { segs_.push_back({a, b, half_width}); }

    // The first of the tries that covers least (a box outside the area
    // counts most), taken into the scene as an obstacle for later labels.
    // `skip_segment` names a segment not to count (-1: none).
    label_box place(const std::vector<label_box>& tries, int skip_segment);

private:
    struct disc {
        vec c;
        double r;
    };
    struct segment {
        vec a, b;
        double t;
    };
    double cost(const label_box& b, int skip_segment) const;

    page_area area_;
    std::vector<disc> discs_;
    std::vector<segment> segs_;
    std::vector<label_box> boxes_;
};

// The text for an SVG element or attribute: &, <, >, " and ' escaped,
// control characters and bytes that are not UTF-8 replaced by U+FFFD.
std::string xml_text(std::string_view s);

// The width a text takes at a font size, roughly: a half-width character
// about 0.55 of the size, a full-width one the size.
double text_width(std::string_view s, double font);

}  // namespace kanmo
