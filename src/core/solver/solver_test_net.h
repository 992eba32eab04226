// Small networks for the solution tests: the node, loop and attribute
// sections of a data file are read by the network stages (node table, loops,
// attributes, points, model assembly) and the solution's lookups are built,
// so a test can run single steps of a case on a real model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_stages.h"
#include "app/stages.h"
#include "data/run_state.h"
#include "solver/solver.h"
#include "stage_harness.h"

namespace kanmo::test {

struct net_run {
    transcript_platform p;
    run_state st{p};

    // The design conditions a test does not set: no echo, no progress lines,
    // one case, demands from population without a population table.
    net_run() {
        st.cond.n_case = 1;
        st.cond.conv_tol = 0.001f;
        st.cond.hwl = 55;
        st.cond.lwl = 50;
        st.cond.diam_given = 1;
    }

    // Reads the sections (each without its "*" marker): the node rows with
    // their "E" row, the loop list with its "E", the attribute table (or the
    // case-flow table with flow_given 1), and whatever follows (categories,
    // counts, points).
    void load(const std::string& nodes, const std::string& loops, const std::string& attrs,
              const std::string& tail = "") {
        st.cond.diam_design = st.cond.diam_given == 0 ? 1 : 0;
        start_stages(st, "*\n" + nodes + "*\n" + loops + "*\n" + attrs + tail);
        run_point at;
        read_network(st, at);  // the run's own sequence
        assemble_model(st);
        build_solve_index(st);
    }

    // The case tables of the design flows (steps 1 and 3 of a case).
    void begin_case(int c) {
        st.case_no = c;
        const long long n = static_cast<long long>(st.node_count);
        const long long L = st.loop_count;
        const long long P = static_cast<long long>(st.loop_maxpipe);
        st.lp_loss.create(L, P);
        st.lp_pchg.create(L, P);
        st.lp_coef.create(L, P);
        st.node_demand.create(n);
        st.in_flow.create(n, 3);
        st.out_flow.create(n, 3);
        st.node_thru.create(n);
        for (auto* t : {&st.in_ratio, &st.out_ratio, &st.in_pop, &st.out_pop, &st.in_qdom,
                        &st.out_qdom, &st.in_qfire, &st.out_qfire, &st.in_qmisc, &st.out_qmisc})
            t->create(n, 3);
        st.misc_count_cum.create(n, st.cond.n_misc);
        st.misc_qty_cum.create(n, st.cond.n_misc);
        st.lp_flow.create(L, P);
        st.node_qsum.create(n);
        st.lp_slope.create(L, P);
    }

    // The head tables (step 8 of a case).
    void head_tables() {
        const long long L = st.loop_count;
        const long long P = static_cast<long long>(st.loop_maxpipe);
        for (auto* t : {&st.lp_gh_s, &st.lp_gh_e, &st.lp_nq_s, &st.lp_nq_e, &st.lp_head_s,
                        &st.lp_head_e, &st.lp_cum_s, &st.lp_cum_e, &st.lp_stat_s, &st.lp_stat_e,
                        &st.lp_pchg_dh, &st.lp_pchg_s, &st.lp_pchg_e})
            t->create(L, P);
        st.lp_pchg_label.create(L, P);
    }

    // Population table rows (pop, hour_ratio) and the domestic conditions.
    void population(int unit_supply, float peak, const std::vector<std::pair<float, float>>& rows) {
        st.dom.unit_supply = unit_supply;
        st.dom.peak_ratio = peak;
        st.dom.n_pop = static_cast<int32_t>(rows.size());
        st.pop.create(st.dom.n_pop);
        st.hour_ratio.create(st.dom.n_pop);
        for (size_t r = 0; r < rows.size(); ++r) {
            st.pop(static_cast<long long>(r + 1)) = rows[r].first;
            st.hour_ratio(static_cast<long long>(r + 1)) = rows[r].second;
        }
    }

    // Node row of a name.
    int node(const std::string& name) const {
        for (int n = 1; n <= static_cast<int>(st.node_count); ++n)
            if (st.node_label(n) == name) return n;
        ADD_FAILURE() << "no node " << name;
        return 0;
    }

    const std::vector<std::string>& log() const { return p.all_lines; }
};

}  // namespace kanmo::test
