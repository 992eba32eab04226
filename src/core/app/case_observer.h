// A watcher of the solution stage.  A front end that needs the state of a
// load case that the case loop releases at the end of the case (the EPANET
// export of kanmo-cli) sets one in run_options; the solution stage calls it
// in every case of every pass.  Without one nothing is called.
#pragma once

namespace kanmo {

struct run_state;

class case_observer {
public:
    virtual ~case_observer() = default;

    // The design flows of the case are complete: in_flow holds, for every
    // incoming slot of every node, the design flow of its section (m3/s).
    // case_no and diam_fixed tell which case of which pass this is.
    virtual void flows_designed(const run_state& st) { (void)st; }

    // The final solution of the case and its heads are complete (lp_flow,
    // lp_loss, lp_diam, lp_head_s/e ...); the report stage of the case is next.
    virtual void heads_computed(const run_state& st) { (void)st; }

    // The report stage of the case has run (lp_vel and lp_grad hold the
    // values the tables print); the case loop releases the case's tables next.
    virtual void case_reported(const run_state& st) { (void)st; }
};

}  // namespace kanmo
