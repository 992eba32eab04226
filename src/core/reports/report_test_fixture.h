// A run state with a small network filled in directly, for the report
// tables' tests: the loops are given as lists of node names, the node table
// and the section numbers follow from them, and every loop-pipe value starts
// at a plain default that a test may change.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "test_support.h"

namespace kanmo::test {

struct report_fixture {
    scripted_platform plat;
    run_state st{plat};

    report_fixture() {
        st.cond.rep_to_file = 1;
        mesout_open(st);
        st.title = "テスト水道";
        st.cond.n_case = 2;
        st.case_name.create(2);
        st.case_name(1) = "平常時";
        st.case_name(2) = "火災時";
        st.case_no = 1;
        st.diam_fixed = 1;
    }

    // Loops as node-name walks; a walk that returns to its first node is a
    // closed loop.  Each new pipe becomes a section of its first node, in the
    // order the walks meet them; a pipe met again (either way round) keeps
    // its number.
    void build(const std::vector<std::vector<std::string>>& walks) {
        std::vector<std::string> names;
        auto node_of = [&](const std::string& n) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == n) return static_cast<long long>(i + 1);
            names.push_back(n);
            return static_cast<long long>(names.size());
        };
        struct pipe { std::string a, b; };
        std::vector<pipe> sections;
        long long maxp = 0;
        for (auto& w : walks) {
            maxp = std::max<long long>(maxp, static_cast<long long>(w.size()) - 1);
            for (auto& n : w) node_of(n);
        }
        st.loop_count = static_cast<int>(walks.size());
        st.loop_maxpipe = static_cast<float>(maxp);
        const long long nl = st.loop_count;
        st.loop_pipes.create(nl);
        st.loop_no.create(nl);
        st.loop_open.create(nl);
        for (auto* t : {&st.lp_from, &st.lp_to, &st.lp_tname, &st.lp_pchg_label}) t->create(nl, maxp);
        for (auto* t : {&st.lp_sec, &st.lp_dir, &st.lp_diam, &st.lp_len, &st.lp_coef, &st.lp_vel,
                        &st.lp_grad, &st.lp_gh_s, &st.lp_gh_e, &st.lp_head_s, &st.lp_head_e,
                        &st.lp_stat_s, &st.lp_stat_e, &st.lp_cum_e, &st.lp_pchg, &st.lp_pchg_dh})
            t->create(nl, maxp);
        st.lp_flow.create(nl, maxp);
        st.lp_loss.create(nl, maxp);
        for (long long L = 1; L <= nl; ++L) {
            const auto& w = walks[static_cast<size_t>(L - 1)];
            st.loop_pipes(L) = static_cast<float>(w.size() - 1);
            st.loop_no(L) = static_cast<float>(L);
            st.loop_open(L) = w.front() == w.back() ? 0.0f : 1.0f;
            for (size_t j = 1; j < w.size(); ++j) {
                const std::string& a = w[j - 1];
                const std::string& b = w[j];
                long long sec = 0;
                for (size_t s = 0; s < sections.size() && sec == 0; ++s)
                    if ((sections[s].a == a && sections[s].b == b) ||
                        (sections[s].a == b && sections[s].b == a))
                        sec = static_cast<long long>(s + 1);
                if (sec == 0) {
                    sections.push_back({a, b});
                    sec = static_cast<long long>(sections.size());
                }
                const auto jj = static_cast<long long>(j);
                st.lp_from(L, jj) = a;
                st.lp_to(L, jj) = b;
                st.lp_sec(L, jj) = static_cast<float>(sec);
                st.lp_dir(L, jj) = sections[static_cast<size_t>(sec - 1)].a == a ? 0.0f : 1.0f;
                st.lp_diam(L, jj) = 0.15f;
                st.lp_len(L, jj) = 100.0f;
                st.lp_coef(L, jj) = 110.0f;
                st.lp_flow(L, jj) = 0.01;
                st.lp_loss(L, jj) = 1.0;
                st.lp_vel(L, jj) = 0.5f;
                st.lp_grad(L, jj) = 0.01f;
                st.lp_gh_s(L, jj) = 10.0f;
                st.lp_gh_e(L, jj) = 10.0f;
                st.lp_head_s(L, jj) = 50.0f;
                st.lp_head_e(L, jj) = 49.0f;
                st.lp_stat_s(L, jj) = 55.0f;
                st.lp_stat_e(L, jj) = 55.0f;
                st.lp_cum_e(L, jj) = 1.0f;
            }
        }

        const long long nn = static_cast<long long>(names.size());
        st.node_count = static_cast<float>(nn);
        st.sect_count = static_cast<float>(sections.size());
        st.node_name.create(500);
        st.node_label.create(500);
        st.succ_name.create(500, 3);
        st.node_out.create(400);
        st.out_sec.create(nn, 3);
        st.node_gh.create(nn);
        st.node_case.create(nn);
        st.hydrant_q.create(nn);
        for (long long i = 1; i <= nn; ++i) {
            st.node_name(i) = names[static_cast<size_t>(i - 1)];
            st.node_label(i) = st.node_name(i);
            st.node_gh(i) = 10.0f;
        }
        for (size_t s = 0; s < sections.size(); ++s) {
            const long long i = node_of(sections[s].a);
            const long long k = static_cast<long long>(st.node_out(i)) + 1;
            st.node_out(i) = static_cast<float>(k);
            st.succ_name(i, k) = sections[s].b;
            st.out_sec(i, k) = static_cast<float>(s + 1);
        }
    }

    // A single open route N1 -> N2 -> ... through n pipes.
    void build_route(int n) {
        std::vector<std::string> w;
        for (int i = 1; i <= n + 1; ++i) w.push_back("N" + std::to_string(i));
        build({w});
    }

    const std::vector<std::string>& report() const { return plat.report; }
};

// The lines of a report from index `from` on, `count` of them.
inline std::vector<std::string> slice(const std::vector<std::string>& v, size_t from,
                                      size_t count) {
    if (from >= v.size()) return {};
    return std::vector<std::string>(v.begin() + static_cast<long>(from),
                                    v.begin() + static_cast<long>(std::min(v.size(), from + count)));
}

}  // namespace kanmo::test
