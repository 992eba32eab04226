// Solution stage: every load case from the highest number down to case 1,
// each followed by its report stage.  When the diameters are designed the
// cases run twice: a sizing pass that chooses the diameters (their envelope
// over all cases), then a check pass that recomputes every case with them.
//
// Case tables are created zero-filled at the step of the case that first
// fills them and released at the end of the case, so nothing carries over
// into the next case.  The working diameters, their envelope, the pipe-type
// names, the closed-loop head change and the supply totals live for the
// whole stage.
#include "app/stages.h"
#include "data/run_state.h"
#include "network/flow_accumulation.h"
#include "reports/report_case.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

struct shape {
    long long nodes;  // node rows 0..node_count
    long long loops;  // loops 0..loop_count
    long long pipes;  // positions 0..loop_maxpipe
};

shape shape_of(const run_state& st) {
    return {turns(st.node_count), st.loop_count, turns(st.loop_maxpipe)};
}

void release_case_tables(run_state& st) {
    st.lp_loss.release();
    st.lp_pchg.release();
    st.lp_coef.release();
    st.node_demand.release();
    st.in_flow.release();
    st.out_flow.release();
    st.node_thru.release();
    for (auto* t : {&st.in_ratio, &st.out_ratio, &st.in_pop, &st.out_pop, &st.in_qdom, &st.out_qdom,
                    &st.in_qfire, &st.out_qfire, &st.in_qmisc, &st.out_qmisc, &st.misc_count_cum,
                    &st.misc_qty_cum})
        t->release();
    st.lp_flow.release();
    st.node_qsum.release();
    st.lp_slope.release();
    st.loop_err.release();
    st.loop_dq.release();
    st.loop_shq.release();
    for (auto* t :
         {&st.lp_hq, &st.lp_cum_hq, &st.lp_cum_h, &st.lp_vel, &st.lp_grad, &st.lp_gh_s, &st.lp_gh_e,
          &st.lp_nq_s, &st.lp_nq_e, &st.lp_head_s, &st.lp_head_e, &st.lp_cum_s, &st.lp_cum_e,
          &st.lp_stat_s, &st.lp_stat_e, &st.lp_pchg_dh, &st.lp_pchg_s, &st.lp_pchg_e})
        t->release();
    st.lp_pchg_label.release();
}

}  // namespace

void end_case(run_state& st) {
    release_case_tables(st);
    reset_case(st);
}

// Steps 1 to 9 of a case: everything up to its report stage.
void solve_case(run_state& st) {
    const shape sh = shape_of(st);
    const bool points = st.cond.n_press > 0;

    st.lp_loss.create(sh.loops, sh.pipes);
    st.lp_pchg.create(sh.loops, sh.pipes);
    st.node_demand.create(sh.nodes);
    st.in_flow.create(sh.nodes, 3);
    st.out_flow.create(sh.nodes, 3);
    st.node_thru.create(sh.nodes);
    st.lp_coef.create(sh.loops, sh.pipes);

    if (points) mark_device_pipes(st);

    for (auto* t : {&st.in_ratio, &st.out_ratio, &st.in_pop, &st.out_pop, &st.in_qdom, &st.out_qdom,
                    &st.in_qfire, &st.out_qfire, &st.in_qmisc, &st.out_qmisc})
        t->create(sh.nodes, 3);
    st.misc_count_cum.create(sh.nodes, st.cond.n_misc);
    st.misc_qty_cum.create(sh.nodes, st.cond.n_misc);
    design_flows(st);
    if (st.opt.observer) st.opt.observer->flows_designed(st);

    st.node_thru.release();
    st.lp_flow.create(sh.loops, sh.pipes);
    st.node_qsum.create(sh.nodes);
    st.lp_slope.create(sh.loops, sh.pipes);
    init_loop_flows(st);

    if (st.diam_fixed == 0) size_pipes(st);
    assign_types(st);

    st.lp_slope.release();
    st.out_flow.release();
    st.in_flow.release();
    balance_loops(st);

    for (auto* t :
         {&st.lp_gh_s, &st.lp_gh_e, &st.lp_nq_s, &st.lp_nq_e, &st.lp_head_s, &st.lp_head_e,
          &st.lp_cum_s, &st.lp_cum_e, &st.lp_stat_s, &st.lp_stat_e, &st.lp_pchg_dh})
        t->create(sh.loops, sh.pipes);
    if (points) {
        st.lp_pchg_s.create(sh.loops, sh.pipes);
        st.lp_pchg_e.create(sh.loops, sh.pipes);
    }
    compute_heads(st);

    st.lp_pchg_label.create(sh.loops, sh.pipes);
    if (points && st.diam_fixed == 0) log_device_table(st);
    if (points) label_device_pipes(st);
    if (st.opt.observer) st.opt.observer->heads_computed(st);
}

void solve_cases(run_state& st, void (*report)(run_state&)) {
    build_solve_index(st);
    for (;;) {
        bool again = false;
        for (st.case_no = st.cond.n_case; st.case_no >= 1; --st.case_no) {
            try {
                solve_case(st);
                if (report != nullptr) report(st);
            } catch (const die_error& e) {
                throw name_pipe_fault(st, e);
            }
            if (st.opt.observer) st.opt.observer->case_reported(st);
            end_case(st);
            if (st.case_no == 1 && st.diam_fixed == 0) {
                st.diam_fixed = 1;
                again = true;
                break;
            }
        }
        if (!again) return;
    }
}

void solve_cases(run_state& st) {
    solve_cases(st, report_case);
}

}  // namespace kanmo
