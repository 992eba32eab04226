// 給水量調書: how the design flows of the case were derived.
//   1) 単位水量: the unit quantities (per person, hydrants, each category);
//   2) 設計給水量(最大値): population totals, design supply, fire flow and
//      the miscellaneous water of each category with the grand total;
//   3) 区間別給水量: one row per outgoing pipe of every node, 34 to a page.
// Up to 10 categories fit on the unit-quantity lines and up to 8 on the
// design-supply lines; the others follow on continuation lines.
#include <algorithm>
#include <cmath>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "reports/report_common.h"
#include "reports/reports.h"

namespace kanmo {

namespace {

// Sums of the case: the hydrants that discharge in it and all miscellaneous
// water, in node order and category order within a node.
void supply_totals(run_state& st) {
    // Nodes are numbered from 1 to node_count inclusive, as in every table this file reads.
    const long long nodes = as_index(st.node_count);
    // Both sums are reset on each call, so a second statement for another case starts from zero
    // instead of adding to the previous one.
    st.fire_total = 0;
    st.misc_sum = 0;
    // Only hydrants of the current case with a positive flow count. In the tests, N1 (case 1, -5)
    // and N3 (case 2, 700) are skipped, so case 1 gives 1500.
    for (long long i = 1; i <= nodes; ++i)
        if (st.node_case(i) == static_cast<float>(st.case_no) && st.hydrant_q(i) > 0)
            st.fire_total = static_cast<float>(static_cast<double>(st.fire_total) + st.hydrant_q(i));
    // Miscellaneous water is summed over every node and category, whatever the case. Each step
    // adds in double and narrows back to float.
    for (long long i = 1; i <= nodes; ++i)
        for (int j = 1; j <= st.cond.n_misc; ++j)
            st.misc_sum = static_cast<float>(static_cast<double>(st.misc_sum) + st.misc_qty(i, j));
}

// Section 1 prints the per-person supply, the case's hydrant total and the unit of each category.
// The first ten categories go on the main lines and any others on a second block.
void unit_quantities(run_state& st) {
    const int n_misc = st.cond.n_misc;
    const int k10 = std::min(n_misc, 10);

    mesout_print(st, "     1) 単　位　水　量       ");
    mesout_print_blank(st);
    std::string line = "       給水量    消火栓";
    for (int j = 1; j <= k10; ++j) line += blanks(2) + pad_text_b(8, st.misc_name(j));
    mesout_print(st, line);
    line = "        (L/D)    (m3/D) ";
    for (int j = 1; j <= k10; ++j) line += "    (L/D) ";
    mesout_print(st, line);
    // Exactly one blank line goes either before the values (when there are categories) or after
    // them (when there are none), so section 1 has the same length in both layouts.
    if (n_misc > 0) mesout_print_blank(st);
    line = blanks(3) + fit("###,##0", st.dom.unit_supply) + blanks(2) +
           fit("########0", st.fire_total);
    for (int j = 1; j <= k10; ++j) line += blanks(2) + fit("####,##0", st.misc_unit(j));
    // The number is a 1-based start column. The tests show column 3 adding two spaces in front of
    // the line.
    mesout_print_at(st, 3, line);
    if (n_misc == 0) mesout_print_blank(st);

    // The second block has four lines: names, units at column 5, values at column 4, with a blank
    // line before the names and before the values.
    if (n_misc > 10) {
        mesout_print_blank(st);
        line = blanks(3);
        for (int j = 11; j <= n_misc; ++j) line += blanks(2) + pad_text_b(8, st.misc_name(j));
        mesout_print(st, line);
        line.clear();
        for (int j = 11; j <= n_misc; ++j) line += "    (L/D) ";
        mesout_print_at(st, 5, line);
        mesout_print_blank(st);
        line.clear();
        for (int j = 11; j <= n_misc; ++j) line += blanks(2) + fit("####,##0", st.misc_unit(j));
        mesout_print_at(st, 4, line);
    }
}

// Section 2 prints the populations, the design supply, the fire flow, each category's totals and
// the grand total. Categories after the eighth, and then the grand total, move to a four-line
// continuation block.
void design_supply(run_state& st) {
    const int n_misc = st.cond.n_misc;
    const int k8 = std::min(n_misc, 8);
    const long long last = as_index(st.node_count);
    // Worked example from the tests: with no categories, 562.5 + 1500 + 0 = 2062.5. With eleven
    // categories, misc_sum is 99, so the total is 2161.5.
    const float total = static_cast<float>(static_cast<double>(st.q_total) + st.fire_total +
                                           st.misc_sum);

    for (int i = 0; i < 3; ++i) mesout_print_blank(st);
    mesout_print(st, "     2) 設　計　給　水　量　(最大値)");
    mesout_print_blank(st);

    std::string line = "       現況   将来     合計     給水量    消火栓  ";
    for (int j = 1; j <= k8; ++j) line += blanks(2) + pad_text_b(8, st.misc_name(j));
    // The total column appears in the heading only when every category fits on this line.
    // Otherwise it is printed at the end of the continuation block.
    if (n_misc <= 8) line += "       合計";
    mesout_print(st, line);
    line = "       (人)   (人)     (人)     (m3/D)    (m3/D)  ";
    for (int j = 1; j <= k8; ++j) line += "    (m3/D)";
    if (n_misc <= 8) line += "      (m3/D)  ";
    mesout_print(st, line);
    if (n_misc <= 8) {
        mesout_print_blank(st);
        mesout_print_blank(st);
    }

    // The fields add up to 6 + 5 + 2 + 5 + 2 + 7 + 23 = 50 columns. This is wider than the
    // column-30 start of the supply part, so population and supply can never share a line.
    const std::string population = blanks(6) + fit("#,##0", st.pop_now_sum) + blanks(2) +
                                   fit("#,##0", st.pop_future_sum) + blanks(2) +
                                   fit("###,##0", st.pop_sum) + blanks(23);
    const std::string supply = fit("#,##0.##0", st.q_total) + blanks(2) +
                               fit("####,##0", st.fire_total) + blanks(2);
    if (n_misc == 0) {
        // The population part reaches beyond column 30: the supply part goes
        // to the next line, from column 30.
        mesout_print_at2(st, population, 30, supply + fit("####,##0.##0", total));
        mesout_print_blank(st);
    } else {
        line = population;
        for (int j = 1; j <= k8; ++j)
            line += blanks(2) + fit("####,##0", st.misc_count_cum(last, j));
        mesout_print(st, line);
        line = supply;
        for (int j = 1; j <= k8; ++j)
            line += blanks(2) + fit("#,##0.#0", st.misc_qty_cum(last, j));
        // With more than eight categories, the grand total is deferred to the continuation block,
        // and the blank line below is dropped as well.
        if (n_misc <= 8) line += blanks(2) + fit("####,##0.##0", total);
        mesout_print_at(st, 30, line);
        if (n_misc <= 8) mesout_print_blank(st);
    }
    mesout_print_blank(st);
    mesout_print_blank(st);

    // The continuation block prints names, units, counts and quantities, each at column 5, and
    // appends the grand total to the quantity line. With nine categories that total is 562.5 +
    // 1500 + 67.5 = 2130.
    if (n_misc > 8) {
        line = blanks(1);
        for (int j = 9; j <= n_misc; ++j) line += pad_text_b(8, st.misc_name(j)) + blanks(2);
        mesout_print_at(st, 5, line + "     合計    ");
        line = blanks(1);
        for (int j = 9; j <= n_misc; ++j) line += "  (m3/D)  ";
        mesout_print_at(st, 5, line + "    (m3/D)  ");
        line = blanks(1);
        for (int j = 9; j <= n_misc; ++j)
            line = line + fit("####,##0", st.misc_count_cum(last, j)) + blanks(2);
        mesout_print_at(st, 5, line);
        line = blanks(1);
        for (int j = 9; j <= n_misc; ++j)
            line = line + fit("#,##0.#0", st.misc_qty_cum(last, j)) + blanks(2);
        mesout_print_at(st, 5, line + blanks(1) + fit("#,##0.##0", total));
    }
}

void section_heading(run_state& st) {
    mesout_print(st,
                 "     始点    終点      給水人口       日最大     時間比       給水量      消火栓"
                 "      雑水量           合       計 ");
    mesout_print(st,
                 "                           (人)       (m3/D)                  (m3/D)      (m3/D)"
                 "      (m3/D)        (m3/D)      (l/sec) ");
}

// The daily maximum is population × litres per person ÷ 1000, giving m3/D. Example: 300 × 250 /
// 1000 = 75, and 75 × 1.5 = 112.50 m3/D, so 112.50 / 86.4 = 1.302 L/s.
std::string section_row(const run_state& st, long long i, long long k) {
    const double daily_max = static_cast<double>(st.out_pop(i, k)) * st.dom.unit_supply / 1000;
    // The supply is rounded half up to two decimals before it is added to the total, so the total
    // agrees with the printed supply. Example: 30.864 × 2 = 61.728 becomes 61.73, and the total is
    // 61.73 + 60 + 12.34 = 134.07.
    const double supply = std::floor(daily_max * st.out_ratio(i, k) * 100 + 0.5) / 100;
    const float fire = st.out_qfire(i, k);
    const float misc = st.out_qmisc(i, k);
    const double total = supply + fire + misc;

    std::string row = blanks(1) + pad_text(5, st.node_name(i)) + blanks(3) +
                      pad_text(5, st.succ_name(i, k)) + blanks(3) +
                      fit("###,##0.#0", st.out_pop(i, k)) + blanks(3) +
                      fit("###,##0.#0", daily_max) + blanks(3) +
                      fit("#,##0.#0", st.out_ratio(i, k)) + blanks(3) +
                      fit("###,##0.#0", supply);
    // A zero flow prints blanks of the same width as the field (3 + 8 and 3 + 10 + 1), which keeps
    // the later columns aligned.
    row += fire != 0 ? blanks(3) + fit("#,##0.#0", fire) : blanks(11);
    row += misc != 0 ? blanks(3) + fit("###,##0.#0", misc) + blanks(1) : blanks(14);
    row += blanks(3) + fit("###,##0.#0", total) + blanks(3) +
           fit("##,##0.##0", total / 86.4);
    return row;
}

// Section 3 writes one row per outgoing pipe and puts 34 rows on a page. Its page count is kept in
// the shared st.stmt_lines, and the heading is printed only at a count of 0.
void supply_per_section(run_state& st) {
    mesout_print(st, "     3) 区　間　別　給　水　量　");
    mesout_print_blank(st);
    const long long nodes = as_index(st.node_count);
    for (long long i = 1; i <= nodes; ++i) {
        const long long outs = as_index(st.node_out(i));
        for (long long k = 1; k <= outs; ++k) {
            // Seven blank lines go above each repeated heading. The first row of all skips them
            // because it follows the section title directly.
            if (st.stmt_lines == 0 && !(i == 1 && k == 1))
                for (int b = 0; b < 7; ++b) mesout_print_blank(st);
            if (st.stmt_lines == 0) section_heading(st);
            st.stmt_lines += 1;
            mesout_print_at(st, 5, section_row(st, i, k));
            // If the last node has no outgoing pipe, this return is never reached: the loops just
            // end, and no closing blank line is written.
            if (i == nodes) {
                // The table ends with the first pipe of the last node.
                mesout_print_blank(st);
                return;
            }
            // A page that ends exactly at the 34th row is still broken here, even when no rows
            // follow.
            if (st.stmt_lines == 34) {
                st.stmt_lines = 0;
                mesout_newpage(st);
            }
        }
    }
}

}  // namespace

void report_supply(run_state& st) {
    // The totals must be computed before the two sections that print fire_total and misc_sum.
    supply_totals(st);

    for (int i = 0; i < 5; ++i) mesout_print_blank(st);
    mesout_print(st,
                 "                                      ********* 給　水　量　調　書 *********** "
                 "事業名 : " +
                     st.title);
    mesout_print(st, blanks(90) + current_case_name(st));

    unit_quantities(st);
    design_supply(st);

    mesout_print_blank(st);
    mesout_print_blank(st);
    // Section 3 always starts on a new page, after five blank lines.
    mesout_newpage(st);
    for (int i = 0; i < 5; ++i) mesout_print_blank(st);

    supply_per_section(st);
    mesout_newpage(st);
    // The row count is cleared for whatever uses st.stmt_lines next.
    st.stmt_lines = 0;
}

}  // namespace kanmo
