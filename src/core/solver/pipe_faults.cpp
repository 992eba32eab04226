// The loop pipe behind an arithmetic fault of a case.  A division by zero in
// the solution nearly always comes from one pipe the engineer can mend: a
// pipe of a loop that the node table lacks (the connection check warned of
// it), a zero diameter or length, or a small pipe (Weston's formula) without
// flow.  The fault is named by that pipe, as the loop list writes it.
#include <cmath>
#include <string>

#include "data/run_state.h"
#include "network/loop_pipes.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

bool is_one_of(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

die_error at_pipe(const run_state& st, cause_id c, long long L, long long j) {
    return die_error(c, {std::to_string(L), st.lp_from(L, j), st.lp_to(L, j)});
}

}  // namespace

die_error name_pipe_fault(const run_state& st, const die_error& e) {
    if (!e.is(cause_id::arithmetic) || !st.lp_diam.created()) return e;
    const std::string& word = e.quantity_word();
    for (long long L = 1; L <= st.loop_count; ++L)
        for (long long j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            if (st.lp_diam(L, j) != 0) continue;
            if (st.lp_sec(L, j) == 0 && !pipe_exists_scan(st, st.lp_from(L, j), st.lp_to(L, j)))
                return at_pipe(st, cause_id::pipe_missing, L, j);
            return at_pipe(st, cause_id::pipe_zero_diameter, L, j);
        }
    if (is_one_of(word, {"hydraulic gradient", "slope"}))
        for (long long L = 1; L <= st.loop_count; ++L)
            for (long long j = 1; j <= turns(st.loop_pipes(L)); ++j)
                if (st.lp_len(L, j) == 0) return at_pipe(st, cause_id::pipe_zero_length, L, j);
    if (is_one_of(word, {"head loss", "velocity"}) && st.lp_flow.created())
        for (long long L = 1; L <= st.loop_count; ++L)
            for (long long j = 1; j <= turns(st.loop_pipes(L)); ++j)
                if (st.lp_diam(L, j) <= static_cast<float>(55.0 / 1000) && st.lp_flow(L, j) == 0)
                    return at_pipe(st, cause_id::weston_zero_flow, L, j);
    return e;
}

}  // namespace kanmo
