#include "optimize/design_model.h"

#include <algorithm>
#include <cmath>

#include "app/input_stages.h"
#include "app/run.h"
#include "app/silent_platform.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "output/fmt.h"
#include "output/report_sink.h"
#include "reports/reports.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

// Two diameters in mm are the same standard diameter when they differ by
// less than this (the cost table's own test).
constexpr double k_same_mm = 0.001;

// Correction rounds one design may take over all its cases, against the
// rounds of the rule's design (or of the largest diameters, whichever took
// more): ten times as many and 5,000 more.  A design whose pipes are so
// small that its loops balance only slowly is far from the cheapest design
// that keeps the pressures, and waiting for it (seconds on a large network)
// would only take time from the search; it counts as not converging.
constexpr long long k_round_factor = 10;
constexpr long long k_round_floor = 5000;

// The input stages and the assembly of an ordinary run.
void read_and_assemble(run_state& st) {
    st.in.open_bytes(st.data_file, *st.opt.data_bytes);
    run_point at;
    read_input(st, at);
    assemble_model(st);
    st.in.close();
}

// A diameter given in mm as the node table turns it into metres.
float metres(float mm) {
    return static_cast<float>(static_cast<double>(mm) / 1000.0);
}

// The pipe type that assign_types gives a pipe of type code t and diameter
// d (m): 0 for none.
int type_of(const run_state& st, float t, float d) {
    const int nt = st.cond.n_ptype;
    if (nt == 0) return 0;
    if (t > 0 && t == std::floor(t) && t <= static_cast<float>(nt)) return static_cast<int>(t);
    for (int r = 1; r <= nt; ++r) {
        const float lo = f32(static_cast<double>(st.ptype_dmin(r)) / 1000, "type range");
        const float hi = f32(static_cast<double>(st.ptype_dmax(r)) / 1000, "type range");
        if (d >= lo && hi > d) return r;
    }
    return -1;
}

std::string pipe_text(const designed_pipe& p) {
    return "管路 " + p.from + " → " + p.to;
}

}  // namespace

design_model::design_model(const std::string& name, const std::string& bytes,
                           const design_pressure& over)
    : plat_(std::make_unique<silent_platform>()) {
    run_options o;
    o.data_file = name;
    o.data_bytes = bytes;
    st_ = std::make_unique<run_state>(*plat_, o);
    run_state& st = *st_;
    read_and_assemble(st);
    if (st.diam_fixed != 0) throw die_error(cause_id::design_diameters_given);

    const design_pressure pressure = merged(design_pressure_of(st.blocks), over);
    pressure_ = pressure;
    const int nc = st.cond.n_case;
    need_.assign(static_cast<size_t>(nc) + 1, 0.0f);
    for (int c = 1; c <= nc; ++c) need_[static_cast<size_t>(c)] = default_min_head(c);
    for (const auto& [c, m] : pressure.min_head) {
        if (c < 1 || c > nc)
            throw die_error(cause_id::design_case_missing, {std::to_string(c), std::to_string(nc)});
        if (!std::isfinite(m))
            throw die_error(cause_id::design_case_not_number, {std::to_string(c)});
        need_[static_cast<size_t>(c)] = m;
    }

    // The sections and their loop positions; the designed ones are coded
    // 10 mm or less in the node table.
    const long long sections = as_index(st.sect_count);
    std::vector<std::vector<std::pair<int, long long>>> at(static_cast<size_t>(sections) + 1);
    for (int L = 1; L <= st.loop_count; ++L)
        for (long long j = 1; j <= as_index(st.loop_pipes(L)); ++j) {
            const float s = st.lp_sec(L, j);
            // A pipe the loop walks that the node table lacks: the run goes on
            // (the connection check warned of it), but the data file of a
            // design has no place for its diameter.
            if (s == 0)
                throw die_error(cause_id::design_pipe_missing,
                                {std::to_string(L), st.lp_from(L, j), st.lp_to(L, j)});
            if (s >= 1 && s <= static_cast<float>(sections) && s == std::floor(s))
                at[static_cast<size_t>(s)].emplace_back(L, j);
        }

    // The rule's design: the sizing and the check pass of a run.
    try {
        solve_cases(st, nullptr);
        rule_solved_ = true;
    } catch (const die_error&) {
        st.diam_fixed = 1;
        end_case(st);
    }

    kept_mm_.assign(static_cast<size_t>(sections) + 1, 0.0f);
    raised_.assign(static_cast<size_t>(sections) + 1, false);
    const float min_mm = static_cast<float>(static_cast<double>(st.cond.diam_min) * 1000);
    for (long long s = 1; s <= sections; ++s) {
        const auto& pos = at[static_cast<size_t>(s)];
        if (pos.empty()) continue;
        const auto [L, j] = pos.front();
        kept_mm_[static_cast<size_t>(s)] =
            static_cast<float>(static_cast<double>(st.lp_diam(L, j)) * 1000);
        const float code = static_cast<float>(static_cast<double>(st.lp_diam_in(L, j)) * 1000);
        if (!(code > 0 && code <= 10)) {
            raised_[static_cast<size_t>(s)] = st.lp_diam(L, j) != st.lp_diam_in(L, j);
            continue;
        }

        designed_pipe p;
        p.section = s;
        const bool back = st.lp_dir(L, j) == 1;
        p.from = back ? st.lp_to(L, j) : st.lp_from(L, j);
        p.to = back ? st.lp_from(L, j) : st.lp_to(L, j);
        p.length = st.lp_len(L, j);
        p.positions = pos;
        std::vector<double> costs;
        for (int d = 1; d <= st.cond.n_diam; ++d) {
            const float mm = st.diam(d);
            if (!(mm > 10) || static_cast<double>(mm) < static_cast<double>(min_mm) - k_same_mm)
                continue;
            const int t = type_of(st, st.lp_type(L, j), metres(mm));
            if (t < 0) continue;
            if (t > 0 && st.lp_type(L, j) == static_cast<float>(t)) {
                // A pipe of a given type takes the diameters of its range.
                const float d_m = metres(mm);
                const float lo = f32(static_cast<double>(st.ptype_dmin(t)) / 1000, "type range");
                const float hi = f32(static_cast<double>(st.ptype_dmax(t)) / 1000, "type range");
                if (!(d_m >= lo && hi > d_m)) continue;
            }
            p.rows.push_back(d);
        }
        std::sort(p.rows.begin(), p.rows.end(),
                  [&](int a, int b) { return st.diam(a) < st.diam(b); });
        if (p.rows.empty()) throw die_error(cause_id::design_no_diameter, {pipe_text(p)});
        for (int d : p.rows) {
            const int t = type_of(st, st.lp_type(L, j), metres(st.diam(d)));
            costs.push_back(static_cast<double>(st.diam_price(d, t)) * std::floor(p.length));
        }
        pipe_cost_.push_back(std::move(costs));

        int k = static_cast<int>(p.rows.size()) - 1;
        const float rule = kept_mm_[static_cast<size_t>(s)];
        for (int i = 0; i < static_cast<int>(p.rows.size()); ++i)
            if (static_cast<double>(st.diam(p.rows[static_cast<size_t>(i)])) >
                static_cast<double>(rule) - k_same_mm) {
                k = i;
                break;
            }
        rule_choice_.push_back(rule_solved_ ? k : static_cast<int>(p.rows.size()) - 1);
        pipes_.push_back(std::move(p));
    }
    if (pipes_.empty()) throw die_error(cause_id::design_no_pipes);

    // The nodes checked: every node but the supply that a loop position
    // reaches, unless exempt.
    for (const std::string& name : pressure.exempt)
        if (!st.label_row.count(name)) throw die_error(cause_id::design_exempt_missing, {name});
    const long long nodes = as_index(st.node_count);
    for (long long k = 2; k <= nodes; ++k) {
        const std::string& label = st.node_label(k);
        if (std::find(pressure.exempt.begin(), pressure.exempt.end(), label) !=
            pressure.exempt.end())
            continue;
        if (auto src = node_data_source_of(st, k))
            checked_.push_back({k, src->L, src->j, src->supply});
    }

    long long rounds = 0;
    for (const std::vector<int>& c : {rule_choice_, largest_choice()}) {
        evaluate(c);
        rounds = std::max(rounds, static_cast<long long>(st.corr_count));
    }
    round_bound_ = k_round_factor * rounds + k_round_floor;
}

design_model::~design_model() = default;

int design_model::case_count() const {
    return st_->cond.n_case;
}

std::string design_model::case_name(int case_no) const {
    return st_->case_name(case_no);
}

float design_model::diameter_mm(int row) const {
    return st_->diam(row);
}

std::vector<int> design_model::largest_choice() const {
    std::vector<int> c;
    for (const designed_pipe& p : pipes_) c.push_back(static_cast<int>(p.rows.size()) - 1);
    return c;
}

slot_diameters design_model::slot_diameters_mm(const std::vector<int>& choice) const {
    const run_state& st = *st_;
    std::vector<float> by_sec(kept_mm_.size(), 0.0f);
    for (size_t s = 1; s < kept_mm_.size(); ++s)
        if (raised_[s]) by_sec[s] = kept_mm_[s];
    for (size_t p = 0; p < pipes_.size(); ++p)
        by_sec[static_cast<size_t>(pipes_[p].section)] =
            st.diam(pipes_[p].rows[static_cast<size_t>(choice[p])]);
    const long long nodes = as_index(st.node_count);
    slot_diameters mm(static_cast<size_t>(nodes) + 1, {0.0f, 0.0f, 0.0f});
    for (long long a = 1; a <= nodes; ++a)
        for (int k = 1; k <= 3 && static_cast<float>(k) <= st.node_out(a); ++k) {
            const float s = st.out_sec(a, k);
            if (s >= 1 && s < static_cast<float>(by_sec.size()) && s == std::floor(s))
                mm[static_cast<size_t>(a)][static_cast<size_t>(k - 1)] =
                    by_sec[static_cast<size_t>(s)];
        }
    return mm;
}

design_result design_model::evaluate(const std::vector<int>& choice) {
    run_state& st = *st_;
    for (size_t p = 0; p < pipes_.size(); ++p) {
        const float d = metres(st.diam(pipes_[p].rows[static_cast<size_t>(choice[p])]));
        for (const auto& [L, j] : pipes_[p].positions) {
            st.lp_diam(L, j) = d;
            st.lp_diam_in(L, j) = d;
        }
    }
    // What a run of the data file with these diameters given starts from.
    st.pchg_dh_closed = 0;
    st.corr_count = 0;
    st.round_budget = round_bound_;

    design_result r;
    try {
        for (st.case_no = st.cond.n_case; st.case_no >= 1; --st.case_no) {
            solve_case(st);
            const float need = need_[static_cast<size_t>(st.case_no)];
            node_head low;
            bool any = false;
            for (const checked_node& n : checked_) {
                const float h = effective_head_at(st, node_data_source{n.L, n.j, n.supply});
                if (!std::isfinite(h)) throw die_error(cause_id::design_head_unknown);
                if (h < need) r.shortfall += static_cast<double>(need) - h;
                if (!any || h < low.head) {
                    low = node_head{st.case_no, st.node_label(n.row), h, need};
                    any = true;
                }
            }
            if (any) r.lowest.push_back(low);
            end_case(st);
        }
        std::reverse(r.lowest.begin(), r.lowest.end());
        r.cost = construction_cost(st);
        r.solved = true;
    } catch (const die_error& e) {
        end_case(st);
        r = design_result{};
        r.failure = e.cause();
    }
    return r;
}

}  // namespace kanmo
