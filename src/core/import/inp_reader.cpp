// EPANET input file: sections introduced by a bracketed name on a line of its
// own, data lines of blank-separated tokens (a token in double quotes may hold
// blanks), a comment behind ';'.  The reader keeps each data line's comment:
// the desktop program of EPANET shows it as the object's description, and
// kanmo's own export writes the original node names there.
#include "import/inp_reader.h"

#include <cmath>
#include <set>

#include "data/die_error.h"
#include "export/decimal_text.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// Upper-cases ASCII letters only; bytes of 0x80 and up, such as the parts of UTF-8 or converted
// CP932 text, pass unchanged. Section names, option keys, pipe statuses, valve types and pump
// keywords go through it, so "[junctions]" and "cv" match like "[JUNCTIONS]" and "CV", while IDs
// are compared exactly as written.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A token for a message: at most 40 bytes, control bytes as '?'.
std::string shown(std::string_view s) {
    std::string out;
    // The cast to unsigned char keeps bytes of 0x80 and up as they are; only 0x00..0x1F, such as a
    // tab, turn into '?'. The "..." is added only when something was cut.
    for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (s.size() > 40) out += "...";
    return out;
}

// Joins tokens with one space, so a [CONTROLS] or [STATUS] line is quoted in its note without its
// comment, with its runs of blanks collapsed and without the double quotes of quoted tokens.
std::string raw_join(const std::vector<std::string>& t) {
    std::string s;
    for (const std::string& x : t) s += (s.empty() ? "" : " ") + x;
    return s;
}

// '\r' counts as a blank, so a CRLF file, split by read_inp on '\n' only, leaves no '\r' at the
// end of its last token or comment. '\n' never reaches here.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// An all-blank input gives "".
std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// One data line: its tokens and its comment.
struct inp_line {
    int no = 0;
    std::vector<std::string> tok;
    std::string comment;
};

// Walks the line once: blanks separate tokens, and the first ';' outside double quotes starts the
// comment, which takes the rest of the line. Unquoted tokens also stop at ';'. For example, ` "N
// 1" 12;top ` gives the tokens "N 1" and "12" and the comment "top".
inp_line split_line(std::string_view text, int no) {
    inp_line l;
    l.no = no;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == ';') {
            l.comment = trimmed(text.substr(i + 1));
            break;
        } else if (c == '"') {
            // A ';' or blank inside quotes stays in the token. An unclosed quote takes the rest of
            // the line, and "" gives an empty token.
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? text.size() : close;
            l.tok.emplace_back(text.substr(i + 1, end - i - 1));
            // Steps past the closing quote, or stops at the end of the text when none was found.
            i = end == text.size() ? end : end + 1;
        } else {
            size_t e = i;
            while (e < text.size() && !is_blank(text[e]) && text[e] != ';') ++e;
            l.tok.emplace_back(text.substr(i, e - i));
            i = e;
        }
    }
    return l;
}

// none stands both for "no section yet" and for an unknown bracketed name. sect_name_ tells the
// two apart. ignored is for known sections whose lines are read and dropped.
enum class section {
    none,
    title,
    junctions,
    reservoirs,
    tanks,
    pipes,
    pumps,
    valves,
    demands,
    curves,
    coordinates,
    options,
    patterns,
    controls,
    rules,
    emitters,
    quality,
    sources,
    status,
    leakage,
    mixing,
    ignored
};

// Expects the name already upper-cased, brackets included. "[END]" is not in the table;
// start_section looks for it before it treats none as unknown.
section section_of(const std::string& name) {
    static const std::map<std::string, section> known = {
        {"[TITLE]", section::title},
        {"[JUNCTIONS]", section::junctions},
        {"[RESERVOIRS]", section::reservoirs},
        {"[TANKS]", section::tanks},
        {"[PIPES]", section::pipes},
        {"[PUMPS]", section::pumps},
        {"[VALVES]", section::valves},
        {"[DEMANDS]", section::demands},
        {"[CURVES]", section::curves},
        {"[COORDINATES]", section::coordinates},
        {"[OPTIONS]", section::options},
        {"[PATTERNS]", section::patterns},
        {"[CONTROLS]", section::controls},
        {"[RULES]", section::rules},
        {"[EMITTERS]", section::emitters},
        {"[QUALITY]", section::quality},
        {"[SOURCES]", section::sources},
        {"[STATUS]", section::status},
        {"[LEAKAGE]", section::leakage},
        {"[MIXING]", section::mixing},
        // Nothing of these changes a steady state of the hydraulics.
        {"[REACTIONS]", section::ignored},
        {"[ENERGY]", section::ignored},
        {"[TIMES]", section::ignored},
        {"[REPORT]", section::ignored},
        {"[TAGS]", section::ignored},
        {"[VERTICES]", section::ignored},
        {"[LABELS]", section::ignored},
        {"[BACKDROP]", section::ignored},
        {"[ROUGHNESS]", section::ignored},
    };
    const auto it = known.find(name);
    return it == known.end() ? section::none : it->second;
}

// Receives the file line by line from read_inp, in order, and tracks the current section across
// calls. It writes into the caller's inp_network through a reference, so that network must outlive
// the reader. finish must come once after the last line.
class reader {
public:
    explicit reader(inp_network& net) : net_(net) {}

    void line(const std::string& raw, int no) {
        inp_line l = split_line(raw, no);
        // Blank and comment-only lines keep nothing, except in [TITLE], where the comment is
        // stored apart from the title text.
        if (l.tok.empty()) {
            if (sect_ == section::title && !l.comment.empty())
                net_.title_comments.push_back(l.comment);
            return;
        }
        // Any line whose first token starts with '[' opens a section; the other tokens on it are
        // not read.
        if (l.tok[0][0] == '[') {
            start_section(upper(l.tok[0]), no);
            return;
        }
        // A title line is stored whole and trimmed, ';' text included, instead of as tokens.
        if (sect_ == section::title) {
            net_.title.push_back(trimmed(raw));
            return;
        }
        data_line(l);
    }

    void finish();

private:
    // sect_name_ is set even for an unknown name, so that name's data lines fall into
    // section::none without an error and messages name the section as written, upper-cased.
    void start_section(const std::string& name, int no) {
        sect_ = section_of(name);
        sect_name_ = name;
        // After [END], read_inp stops feeding lines, so nothing below it is read.
        if (name == "[END]") {
            ended_ = true;
            return;
        }
        if (sect_ == section::none)
            net_.left_out.push_back(
                note_text(note_id::inp_unknown_section, {std::to_string(no), shown(name)}));
    }

    // The die_error carries the line number, the section name and up to two details, such as the
    // field's Japanese label and the offending token.
    [[noreturn]] void fail(const inp_line& l, cause_id c, const std::string& a = {},
                           const std::string& b = {}) const {
        throw die_error(c, {std::to_string(l.no), sect_name_, a, b});
    }

    // Checks only a minimum count. Tokens beyond what a case reads are dropped without a word.
    void need(const inp_line& l, size_t n, const char* what) const {
        if (l.tok.size() < n) fail(l, cause_id::inp_too_few_fields, what);
    }

    // A leading '+' is removed before parse_decimal. "+" alone, text that is not a number, and
    // infinities or NaN all fail. The caller must ensure k is within tok, through need or a size
    // check.
    double number(const inp_line& l, size_t k, const char* what) const {
        double v = 0;
        std::string_view s = l.tok[k];
        if (!s.empty() && s[0] == '+') s.remove_prefix(1);
        if (s.empty() || !parse_decimal(s, v) || !std::isfinite(v))
            fail(l, cause_id::inp_not_number, what, shown(l.tok[k]));
        return v;
    }

    // One set of IDs is shared by junctions, reservoirs and tanks, so a reservoir cannot reuse a
    // junction's name. Links (pipes, pumps, valves) have their own set. The comparison is exact
    // and case-sensitive.
    void new_node(const inp_line& l, const std::string& id) {
        if (!node_ids_.insert(id).second) fail(l, cause_id::inp_node_twice, shown(id));
    }
    void new_link(const inp_line& l, const std::string& id) {
        if (!link_ids_.insert(id).second) fail(l, cause_id::inp_link_twice, shown(id));
    }

    void data_line(const inp_line& l);
    void option(const inp_line& l);
    void pump(const inp_line& l);

    inp_network& net_;
    section sect_ = section::none;
    std::string sect_name_;
    bool ended_ = false;
    std::set<std::string> node_ids_, link_ids_;
    // [DEMANDS]: the first line of a junction replaces its [JUNCTIONS] demand,
    // later lines add to it.
    std::map<std::string, size_t> junction_at_;
    std::set<std::string> demand_seen_;
    // Counts distinct pattern IDs, since a single pattern may spread over several lines.
    std::set<std::string> patterns_seen_;
    int patterns_ = 0, rules_ = 0;
    bool demand_patterns_ = false, quality_ = false;

public:
    bool ended() const { return ended_; }
};

void reader::data_line(const inp_line& l) {
    const std::vector<std::string>& t = l.tok;
    switch (sect_) {
        case section::junctions: {
            need(l, 2, "ID、標高");
            new_node(l, t[0]);
            inp_junction j;
            j.id = t[0];
            j.elev = number(l, 1, "標高");
            // The demand is optional. A fourth token names a demand pattern, which is not read and
            // is only noted by finish.
            if (t.size() > 2) j.demand = number(l, 2, "水量");
            if (t.size() > 3) demand_patterns_ = true;
            j.comment = l.comment;
            j.line = l.no;
            // Recorded before push_back, so the index equals the junction's position.
            junction_at_[j.id] = net_.junctions.size();
            net_.junctions.push_back(j);
            break;
        }
        case section::reservoirs: {
            need(l, 2, "ID、水頭");
            new_node(l, t[0]);
            inp_source s;
            s.id = t[0];
            s.head = number(l, 1, "水頭");
            // A third token is a head pattern. It is noted as left out, and the head stays fixed.
            if (t.size() > 2) net_.left_out.push_back(note_text(note_id::inp_head_pattern, {t[0]}));
            s.comment = l.comment;
            s.line = l.no;
            net_.sources.push_back(s);
            break;
        }
        case section::tanks: {
            need(l, 6, "ID、底の標高、初期・最低・最高水位、直径");
            new_node(l, t[0]);
            inp_source s;
            s.id = t[0];
            s.tank = true;
            s.head = number(l, 1, "底の標高");
            s.init = number(l, 2, "初期水位");
            s.min = number(l, 3, "最低水位");
            s.max = number(l, 4, "最高水位");
            // The diameter is parsed only so that a non-number fails; its value is dropped.
            number(l, 5, "直径");
            s.comment = l.comment;
            s.line = l.no;
            net_.sources.push_back(s);
            break;
        }
        case section::pipes: {
            need(l, 6, "ID、両端の節点、延長、口径、粗度");
            new_link(l, t[0]);
            inp_pipe p;
            p.id = t[0];
            // The end nodes are taken as written; nothing here looks them up.
            p.from = t[1];
            p.to = t[2];
            p.length = number(l, 3, "延長");
            p.diam = number(l, 4, "口径");
            p.rough = number(l, 5, "粗度");
            size_t k = 6;
            // A seventh token that is not a status word is read as the minor loss coefficient. So
            // "P 1 2 100 150 110 CV" has no coefficient and status CV, while "... 110 0.5 CLOSED"
            // has 0.5 and is closed.
            if (t.size() > 6 && upper(t[6]) != "OPEN" && upper(t[6]) != "CLOSED" &&
                upper(t[6]) != "CV") {
                p.minor = number(l, 6, "損失係数");
                k = 7;
            }
            if (t.size() > k) {
                const std::string s = upper(t[k]);
                if (s == "CLOSED")
                    p.status = inp_pipe_status::closed;
                else if (s == "CV")
                    p.status = inp_pipe_status::check_valve;
                else if (s != "OPEN")
                    fail(l, cause_id::inp_pipe_status, shown(t[k]));
            }
            p.comment = l.comment;
            p.line = l.no;
            net_.pipes.push_back(p);
            break;
        }
        case section::pumps:
            pump(l);
            break;
        case section::valves: {
            need(l, 6, "ID、両端の節点、口径、種類、設定値");
            new_link(l, t[0]);
            inp_valve v;
            v.id = t[0];
            v.from = t[1];
            v.to = t[2];
            v.diam = number(l, 3, "口径");
            v.type = upper(t[4]);
            static const std::set<std::string> types = {"PRV", "PSV", "PBV", "FCV",
                                                        "TCV", "GPV", "PCV"};
            if (!types.count(v.type)) fail(l, cause_id::inp_valve_type, shown(t[4]));
            // The sixth field of a GPV is not read as a number, so its setting keeps its default.
            // For a PCV, a seventh field is not read as a loss coefficient.
            if (v.type != "GPV") v.setting = number(l, 5, "設定値");
            if (t.size() > 6 && v.type != "PCV") v.minor = number(l, 6, "損失係数");
            v.comment = l.comment;
            v.line = l.no;
            net_.valves.push_back(v);
            break;
        }
        case section::demands: {
            need(l, 2, "節点、水量");
            const double q = number(l, 1, "水量");
            // Only junctions seen above this line are found. A reservoir or tank seen above is
            // passed over; any other name, including one that only appears later in the file,
            // fails.
            const auto it = junction_at_.find(t[0]);
            if (it == junction_at_.end()) {
                if (!node_ids_.count(t[0])) fail(l, cause_id::inp_demand_node, shown(t[0]));
                break;  // a reservoir or tank: EPANET passes over it too
            }
            inp_junction& j = net_.junctions[it->second];
            // The first [DEMANDS] line replaces the [JUNCTIONS] value, and later ones add to it.
            // For example, with A 12 1.5 in [JUNCTIONS] followed by "A 2" and "A 0.5", the demand
            // is 2.5.
            if (demand_seen_.insert(t[0]).second)
                j.demand = q;
            else
                j.demand += q;
            if (t.size() > 2) demand_patterns_ = true;
            break;
        }
        case section::curves: {
            need(l, 3, "ID、X、Y");
            // Points are kept per curve ID in file order, and the ID is not checked against the
            // pumps.
            net_.curves[t[0]].emplace_back(number(l, 1, "曲線の X"), number(l, 2, "曲線の Y"));
            break;
        }
        case section::coordinates: {
            need(l, 3, "節点、X、Y");
            // A later line for the same node overwrites the earlier place. The node is not
            // checked.
            net_.coords[t[0]] = {number(l, 1, "X 座標"), number(l, 2, "Y 座標")};
            break;
        }
        case section::options:
            option(l);
            break;
        case section::patterns:
            if (t.size() >= 1 && patterns_seen_.insert(t[0]).second) ++patterns_;
            break;
        case section::controls:
            net_.left_out.push_back(note_text(note_id::inp_control,
                                              {std::to_string(l.no), shown(trimmed(raw_join(t)))}));
            break;
        case section::rules:
            // Only the RULE lines are counted. Their IF/THEN lines pass without effect.
            if (upper(t[0]) == "RULE") ++rules_;
            break;
        case section::emitters:
            net_.left_out.push_back(note_text(note_id::inp_emitter, {std::to_string(l.no), t[0]}));
            break;
        case section::quality:
        case section::sources:
            quality_ = true;
            break;
        case section::status:
            net_.left_out.push_back(note_text(
                note_id::inp_status, {std::to_string(l.no), shown(trimmed(raw_join(t))), t[0]}));
            break;
        case section::leakage:
            net_.left_out.push_back(note_text(note_id::inp_leakage, {std::to_string(l.no), t[0]}));
            break;
        case section::mixing:
        case section::ignored:
        case section::title:
            break;
        case section::none:
            // Data before any section header fails. Data under an unknown header was already noted
            // and is skipped.
            if (sect_name_.empty()) fail(l, cause_id::inp_before_section);
            break;
    }
}

void reader::pump(const inp_line& l) {
    const std::vector<std::string>& t = l.tok;
    need(l, 4, "ID、両端の節点、性能");
    new_link(l, t[0]);
    inp_pump p;
    p.id = t[0];
    p.from = t[1];
    p.to = t[2];
    // Reads keyword–value pairs from the fourth token on, for example "PU A B HEAD C1 SPEED 1.2".
    // A keyword without a value, or an unknown keyword, ends the import. The HEAD curve ID is kept
    // as text, and the PATTERN value is not read.
    for (size_t k = 3; k < t.size(); k += 2) {
        const std::string key = upper(t[k]);
        if (k + 1 >= t.size()) fail(l, cause_id::inp_pump_value, shown(t[k]));
        if (key == "HEAD")
            p.head_curve = t[k + 1];
        else if (key == "POWER")
            p.power = number(l, k + 1, "ポンプの動力");
        else if (key == "SPEED")
            p.speed = number(l, k + 1, "ポンプの回転速度比");
        else if (key == "PATTERN")
            p.has_pattern = true;
        else
            fail(l, cause_id::inp_pump_curve, shown(t[k]));
    }
    p.comment = l.comment;
    p.line = l.no;
    net_.pumps.push_back(p);
}

void reader::option(const inp_line& l) {
    const std::vector<std::string>& t = l.tok;
    // An empty key2 keeps a one-token line from matching any case that reads t[1]. Unknown options
    // are ignored without a note.
    const std::string key = upper(t[0]);
    const std::string key2 = t.size() > 1 ? upper(t[1]) : "";
    if (key == "UNITS") {
        need(l, 2, "流量の単位");
        static const std::map<std::string, inp_flow_unit> units = {
            {"CFS", inp_flow_unit::cfs},   {"GPM", inp_flow_unit::gpm}, {"MGD", inp_flow_unit::mgd},
            {"IMGD", inp_flow_unit::imgd}, {"AFD", inp_flow_unit::afd}, {"LPS", inp_flow_unit::lps},
            {"LPM", inp_flow_unit::lpm},   {"MLD", inp_flow_unit::mld}, {"CMH", inp_flow_unit::cmh},
            {"CMD", inp_flow_unit::cmd},   {"CMS", inp_flow_unit::cms}};
        const auto it = units.find(key2);
        if (it == units.end()) fail(l, cause_id::inp_flow_unit, shown(t[1]));
        net_.flow_unit = it->second;
    } else if (key == "PRESSURE") {
        need(l, 2, "圧力の単位");
        static const std::map<std::string, inp_pressure_unit> units = {
            {"PSI", inp_pressure_unit::psi},
            {"KPA", inp_pressure_unit::kpa},
            {"METERS", inp_pressure_unit::meters},
            {"BAR", inp_pressure_unit::bar},
            {"FEET", inp_pressure_unit::feet}};
        const auto it = units.find(key2);
        if (it == units.end()) fail(l, cause_id::inp_pressure_unit, shown(t[1]));
        net_.pressure_unit = it->second;
    } else if (key == "HEADLOSS") {
        need(l, 2, "損失水頭の式");
        if (key2 != "H-W" && key2 != "D-W" && key2 != "C-M")
            fail(l, cause_id::inp_headloss, shown(t[1]));
        net_.headloss = key2;
    } else if (key == "DEMAND" && key2 == "MULTIPLIER") {
        need(l, 3, "水量の倍率");
        net_.demand_multiplier = number(l, 2, "水量の倍率");
    } else if (key == "DEMAND" && key2 == "MODEL") {
        if (t.size() > 2 && upper(t[2]) == "PDA")
            net_.left_out.push_back(note_text(note_id::inp_pressure_driven));
    } else if (key == "SPECIFIC" && key2 == "GRAVITY") {
        need(l, 3, "比重");
        net_.specific_gravity = number(l, 2, "比重");
        // The negated test rejects zero and negative gravities; number has already excluded NaN.
        if (!(net_.specific_gravity > 0)) fail(l, cause_id::inp_gravity);
    } else if (key == "PATTERN" && t.size() > 1) {
        demand_patterns_ = true;
    } else if (key == "QUALITY" && t.size() > 1 && key2 != "NONE") {
        quality_ = true;
    }
}

// Notes that summarise the whole file are added here once: a single demand-pattern note however
// many patterns appear, and one rules note with the count.
void reader::finish() {
    if (patterns_ > 0 || demand_patterns_)
        net_.left_out.push_back(note_text(note_id::inp_demand_patterns));
    if (rules_ > 0)
        net_.left_out.push_back(note_text(note_id::inp_rules, {std::to_string(rules_)}));
    if (quality_) net_.left_out.push_back(note_text(note_id::inp_quality));
}

}  // namespace

// True for the five US customary flow units, false for the six SI ones.
bool inp_us_units(inp_flow_unit u) {
    return u == inp_flow_unit::cfs || u == inp_flow_unit::gpm || u == inp_flow_unit::mgd ||
           u == inp_flow_unit::imgd || u == inp_flow_unit::afd;
}

inp_network read_inp(std::string_view bytes) {
    // Drops a UTF-8 byte order mark, so that the first line's section name still matches.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string text;
    // Valid UTF-8 is taken as is. Otherwise the bytes are tried as CP932, and text that is neither
    // ends the import.
    if (is_valid_utf8(bytes)) {
        text = bytes;
    } else if (auto u = cp932_to_utf8(bytes)) {
        text = std::move(*u);
    } else {
        throw die_error(cause_id::inp_not_text);
    }
    inp_network net;
    reader r(net);
    int no = 0;
    size_t pos = 0;
    // Splits on '\n' only; a last line without a newline is still read, and a trailing newline
    // adds no extra empty line. The loop also stops at [END].
    while (pos < text.size() && !r.ended()) {
        size_t e = text.find('\n', pos);
        if (e == std::string::npos) e = text.size();
        ++no;
        const std::string raw = text.substr(pos, e - pos);
        // A NUL byte ends the import and names its line.
        if (raw.find('\0') != std::string::npos)
            throw die_error(cause_id::inp_nul, {std::to_string(no)});
        r.line(raw, no);
        pos = e + 1;
    }
    r.finish();
    return net;
}

}  // namespace kanmo
