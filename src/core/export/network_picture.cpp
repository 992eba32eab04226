// The network picture as an SVG page (see network_picture.h for what it
// shows).  The page is A4 landscape, 297 x 210 mm, drawn in units of a
// quarter millimetre: the network fills the left part, the legend and the
// title block stand in a column on the right.  Labels are put where they
// cover the fewest nodes, lines and other labels.
#include "export/network_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "export/decimal_text.h"
#include "export/picture_labels.h"
#include "export/picture_layout.h"
#include "output/fmt.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

// Radius in page units, four to the millimetre. The same value sizes each node's circle, its
// obstacle disc (plus 2), its static-pressure ring (plus 3.5) and the gap for its name label.
constexpr double k_node_r = 6.5;        // node circle radius
// Upper limits only: the font sizes actually used are derived from the median drawn pipe length in
// network_picture_svg and clamped to these.
constexpr double k_node_font_max = 11;  // node names
constexpr double k_pipe_font_max = 9;   // pipe labels
// Static pressure limit in metres. It is compared with the value rounded as the node table prints
// it, not with the raw float.
constexpr double k_static_limit = 74.0;

// Fill colours indexed by head_band's result 0 to 5. They must keep the same order as k_band_text,
// which the legend pairs with them swatch by swatch.
const char* const k_band_fill[6] = {"#d7191c", "#fdae61", "#ffffbf",
                                    "#a6d96a", "#1a9641", "#2c7bb6"};
// Legend texts for the six bands, in head_band's order, with the same thresholds of 15, 20, 30, 40
// and 50 m.
const char* const k_band_text[6] = {"15 m 未満",           "15 m 以上 20 m 未満",
                                    "20 m 以上 30 m 未満", "30 m 以上 40 m 未満",
                                    "40 m 以上 50 m 未満", "50 m 以上"};

// A number in the page's units: one decimal, the same in every locale.
std::string n1(double v) {
    // The rounded value is tested against zero so that a negative zero prints as 0.0. For example,
    // -0.04 rounds to -0.0, which compares equal to 0 and is replaced by +0.0.
    const double r = std::round(v * 10) / 10;
    return decimal_1(r == 0 ? 0.0 : r);
}

// Formats a point as "x,y", the form used in path data such as "M12.0,34.5".
std::string pt(vec p) {
    return n1(p.x) + "," + n1(p.y);
}

// A value as the report tables print it, without the field's blanks.
std::string trimmed(std::string s) {
    // Drops leading blanks only. The fixed-width fields are right-aligned, so "   12.5" becomes
    // "12.5", and an all-blank field becomes an empty string.
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a);
}

std::string diam_text(float diam_m) {
    // Converts metres to millimetres in double, then hands a float to the report pattern. For
    // example, 0.15 m gives 150, printed "150".
    return trimmed(fmt_right("##,##0", static_cast<float>(static_cast<double>(diam_m) * 1000)));
}

std::string flow_text(double flow_m3s) {
    // Gives the magnitude only, in L/s. Direction is carried by the arrow and data-dir. For
    // example, -0.0123 m3/s becomes 12.3 L/s.
    return trimmed(fmt_right("####0.##0", std::fabs(flow_m3s) * 1000));
}

// Line width for a diameter: 1 unit plus one per 50 mm, at most 14.
double pipe_width(float diam_m) {
    // For example, 150 mm gives 1 + 3 = 4 units, and 700 mm would give 15, so it is capped at 14.
    return std::min(1.0 + static_cast<double>(diam_m) * 1000 / 50, 14.0);
}

// The value as the node table prints it (three decimals), for the bands.
double printed(float v, const char* pattern) {
    // The value goes through the table's own text so that bands and the static ring agree with the
    // printed table. For example, an effective head of 14.9996 prints as 15.000 and lands in band
    // 1, not band 0.
    double out = 0;
    const std::string s = trimmed(fmt_right(pattern, v));
    parse_decimal(s, out);
    return out;
}

// Moves the baseline 0.35 font sizes below `at` so the text is centred on `at` vertically. At font
// 10 that is 3.5 units down.
std::string text_el(vec at, double font, const std::string& text, const std::string& extra = "") {
    return "<text x=\"" + n1(at.x) + "\" y=\"" + n1(at.y + 0.35 * font) + "\"" + extra + ">" +
           xml_text(text) + "</text>";
}

// An axis-aligned label box around `c` for a text in one or more lines.
label_box flat_box(vec c, double w, double h) {
    // The box is centred on c, its axis lies along the page's x, and it is given by half its width
    // and half its height.
    return {c, {1, 0}, w / 2, h / 2};
}

// Places a flat label of w x h next to a symbol of radius r at p, on the
// side that covers the least.
label_box place_beside(label_scene& scene, vec p, double r, double w, double h) {
    // The label's near edge sits r + 3 from the symbol's centre. Diagonal spots move 0.72 of that
    // along each axis. For r = 6.5, g is 9.5 and d is 6.84.
    const double g = r + 3;
    const double d = 0.72 * g;
    // Eight candidate centres: upper right, right, lower right, above, below, upper left, left and
    // lower left. Each is pushed out by half the label's size so that only its edge comes near the
    // symbol.
    const vec spots[8] = {{p.x + d + w / 2, p.y - d - h / 2},
                          {p.x + g + w / 2, p.y},
                          {p.x + d + w / 2, p.y + d + h / 2},
                          {p.x, p.y - g - h / 2},
                          {p.x, p.y + g + h / 2},
                          {p.x - d - w / 2, p.y - d - h / 2},
                          {p.x - g - w / 2, p.y},
                          {p.x - d - w / 2, p.y + d + h / 2}};
    std::vector<label_box> tries;
    for (const vec& s : spots) tries.push_back(flat_box(s, w, h));
    return scene.place(tries, -1);
}

// This is the network's area in page units. Its right edge at 900 stays left of the divider at 916
// and the legend column that starts at 924 to 930.
struct page_frame {
    double x0 = 40, y0 = 40, x1 = 900, y1 = 800;  // the network's part of the page
};

std::string reservoir_symbol(vec p) {
    // A 28 by 20 box centred on p. The water line starts 3 units above the centre and runs four
    // 7-unit half-waves, which exactly span the box's 28 units.
    return "<rect class=\"tank\" x=\"" + n1(p.x - 14) + "\" y=\"" + n1(p.y - 10) +
           "\" width=\"28\" height=\"20\"/><path class=\"water\" d=\"M" + pt({p.x - 14, p.y - 3}) +
           " q3.5,-3 7,0 t7,0 t7,0 t7,0\"/>";
}

// A booster: a circle with a triangle pointing along the flow; a valve: two
// triangles tip to tip across the pipe.
std::string device_symbol(int kind, vec p, vec dir) {
    // dir is expected to have unit length. The callers pass either a normalised pipe direction or
    // {1, 0}. n is dir turned a quarter turn.
    const vec n{-dir.y, dir.x};
    if (kind > 0) {
        // The triangle's tip is 5 units ahead of the centre and its base is 3.5 behind. The base
        // is 9 wide, so it fits inside the circle of radius 8.
        const vec a = p + dir * 5.0, b = p - dir * 3.5 + n * 4.5, c = p - dir * 3.5 - n * 4.5;
        return "<circle class=\"pump\" cx=\"" + n1(p.x) + "\" cy=\"" + n1(p.y) +
               "\" r=\"8\"/><path class=\"pump-mark\" d=\"M" + pt(a) + " L" + pt(b) + " L" + pt(c) +
               " Z\"/>";
    }
    // The path runs a, b, c, d and closes. Its two diagonals cross at p, which gives a bow tie
    // whose tips meet on the pipe, 16 units long and 12 across.
    const vec a = p - dir * 8.0 + n * 6.0, b = p - dir * 8.0 - n * 6.0;
    const vec c = p + dir * 8.0 + n * 6.0, d = p + dir * 8.0 - n * 6.0;
    return "<path class=\"valve\" d=\"M" + pt(a) + " L" + pt(b) + " L" + pt(c) + " L" + pt(d) +
           " Z\"/>";
}

// The band under a pipe whose diameter the search changed; drawn with its
// own colours so that pictures without such pipes keep their style sheet.
std::string changed_band(vec a, vec b, double pipe_w) {
    // The band is 7 units wider than the pipe's own line. Callers emit it before the line, so the
    // band lies underneath.
    return "<line class=\"pipe-changed\" x1=\"" + n1(a.x) + "\" y1=\"" + n1(a.y) + "\" x2=\"" +
           n1(b.x) + "\" y2=\"" + n1(b.y) + "\" stroke=\"#e91e63\" stroke-opacity=\"0.4\" " +
           "stroke-linecap=\"round\" stroke-width=\"" + n1(pipe_w + 7) + "\"/>";
}

// Writes the legend as one column at x = 930. y advances after every item, so each block starts
// below the previous one whatever the number of diameter lines.
void legend(std::string& o, const picture_model& m) {
    double y = 52;
    const double x = 930;
    auto heading = [&](const std::string& t) {
        o += text_el({x, y}, 11, t, " class=\"legend-head\"") + "\n";
        y += 20;
    };
    o += "<g id=\"kanmo-legend\">\n";
    heading("有効水頭（動水頭 − 地盤高）");
    // One swatch per band, filled exactly as a node in that band is filled.
    for (int b = 0; b < 6; ++b) {
        o += "<circle class=\"node-mark\" cx=\"" + n1(x + 8) + "\" cy=\"" + n1(y) + "\" r=\"" +
             n1(k_node_r) + "\" fill=\"" + k_band_fill[b] + "\"/>";
        o += text_el({x + 22, y}, 10, k_band_text[b], " class=\"legend-text\"") + "\n";
        y += 18;
    }
    // The fill and dashing come from the no-row class in the style sheet. It is the same mark a
    // node without a table row gets.
    o += "<circle class=\"node-mark no-row\" cx=\"" + n1(x + 8) + "\" cy=\"" + n1(y) + "\" r=\"" +
         n1(k_node_r) + "\"/>" +
         text_el({x + 22, y}, 10, "節点データ表に値のない節点", " class=\"legend-text\"") + "\n";
    y += 18;
    // The sample shows a white node with the ring at radius k_node_r + 3.5 = 10, matching the ring
    // on ordinary nodes.
    o += "<circle class=\"node-mark\" cx=\"" + n1(x + 8) + "\" cy=\"" + n1(y) + "\" r=\"" +
         n1(k_node_r) + "\" fill=\"#ffffff\"/><circle class=\"static-high\" cx=\"" + n1(x + 8) +
         "\" cy=\"" + n1(y) + "\" r=\"" + n1(k_node_r + 3.5) + "\"/>" +
         text_el({x + 22, y}, 10, "静水圧 74 m 超", " class=\"legend-text\"") + "\n";
    y += 30;

    heading("管路");
    o += "<line class=\"pipe-line\" x1=\"" + n1(x) + "\" y1=\"" + n1(y) + "\" x2=\"" + n1(x + 60) +
         "\" y2=\"" + n1(y) + "\" stroke-width=\"4\"/><path class=\"arrow\" d=\"M" +
         pt({x + 36, y}) + " L" + pt({x + 24, y - 5}) + " L" + pt({x + 24, y + 5}) + " Z\"/>";
    o += text_el({x + 68, y}, 10, "流れの向き", " class=\"legend-text\"") + "\n";
    y += 18;
    o += text_el({x, y}, 9, "φ口径 (mm)  流量 (L/s)", " class=\"legend-text\"") + "\n";
    y += 20;
    // Line widths of the diameters on the picture (at most six).
    std::vector<float> diams;
    // Only walked pipes carry a set diameter, so unwalked ones are left out of the sample.
    for (const picture_pipe& p : m.pipes)
        if (p.walked) diams.push_back(p.diam);
    std::sort(diams.begin(), diams.end());
    diams.erase(std::unique(diams.begin(), diams.end()), diams.end());
    std::vector<float> shown;
    // Samples up to six distinct diameters at evenly spaced ranks, always including the smallest
    // and largest. For example, with 10 distinct diameters the indices are k*9/5 = 0, 1, 3, 5, 7
    // and 9. A single diameter uses index 0 to avoid dividing by zero. With none, no sample line
    // is written.
    const size_t want = std::min<size_t>(diams.size(), 6);
    for (size_t k = 0; k < want; ++k)
        shown.push_back(diams[want == 1 ? 0 : k * (diams.size() - 1) / (want - 1)]);
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    for (float d : shown) {
        o += "<line class=\"pipe-line\" x1=\"" + n1(x) + "\" y1=\"" + n1(y) + "\" x2=\"" +
             n1(x + 60) + "\" y2=\"" + n1(y) + "\" stroke-width=\"" + n1(pipe_width(d)) + "\"/>";
        o += text_el({x + 68, y}, 10, "φ" + diam_text(d) + " mm", " class=\"legend-text\"") + "\n";
        y += 17;
    }
    // The dashed line's look comes wholly from the unwalked class. It gets no stroke-width, just
    // like an unwalked pipe in the drawing.
    o += "<line class=\"pipe-line unwalked\" x1=\"" + n1(x) + "\" y1=\"" + n1(y) + "\" x2=\"" +
         n1(x + 60) + "\" y2=\"" + n1(y) + "\"/>" +
         text_el({x + 68, y}, 10, "管網にない区間", " class=\"legend-text\"") + "\n";
    // This line is added only when some pipe is marked changed, so the legend's length depends on
    // the model.
    if (std::any_of(m.pipes.begin(), m.pipes.end(),
                    [](const picture_pipe& p) { return p.changed; })) {
        y += 17;
        o += changed_band({x, y}, {x + 60, y}, 4) + "<line class=\"pipe-line\" x1=\"" + n1(x) +
             "\" y1=\"" + n1(y) + "\" x2=\"" + n1(x + 60) + "\" y2=\"" + n1(y) +
             "\" stroke-width=\"4\"/>" +
             text_el({x + 68, y}, 10, "最適化で口径を変えた管", " class=\"legend-text\"") + "\n";
    }
    y += 30;

    heading("記号");
    // The symbols are drawn with the same functions as the drawing itself, so the legend keeps
    // matching it.
    o += reservoir_symbol({x + 14, y + 2}) +
         text_el({x + 36, y + 2}, 10, "配水池（HWL / LWL）", " class=\"legend-text\"") + "\n";
    y += 28;
    o += device_symbol(1, {x + 14, y}, {1, 0}) +
         text_el({x + 36, y}, 10, "ブースターポンプ（増圧 m）", " class=\"legend-text\"") + "\n";
    y += 24;
    o += "<line class=\"pipe-line\" x1=\"" + n1(x) + "\" y1=\"" + n1(y) + "\" x2=\"" + n1(x + 28) +
         "\" y2=\"" + n1(y) + "\" stroke-width=\"3\"/>" + device_symbol(-1, {x + 14, y}, {1, 0}) +
         text_el({x + 36, y}, 10, "減圧弁（減圧 m）", " class=\"legend-text\"") + "\n";
    y += 24;
    o += "<circle class=\"loop-mark\" cx=\"" + n1(x + 14) + "\" cy=\"" + n1(y) + "\" r=\"9\"/>" +
         text_el({x + 14, y}, 10, "1", " class=\"loop-no\"") +
         text_el({x + 36, y}, 10, "管網番号（閉じた管網）", " class=\"legend-text\"") + "\n";
    o += "</g>\n";
}

void title_block(std::string& o, const picture_model& m) {
    // The bottom-right block is 240 by 164 units and fits inside the sheet frame, which ends at
    // 1168 and 820.
    const double x0 = 924, x1 = 1164, y0 = 652, y1 = 816;
    o += "<g id=\"kanmo-title-block\">\n<rect class=\"frame\" x=\"" + n1(x0) + "\" y=\"" + n1(y0) +
         "\" width=\"" + n1(x1 - x0) + "\" height=\"" + n1(y1 - y0) + "\"/>\n";
    o += text_el({x0 + 10, y0 + 18}, 18, "管網図", " class=\"title-main\"") +
         text_el({x1 - 10, y0 + 18}, 9, "kanmo", " class=\"title-note\" text-anchor=\"end\"") +
         "\n";
    // Each row pairs a key with its value. The load case row joins the case number and name with
    // two spaces.
    const std::string rows[4][2] = {
        {"事業名", m.title},
        {"負荷ケース", std::to_string(m.case_no) + "  " + m.case_name},
        {"データファイル", m.data_file},
        {"計算時間", m.time},
    };
    double y = y0 + 40;
    for (const auto& r : rows) {
        o += "<line class=\"rule\" x1=\"" + n1(x0) + "\" y1=\"" + n1(y - 14) + "\" x2=\"" + n1(x1) +
             "\" y2=\"" + n1(y - 14) + "\"/>";
        o += text_el({x0 + 8, y + 2}, 9, r[0], " class=\"title-key\"");
        // A value too long for its box is squeezed into it.
        const double room = x1 - x0 - 90;
        const double w = text_width(r[1], 11);
        const std::string fit =
            w > room ? " textLength=\"" + n1(room) + "\" lengthAdjust=\"spacingAndGlyphs\"" : "";
        o += text_el({x0 + 82, y + 2}, 11, r[1], " class=\"title-value\"" + fit) + "\n";
        y += 30;
    }
    o += "</g>\n";
}

}  // namespace

// Each threshold belongs to the upper band. For example, exactly 15.0 gives 1, and 50.0 gives 5.
int head_band(double effective_m) {
    if (effective_m < 15) return 0;
    if (effective_m < 20) return 1;
    if (effective_m < 30) return 2;
    if (effective_m < 40) return 3;
    if (effective_m < 50) return 4;
    return 5;
}

picture_svg network_picture_svg(const picture_model& m, const node_coordinates* coords) {
    picture_svg out;
    // places.at is indexed by node row, like m.nodes.
    picture_places places = place_nodes(m, coords);
    // A layout of lengths beyond any measure gives no place: such nodes sit at the origin.
    for (layout_point& p : places.at)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {0, 0};
    out.from_file = places.from_file;
    out.by_layout = places.by_layout;
    // Node rows run from 1 to n because row 0 of m.nodes is unused. Row 1 is drawn as the supply
    // throughout. With no nodes, n is -1 and the loops below do nothing.
    const int n = static_cast<int>(m.nodes.size()) - 1;

    // The map fitted into the network's part of the page, y turned downwards.
    const page_frame f;
    const double pad = 50;
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    // The bounding box is seeded from row 1 instead of from sentinels.
    for (int i = 1; i <= n; ++i) {
        const layout_point& p = places.at[i];
        if (i == 1 || p.x < minx) minx = p.x;
        if (i == 1 || p.x > maxx) maxx = p.x;
        if (i == 1 || p.y < miny) miny = p.y;
        if (i == 1 || p.y > maxy) maxy = p.y;
    }
    const double w = maxx - minx, h = maxy - miny;
    // The room left after padding is 860 - 100 = 760 wide and 760 - 100 = 660 high.
    const double room_w = f.x1 - f.x0 - 2 * pad, room_h = f.y1 - f.y0 - 2 * pad;
    double s = 1;
    // The smaller ratio keeps the aspect. An extent of nearly zero is ignored through 1e300, and
    // when all nodes share one spot the scale stays 1. For example, w = 1000 and h = 500 give s =
    // min(0.76, 1.32) = 0.76.
    if (w > 1e-9 || h > 1e-9)
        s = std::min(w > 1e-9 ? room_w / w : 1e300, h > 1e-9 ? room_h / h : 1e300);
    // Centres the scaled map in the room. For the example above, ox = 90 + (760 - 760)/2 = 90 and
    // oy = 90 + (660 - 380)/2 = 230.
    const double ox = f.x0 + pad + (room_w - w * s) / 2;
    const double oy = f.y0 + pad + (room_h - h * s) / 2;
    std::vector<vec> at(n + 1);
    for (int i = 1; i <= n; ++i)
        at[i] = {ox + (places.at[i].x - minx) * s, oy + (maxy - places.at[i].y) * s};

    // Smaller labels for a dense network: a pipe label about as long as the
    // typical pipe, names no larger than that allows.
    std::vector<double> drawn;
    for (const picture_pipe& p : m.pipes)
        if (p.walked && p.from >= 1 && p.to >= 1) drawn.push_back(norm(at[p.to] - at[p.from]));
    // With no drawn pipe, the huge typical length makes both fonts clamp to their maximum.
    double typical = 1e9;
    if (!drawn.empty()) {
        std::sort(drawn.begin(), drawn.end());
        typical = drawn[drawn.size() / 2];
    }
    // Font sizes are rounded down to half units and clamped. For example, a typical length of 80
    // gives a pipe font of floor(17.8)/2 = 8.5 and a node font of floor(22.9)/2 = 11. A length of
    // 50 gives 5.5 and 7, which are raised to 6 and 8.
    const double k_pipe_font = std::clamp(std::floor(typical / 9.0 * 2) / 2, 6.0, k_pipe_font_max);
    const double k_node_font = std::clamp(std::floor(typical / 7.0 * 2) / 2, 8.0, k_node_font_max);

    // Every symbol and line is added as an obstacle before any label is placed. A label placed
    // earlier than its obstacle could not avoid it.
    label_scene scene({f.x0, f.y0, f.x1, f.y1});
    // The supply gets radius 17, about half the diagonal of its 28 by 20 reservoir box. Other
    // nodes get k_node_r + 2.
    for (int i = 1; i <= n; ++i) scene.add_disc(at[i], i == 1 ? 17 : k_node_r + 2);
    for (const picture_pipe& p : m.pipes)
        if (p.from >= 1 && p.to >= 1)
            scene.add_segment(at[p.from], at[p.to], (p.walked ? pipe_width(p.diam) : 1) / 2 + 1);

    std::string o;
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox is 1188 by 840, which is 297 by 210 mm at four units to the millimetre.
    o += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" height=\"210mm\" "
         "viewBox=\"0 0 1188 840\" class=\"kanmo-picture\" "
         "font-family=\"'IPAGothic','IPAexGothic','Noto Sans CJK "
         "JP','Yu Gothic','Meiryo','MS Gothic',sans-serif\"";
    // These data attributes are for a front end. The column headings let it label the data-row
    // texts of nodes and pipes.
    o += " data-case=\"" + std::to_string(m.case_no) + "\" data-case-name=\"" +
         xml_text(m.case_name) + "\"";
    o += " data-node-columns=\"" + xml_text(node_table_columns) + "\" data-node-units=\"" +
         xml_text(node_table_units) + "\"";
    o += " data-pipe-columns=\"" + xml_text(pipe_table_columns) + "\" data-pipe-units=\"" +
         xml_text(pipe_table_units) + "\">\n";
    o += "<title>" + xml_text("管網図 " + m.title + " " + m.case_name) + "</title>\n";
    // The two label font sizes are written into the sheet from the values computed above.
    // paint-order stroke with a white stroke puts a halo behind label text over lines.
    o += "<style>\n"
         "@page { size: A4 landscape; margin: 0 }\n"
         ".kanmo-picture text { fill: #000000 }\n"
         ".kanmo-picture .sheet { fill: #ffffff; stroke: #000000; stroke-width: 1.2 }\n"
         ".kanmo-picture .frame { fill: none; stroke: #000000; stroke-width: 1 }\n"
         ".kanmo-picture .rule { stroke: #000000; stroke-width: 0.5 }\n"
         ".kanmo-picture .pipe-line { stroke: #607d8b; stroke-linecap: round }\n"
         ".kanmo-picture .pipe-line.unwalked { stroke: #9e9e9e; stroke-width: 1; stroke-dasharray: "
         "6 4 }\n"
         ".kanmo-picture .arrow { fill: #263238 }\n"
         ".kanmo-picture .pipe-label { font-size: " +
         n1(k_pipe_font) +
         "px; paint-order: stroke; stroke: #ffffff; "
         "stroke-width: 2.5px; stroke-linejoin: round }\n"
         ".kanmo-picture .node-mark { stroke: #263238; stroke-width: 1.2 }\n"
         ".kanmo-picture .node-mark.no-row { fill: #ffffff; stroke-dasharray: 2 2 }\n"
         ".kanmo-picture .static-high { fill: none; stroke: #b2182b; stroke-width: 2 }\n"
         ".kanmo-picture .node-label { font-size: " +
         n1(k_node_font) +
         "px; paint-order: stroke; stroke: #ffffff; "
         "stroke-width: 2.5px; stroke-linejoin: round }\n"
         ".kanmo-picture .tank { fill: #ffffff; stroke: #263238; stroke-width: 1.2 }\n"
         ".kanmo-picture .water { fill: none; stroke: #1565c0; stroke-width: 1.5 }\n"
         ".kanmo-picture .pump { fill: #ffffff; stroke: #000000; stroke-width: 1.2 }\n"
         ".kanmo-picture .pump-mark { fill: #000000 }\n"
         ".kanmo-picture .valve { fill: #ffffff; stroke: #000000; stroke-width: 1.2 }\n"
         ".kanmo-picture .device-label { font-size: 9px; font-weight: bold; paint-order: stroke; "
         "stroke: #ffffff; stroke-width: 2.5px }\n"
         ".kanmo-picture .loop-mark { fill: #ffffff; stroke: #455a64; stroke-width: 0.8 }\n"
         ".kanmo-picture .loop-no { font-size: 10px; text-anchor: middle; font-style: italic }\n"
         ".kanmo-picture .legend-head { font-size: 11px; font-weight: bold }\n"
         ".kanmo-picture .legend-text { font-size: 10px }\n"
         ".kanmo-picture .title-main { font-size: 18px; font-weight: bold }\n"
         ".kanmo-picture .title-note, .kanmo-picture .title-key { font-size: 9px }\n"
         ".kanmo-picture .title-value { font-size: 11px }\n"
         "</style>\n";
    // The sheet frame has a 20-unit margin. The vertical rule at 916 separates the network from
    // the legend column.
    o += "<rect class=\"sheet\" x=\"20\" y=\"20\" width=\"1148\" height=\"800\"/>\n";
    o += "<line class=\"rule\" x1=\"916\" y1=\"20\" x2=\"916\" y2=\"820\"/>\n";

    // Loop numbers and devices first: their places are fixed.
    std::string loops_svg;
    // Only closed loops get a number. Rows of 0 (names of no node) and out-of-range rows are
    // dropped. Repeats count once, so a walk that returns to its start does not pull the mean
    // towards that node.
    for (size_t L = 0; L < m.loops.size(); ++L) {
        const picture_loop& loop = m.loops[L];
        if (!loop.closed) continue;
        std::vector<int> rows;
        for (int r : loop.nodes)
            if (r >= 1 && r <= n && std::find(rows.begin(), rows.end(), r) == rows.end())
                rows.push_back(r);
        if (rows.empty()) continue;
        vec c{0, 0};
        for (int r : rows) c = c + at[r];
        c = c * (1.0 / static_cast<double>(rows.size()));
        // The disc of radius 10 keeps labels off the number's circle of radius 9.
        scene.add_disc(c, 10);
        loops_svg += "<g class=\"loop\" data-loop=\"" + xml_text(loop.number) +
                     "\"><circle class=\"loop-mark\" cx=\"" + n1(c.x) + "\" cy=\"" + n1(c.y) +
                     "\" r=\"9\"/>" + text_el(c, 10, loop.number, " class=\"loop-no\"") + "</g>\n";
    }
    // The pointer refers into m.pipes and is used only within this call, while m is alive.
    struct device_place {
        const picture_pipe* pipe;
        vec at, dir;
    };
    std::vector<device_place> devices;
    for (const picture_pipe& p : m.pipes) {
        if (p.device == 0 || p.from < 1 || p.to < 1) continue;
        // The symbol is placed on the way towards device_node. When that is the pipe's from end, a
        // and b are swapped. Any other value counts as the to end.
        const bool into_to = p.device_node != p.from;
        const vec a = into_to ? at[p.from] : at[p.to], b = into_to ? at[p.to] : at[p.from];
        const vec d = b - a;
        const double len = norm(d);
        // The symbol sits 70% of the way from a to b, near the point it leads into. Its disc is
        // added now, before node labels are placed.
        const vec c = a + d * 0.7;
        scene.add_disc(c, 10);
        // A pipe whose two ends lie on one spot of the page has no direction
        // of its own: its symbol is drawn there, lying along the page.
        devices.push_back({&p, c, len > 1e-9 ? d * (1.0 / len) : vec{1, 0}});
    }

    // Nodes and their names.
    std::string nodes_svg;
    for (int i = 1; i <= n; ++i) {
        const picture_node& nd = m.nodes[i];
        const vec p = at[i];
        // The effective head is taken as printed (see printed) so that a node's colour matches its
        // table value.
        const double eff = printed(nd.effective, "####0.##0");
        // A node without a table row never gets the ring, whatever its stored pressure.
        const bool high = nd.has_row && printed(nd.pressure, "#####0.##0") > k_static_limit;
        // data-band is empty for a node without a row. Its circle also gets no fill attribute and
        // takes the no-row style.
        const std::string band = nd.has_row ? std::to_string(head_band(eff)) : "";
        nodes_svg += "<g class=\"node" + std::string(i == 1 ? " supply" : "") +
                     "\" id=\"kanmo-node-" + std::to_string(i) + "\" data-node=\"" +
                     std::to_string(i) + "\" data-name=\"" + xml_text(nd.name) + "\" data-band=\"" +
                     band + "\" data-static-high=\"" + (high ? "1" : "0") + "\" data-row=\"" +
                     xml_text(nd.row) + "\">";
        // The supply's label has three lines: its name, then HWL and LWL formatted like the
        // tables.
        std::vector<std::string> lines{nd.name};
        if (i == 1) {
            nodes_svg += reservoir_symbol(p);
            lines.push_back("HWL " + trimmed(fmt_right("####0.##0", m.hwl)) + " m");
            lines.push_back("LWL " + trimmed(fmt_right("####0.##0", m.lwl)) + " m");
        } else {
            nodes_svg +=
                "<circle class=\"node-mark" + std::string(nd.has_row ? "" : " no-row") +
                "\" cx=\"" + n1(p.x) + "\" cy=\"" + n1(p.y) + "\" r=\"" + n1(k_node_r) + "\"" +
                (nd.has_row ? " fill=\"" + std::string(k_band_fill[head_band(eff)]) + "\"" : "") +
                "/>";
        }
        // The supply's ring has radius 19, enough to clear its 17-unit obstacle disc.
        if (high)
            nodes_svg += "<circle class=\"static-high\" cx=\"" + n1(p.x) + "\" cy=\"" + n1(p.y) +
                         "\" r=\"" + n1(i == 1 ? 19 : k_node_r + 3.5) + "\"/>";
        double lw = 0;
        for (const std::string& t : lines) lw = std::max(lw, text_width(t, k_node_font));
        // Lines are spaced at 1.2 times the font, and the label box is that spacing times the
        // number of lines.
        const double lh = 1.2 * k_node_font * static_cast<double>(lines.size());
        // Node names are placed before any pipe or device label, so they get the first choice of
        // free space.
        const label_box b = place_beside(scene, p, i == 1 ? 16 : k_node_r, lw + 2, lh);
        for (size_t k = 0; k < lines.size(); ++k) {
            // Line k is centred at slot k + 0.5 from the top of the box. For three lines at font
            // 10, lh is 36 and the centres lie at -12, 0 and +12 from the box centre.
            const vec tp{b.c.x,
                         b.c.y - lh / 2 + 1.2 * k_node_font * (static_cast<double>(k) + 0.5)};
            nodes_svg +=
                text_el(tp, k_node_font, lines[k], " class=\"node-label\" text-anchor=\"middle\"");
        }
        nodes_svg += "</g>\n";
    }

    // Sections: line, arrow and label.
    std::string pipes_svg;
    for (const picture_pipe& p : m.pipes) {
        // A section with an end outside the node rows is left out completely, with no group or
        // data.
        if (p.from < 1 || p.to < 1) continue;
        const vec a = at[p.from], b = at[p.to];
        const vec d = b - a;
        const double len = norm(d);
        const double pw = p.walked ? pipe_width(p.diam) : 1;
        const std::string q = p.walked ? flow_text(p.flow) : "";
        // A flow that prints as 0.000 L/s counts as still. For example, 0.0000004 m3/s is 0.0004
        // L/s, so it gets no arrow and data-dir is 0.
        const bool moving = p.walked && q != "0.000";
        pipes_svg += "<g class=\"pipe\" id=\"kanmo-pipe-" + std::to_string(p.sect) +
                     "\" data-section=\"" + std::to_string(p.sect) + "\" data-from=\"" +
                     std::to_string(p.from) + "\" data-to=\"" + std::to_string(p.to) + "\"";
        if (p.walked)
            pipes_svg += " data-diam=\"" + diam_text(p.diam) + "\" data-flow=\"" + q +
                         "\" data-dir=\"" + (moving ? (p.flow > 0 ? "1" : "-1") : "0") + "\"";
        if (p.changed) pipes_svg += " data-changed=\"1\"";
        pipes_svg += " data-row=\"" + xml_text(p.row) + "\">";
        if (p.changed) pipes_svg += changed_band(a, b, pw);
        pipes_svg += "<line class=\"pipe-line" + std::string(p.walked ? "" : " unwalked") +
                     "\" x1=\"" + n1(a.x) + "\" y1=\"" + n1(a.y) + "\" x2=\"" + n1(b.x) +
                     "\" y2=\"" + n1(b.y) + "\"" +
                     (p.walked ? " stroke-width=\"" + n1(pw) + "\"" : "") + "/>";
        // Unwalked and zero-length pipes stop after their line. This also keeps the division by
        // len below from seeing zero.
        if (!p.walked || len < 1e-6) {
            pipes_svg += "</g>\n";
            continue;
        }
        const vec u = d * (1.0 / len);
        const vec nrm{-u.y, u.x};
        // The arrow's half width is 3.5 plus half the line width, so it always stands out past the
        // line. Its length is 8 plus the line width.
        const double ah = 3.5 + pw / 2;
        if (moving) {
            const vec dir = p.flow > 0 ? u : u * -1.0;
            const vec mid = a + d * 0.5;
            const double al = 8 + pw;
            // The arrow is centred on the pipe's midpoint, with the tip half its length ahead in
            // the flow direction.
            const vec tip = mid + dir * (al / 2), base = mid - dir * (al / 2);
            pipes_svg += "<path class=\"arrow\" d=\"M" + pt(tip) + " L" + pt(base + nrm * ah) +
                         " L" + pt(base - nrm * ah) + " Z\"/>";
        }
        // The label along the line, upright, beside it.
        const std::string label = "φ" + diam_text(p.diam) + " " + q + " L/s";
        const double tw = text_width(label, k_pipe_font) + 2, th = k_pipe_font * 1.15;
        // The direction is reversed when it points left, or straight down the page, so the text
        // reads left to right or bottom to top. The angle then lies in [-90, 90).
        const vec ru = u.x < -1e-9 || (std::fabs(u.x) <= 1e-9 && u.y > 0) ? u * -1.0 : u;
        const vec rn{-ru.y, ru.x};
        std::vector<label_box> tries;
        // There are ten candidates: the middle first, then 32/68% and 20/80% along the pipe, each
        // on both sides. They are offset by the arrow's half width plus 1.5 plus half the text
        // height, so they clear the arrow.
        for (double t : {0.5, 0.32, 0.68, 0.2, 0.8})
            for (double side : {-1.0, 1.0})
                tries.push_back(
                    {a + d * t + rn * (side * (ah + 1.5 + th / 2)), ru, tw / 2, th / 2});
        const label_box lb = scene.place(tries, -1);
        // SVG's rotate takes degrees.
        const double angle = std::atan2(ru.y, ru.x) * 180.0 / 3.14159265358979323846;
        // Translating to the box centre and then rotating turns the text about its own centre. The
        // y of 0.35 font sizes centres it vertically, as text_el does.
        pipes_svg += "<text class=\"pipe-label\" text-anchor=\"middle\" transform=\"translate(" +
                     n1(lb.c.x) + " " + n1(lb.c.y) + ") rotate(" + n1(angle) + ")\" y=\"" +
                     n1(0.35 * k_pipe_font) + "\">" + xml_text(label) + "</text></g>\n";
    }

    std::string devices_svg;
    for (const device_place& dp : devices) {
        const picture_pipe& p = *dp.pipe;
        // Positive head changes get an explicit plus sign. Zero and negative values are shown as
        // num_text gives them. data-dh keeps the unsigned text.
        std::string dh = num_text(p.device_dh);
        if (p.device_dh > 0) dh = "+" + dh;
        const std::string label = (p.device > 0 ? "ポンプ " : "減圧弁 ") + dh + " m";
        const double tw = text_width(label, 9) + 2;
        // Device labels are placed after all node and pipe labels, so they take whatever space
        // remains beside the symbol's 9-unit radius.
        const label_box b = place_beside(scene, dp.at, 9, tw, 11);
        devices_svg +=
            "<g class=\"device " + std::string(p.device > 0 ? "booster" : "valve") +
            "\" data-section=\"" + std::to_string(p.sect) + "\" data-node=\"" +
            std::to_string(p.device_node) + "\" data-dh=\"" + xml_text(num_text(p.device_dh)) +
            "\">" + device_symbol(p.device, dp.at, dp.dir) +
            text_el(b.c, 9, label, " class=\"device-label\" text-anchor=\"middle\"") + "</g>\n";
    }

    // The paint order is pipes, devices, loops, then nodes, so node symbols and names lie on top.
    // This order is separate from the order in which labels were placed.
    o += "<g id=\"kanmo-pipes\">\n" + pipes_svg + "</g>\n";
    o += "<g id=\"kanmo-devices\">\n" + devices_svg + "</g>\n";
    o += "<g id=\"kanmo-loops\">\n" + loops_svg + "</g>\n";
    o += "<g id=\"kanmo-nodes\">\n" + nodes_svg + "</g>\n";
    legend(o, m);
    title_block(o, m);
    o += "</svg>\n";
    out.text = std::move(o);
    return out;
}

// Matches by node name, not by row, in either direction. Every pipe is tested against every pair.
// Flags are only ever set here, never cleared.
void mark_changed_pipes(picture_model& m,
                        const std::vector<std::pair<std::string, std::string>>& ends) {
    // The row is checked against the bounds of m.nodes before it is indexed, so unset or
    // out-of-range ends (such as 0) never match.
    auto is = [&](int row, const std::string& name) {
        return row >= 1 && static_cast<size_t>(row) < m.nodes.size() &&
               m.nodes[static_cast<size_t>(row)].name == name;
    };
    for (picture_pipe& p : m.pipes)
        for (const auto& [a, b] : ends)
            if ((is(p.from, a) && is(p.to, b)) || (is(p.from, b) && is(p.to, a))) p.changed = true;
}

// This returns only the SVG text. The counts of nodes placed from the file and by the layout are
// dropped.
std::string network_picture_svg(const picture_capture& capture, int n,
                                const node_coordinates* coords) {
    const picture_model* m = capture.model(n);
    // A case the capture does not hold gives an empty string, not a picture.
    return m ? network_picture_svg(*m, coords).text : std::string();
}

}  // namespace kanmo
