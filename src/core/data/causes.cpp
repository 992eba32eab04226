/*
 * Builds the catalogue's texts from data/causes.inc. Each array expands that include with one
 * macro, so its entries stand in the order of the matching enum and a value cast to int indexes
 * its text. filled puts values into a template's blanks for cause_text and note_text.
 * quantity_name and count_sizing give the names that die_error uses for arithmetic faults and bad
 * counts.
 */
#include "data/causes.h"

#include <iterator>

namespace kanmo {

namespace {

constexpr const char* k_causes[] = {
#define KANMO_CAUSE(id, text) text,
#include "data/causes.inc"
};
constexpr const char* k_notes[] = {
#define KANMO_NOTE(id, text) text,
#include "data/causes.inc"
};
constexpr const char* k_sections[] = {
#define KANMO_SECTION(id, text) text,
#include "data/causes.inc"
};
constexpr const char* k_items[] = {
#define KANMO_ITEM(id, text) text,
#include "data/causes.inc"
};
constexpr const char* k_counts[] = {
#define KANMO_COUNT(id, text) text,
#include "data/causes.inc"
};

struct quantity {
    std::string_view word;
    const char* text;
};
constexpr quantity k_quantities[] = {
#define KANMO_QUANTITY(word, text) {word, text},
#include "data/causes.inc"
};

}  // namespace

const char* cause_template(cause_id c) {
    // The value must be one of cause_id's enumerators; the index is not range-checked.
    return k_causes[static_cast<int>(c)];
}
const char* section_name(section s) {
    return k_sections[static_cast<int>(s)];
}
const char* item_name(item i) {
    return k_items[static_cast<int>(i)];
}
const char* count_name(data_count c) {
    return k_counts[static_cast<int>(c)];
}

namespace {

// A template's blanks {…} filled in order by `values`.
std::string filled(std::string_view t, std::initializer_list<std::string> values) {
    std::string s;
    auto v = values.begin();
    size_t p = 0;
    while (p < t.size()) {
        const size_t open = t.find('{', p);
        const size_t close = open == std::string_view::npos ? open : t.find('}', open);
        // Copying ends at the first '{' with no '}' after it, or once the values run out, and the
        // rest goes out verbatim: "a {x} b {y}" with the one value "1" gives "a 1 b {y}".
        if (close == std::string_view::npos || v == values.end()) {
            s += t.substr(p);
            break;
        }
        // The text between the braces is dropped: blanks take values by order only, and values
        // beyond the last blank are ignored.
        s += t.substr(p, open - p);
        s += *v++;
        p = close + 1;
    }
    return s;
}

}  // namespace

std::string cause_text(cause_id c, std::initializer_list<std::string> values) {
    return filled(cause_template(c), values);
}

std::string note_text(note_id n, std::initializer_list<std::string> values) {
    return filled(k_notes[static_cast<int>(n)], values);
}

std::string quantity_name(std::string_view word) {
    for (const quantity& q : k_quantities)
        if (q.word == word) return q.text;
    return "計算の値";
}

std::optional<data_count> count_sizing(std::string_view table, int which) {
    struct sizing {
        std::string_view table;
        data_count count;
    };
    // Index 2 has its own map, covering the second index of case_demand and the misc tables and
    // the pipe-type columns of diam_price.
    if (which == 2) {
        if (table == "case_demand") return data_count::n_case;
        if (table == "misc_qty" || table == "misc_count") return data_count::n_misc;
        if (table == "diam_price") return data_count::n_ptype;
        return std::nullopt;
    }
    // Index 1 has a count only for diam_price, which is served by the n_diam entry below. For
    // index 0 the same list gives the count, so "pop" gives n_pop.
    if (which == 1 && table != "diam_price") return std::nullopt;
    static constexpr sizing k_sizing[] = {
        {"pop", data_count::n_pop},          {"hour_ratio", data_count::n_pop},
        {"case_name", data_count::n_case},   {"ptype_name", data_count::n_ptype},
        {"ptype_dmin", data_count::n_ptype}, {"ptype_dmax", data_count::n_ptype},
        {"diam", data_count::n_diam},        {"diam_lo", data_count::n_diam},
        {"diam_hi", data_count::n_diam},     {"diam_price", data_count::n_diam},
        {"misc_name", data_count::n_misc},   {"misc_unit", data_count::n_misc},
        {"pchg_name", data_count::n_press},  {"pchg_head", data_count::n_press},
    };
    for (const sizing& s : k_sizing)
        if (s.table == table) return s.count;
    return std::nullopt;
}

}  // namespace kanmo
