// The network of one load case as kanmo solved it, written as an EPANET 2.2
// input file, so that an engineer can open the design in EPANET and check the
// loop balancing against a solver of its own.
//
// epanet_capture watches the solution stage (case_observer) and copies, in the
// wanted load case of the final pass, everything the file needs before the
// case loop releases its tables: the design flows of the sections when they
// are complete, then the balanced flows, losses, working diameters and heads
// of every loop pipe.  epanet_inp turns that copy into the text of the file.
//
// What maps to what:
//   node row 1 (the supply)  -> reservoir, total head = lwl
//   every other node          -> junction, elevation = ground height,
//                                base demand = the node's design draw, L/s,
//                                by continuity of the design flows of the
//                                exported sections that enter and leave it
//   every section on a loop   -> pipe, in the node table's direction, length,
//     or path                    working diameter (mm), Hazen-Williams C
//   reducing valve on a path  -> PRV behind the pipe that leads into the node,
//                                pressure setting = wanted head - ground height
//   booster pump on a path    -> pump behind that pipe, one-point head curve
//                                at kanmo's flow and head rise
//   point on a closed loop    -> left out (kanmo balances the loop flows
//                                without it), with a warning
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/case_observer.h"
#include "export/epanet_layout.h"

namespace kanmo {

// A node of the node table.
struct epanet_node {
    std::string name;  // node_label
    float ground = 0;  // ground height, m
};

// A section that a loop or path walks: one EPANET pipe.
struct epanet_pipe {
    int sect = 0;                    // section number
    int from = 0;                    // upstream node row of the node table
    int to = 0;                      // successor node row
    float length = 0;                // m
    float diam = 0;                  // working diameter, m, at the section's first position
    float coef = 0;                  // Hazen-Williams C
    double design_flow = 0;          // design flow of the case, m3/s, node-table direction
    double flow = 0;                 // balanced flow, m3/s, node-table direction
    double loss = 0;                 // head loss, m, node-table direction (from minus to)
    std::vector<float> other_diams;  // working diameters of later positions that differ
    bool on_closed_loop = false;     // some closed loop walks it
    // The pressure-change point that the pipe leads into (its successor), as
    // the solution marked it; 0 = none.
    int point = 0;            // row of the point table
    float point_setting = 0;  // the point's setting as the case used it, m (> 0 booster)
    float head_from = 0;      // kanmo's heads at the two ends at the marked position, m
    float head_to = 0;
};

// A loop position, for the comparison of heads along kanmo's walk.
struct epanet_position {
    int loop = 0;
    int pos = 0;
    int pipe = -1;  // index into epanet_model::pipes; -1 = no node-table pipe
    int from = 0;   // node rows of lp_from and lp_to (0 = named in no row)
    int to = 0;
    bool forward = true;  // the loop walks the pipe in the node table's direction
    bool closed = false;  // the loop is a closed loop
    float head_s = 0;     // hydraulic heads at the start and end node, m
    float head_e = 0;
    double loss = 0;  // lp_loss, m, along the walk
    double flow = 0;  // lp_flow, m3/s, along the walk
};

struct epanet_model {
    std::string title;      // project title (may be empty)
    std::string case_name;  // name of the load case
    int case_no = 0;
    float lwl = 0;       // low water level of the supply reservoir, m
    float conv_tol = 0;  // convergence limit of the loop balancing, m
    int loop_count = 0;
    std::vector<epanet_node> nodes;          // index = node row; row 0 unused
    std::vector<epanet_pipe> pipes;          // in section order
    std::vector<epanet_position> positions;  // in loop, then position order
    // Sections that no loop or path walks (no hydraulic data): section -> (from, to).
    std::map<int, std::pair<int, int>> unwalked;
    // Loop positions that name no pipe of the node table.
    struct missing_pipe {
        int loop = 0;
        long long pipe = 0;  // position on the loop
        std::string from, to;
    };
    std::vector<missing_pipe> missing;
    // Node row -> its place (m) from the data file's coordinates block.
    std::map<int, layout_point> places;
};

// The text of the EPANET input file and what the file could not carry.
struct epanet_file {
    std::string text;                   // UTF-8, LF line ends
    std::vector<std::string> warnings;  // one line each, for stderr
    std::vector<std::string> node_id;   // EPANET ID per node row ("" = not exported)
    std::vector<std::string> pipe_id;   // EPANET ID per entry of epanet_model::pipes
};

epanet_file epanet_inp(const epanet_model& m);

// The EPANET ID for a node name: printable ASCII without blanks, ';' or '"',
// at most 31 characters, full-width letters and digits folded to ASCII;
// "N" + row when nothing usable is left.  Uniqueness is the caller's.
std::string epanet_safe_id(const std::string& name, int row);

// Watches the solution stage and copies load case `want_case` of the final
// pass (the pass with the working diameters fixed).
class epanet_capture : public case_observer {
public:
    explicit epanet_capture(int want_case) : want_case_(want_case) {}

    void flows_designed(const run_state& st) override;
    void heads_computed(const run_state& st) override;

    int want_case() const { return want_case_; }
    bool captured() const { return captured_; }
    const epanet_model& model() const { return model_; }

private:
    int want_case_;
    bool captured_ = false;
    std::map<int, double> design_flow_;  // section -> design flow, m3/s
    epanet_model model_;
};

}  // namespace kanmo
