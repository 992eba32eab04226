// The report stage of a case.  In the sizing pass of a run with designed
// diameters it writes only the diameter study (and after case 1 the print
// start time and the cost summary on the log); in the check pass the supply
// statement, the hydraulic tables chosen by print_opt and after case 1 the
// approximate construction cost.
#include "reports/report_case.h"

#include "data/run_state.h"
#include "reports/reports.h"
#include "solver/head_loss.h"

namespace kanmo {

void report_case(run_state& st) {
    report_study(st);
    vel_grad_for_report(st);
    if (st.diam_fixed == 1 && st.cond.stmt_opt != 0 && st.cond.flow_given != 1)
        report_supply(st);

    if (st.diam_fixed != 0) {
        switch (st.cond.print_opt) {
            case 1:
                report_nodes(st);
                report_pipes(st);
                break;
            case 2:
                report_routes(st);
                break;
            case 4:
                report_nodes(st);
                report_routes(st);
                break;
            case 5:
                // No hydraulic table and no cost table.
                return;
            default:
                report_nodes(st);
                report_pipes(st);
                report_routes(st);
                break;
        }
    }

    if (st.case_no == 1) report_cost(st);
}

}  // namespace kanmo
