/*
 * Builds die_errors that point to a place or a table. The location prefixes put file, line and
 * field before the catalogue text. The table helpers turn a table name from the code into a cause
 * the engineer can read, and each keeps the cause_id so that is() still works.
 */
#include "data/die_error.h"

namespace kanmo {

die_error die_error::at_line(const std::string& file, int line, cause_id c,
                             std::initializer_list<std::string> values) {
    return die_error(file + ":" + std::to_string(line) + ": " + cause_text(c, values), c);
}

die_error die_error::at_field(const std::string& file, int line, int field, cause_id c,
                              std::initializer_list<std::string> values) {
    return die_error(file + ":" + std::to_string(line) + ": " + std::to_string(field) +
                         " 項目目: " + cause_text(c, values),
                     c);
}

die_error die_error::table_index(const std::string& table, long long index, long long hi) {
    // These tables have causes of their own. Any table named "ptype_…" reports the index and its
    // range, and every other table gives a general overrun.
    if (table == "loop_field") return die_error(cause_id::too_many_loop_fields);
    if (table == "loop_members") return die_error(cause_id::too_many_loops);
    if (table == "prov_diam" || table == "prov_grad")
        return die_error(cause_id::too_many_design_cases);
    if (table.starts_with("ptype_"))
        return die_error(cause_id::pipe_type_unknown, {std::to_string(index), std::to_string(hi)});
    return die_error(cause_id::table_overrun);
}

die_error die_error::table_size(const std::string& table, int which, long long hi) {
    const auto count = count_sizing(table, which);
    // With ("pop", 0, -3), n_pop is found, and the result is count_negative filled with its name
    // and "-3".
    if (!count) return die_error(cause_id::table_overrun);
    return die_error(hi < 0 ? cause_id::count_negative : cause_id::count_too_large,
                     {count_name(*count), std::to_string(hi)});
}

die_error die_error::arithmetic(const std::string& word) {
    die_error e(cause_id::arithmetic, {quantity_name(word)});
    e.word_ = word;
    return e;
}

}  // namespace kanmo
