// The network picture (管網図): one load case of the final pass drawn as an
// SVG page, A4 landscape, for the engineer to check the network by eye.
//
// picture_capture watches the solution stage (case_observer) and copies, in
// the load cases of the final pass, what the picture needs before the case
// loop releases the case's tables: the network as the EPANET export sees it
// (nodes, walked sections, diameters, flows, lengths for the layout), the
// node data table's values and rows, the pipe data table's rows, the loops
// and the booster pumps and reducing valves with their head changes.
// network_picture_svg turns one captured case into the SVG text.
//
// What the picture shows:
//   every node          a circle with its name, filled by the band of its
//                       effective head (head - ground height) as the node
//                       data table prints it; a red ring where the static
//                       pressure exceeds 74 m
//   the supply node     a reservoir with its high and low water levels
//   every section       a line, wider for a larger diameter, labelled with
//                       the diameter (mm) and the flow (L/s), an arrow in the
//                       direction of flow; a section that no loop or path
//                       walks is a thin dashed line without a label
//   closed loops        their number at the middle of their nodes
//   pumps and valves    a symbol on the pipe that leads into the point, with
//                       the head change as the route table prints it
//   title block         title, load case, data file, time of the run
//
// For a front end that shows the picture (the browser page): every node is a
// <g class="node"> and every section a <g class="pipe">, each carrying its
// row of the node or pipe data table in data-row (empty when the table has
// no row for it); the root <svg> carries the tables' column headings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/case_observer.h"
#include "export/epanet_export.h"
#include "export/epanet_layout.h"

namespace kanmo {

// A node of the node table as the picture draws it.
struct picture_node {
    std::string name;      // node_label
    float ground = 0;      // ground height, m
    bool has_row = false;  // the node data table has a row for it
    float head = 0;        // the row's values, m: hydraulic head,
    float effective = 0;   //   effective head (head - ground height)
    float pressure = 0;    //   and static pressure (static head - ground height)
    std::string row;       // the row as the node data table prints it
};

// A section of the node table.
struct picture_pipe {
    int sect = 0;
    int from = 0;  // node rows, in the node table's direction
    int to = 0;
    bool walked = false;  // a loop or path walks it: the values below are set
    float diam = 0;       // working diameter, m, at its first position
    double flow = 0;      // m3/s, positive from `from` to `to`
    std::string row;      // its row of the pipe data table
    // The booster pump (+1) or reducing valve (-1) the pipe leads into, 0 = none.
    int device = 0;
    int device_node = 0;   // node row of the point
    float device_dh = 0;   // head change, m, as the route table prints it (valve < 0)
    bool changed = false;  // a pipe whose diameter the search for the cheapest ones changed
};

// A loop or open path, in loop order.
struct picture_loop {
    std::string number;  // loop_no as the route table prints it
    bool closed = false;
    std::vector<int> nodes;  // node rows along its walk (0 = a name of no node)
};

struct picture_model {
    std::string title;
    std::string case_name;
    int case_no = 0;
    std::string data_file;  // the data file's name, without its folder
    std::string time;       // time of the run (the run header's start time)
    float hwl = 0;          // high and low water level of the supply, m
    float lwl = 0;
    std::vector<picture_node> nodes;  // index = node row; row 0 unused
    std::vector<picture_pipe> pipes;  // in section order
    std::vector<picture_loop> loops;
    epanet_model net;  // the same case as the EPANET export sees it
};

// Watches the solution stage and copies the load cases of the final pass:
// every case (want_case 0) or only case want_case.
class picture_capture : public case_observer {
public:
    explicit picture_capture(int want_case = 0) : want_case_(want_case) {}

    void flows_designed(const run_state& st) override;
    void heads_computed(const run_state& st) override;
    void case_reported(const run_state& st) override;

    // The captured case n, or nullptr when the run did not compute it.
    const picture_model* model(int n) const;
    // The captured case numbers, ascending.
    std::vector<int> cases() const;

private:
    bool wanted(const run_state& st) const;

    int want_case_;
    std::map<int, epanet_capture> net_;
    std::map<int, picture_model> models_;
};

// Node positions read from an EPANET input file's [COORDINATES] section, by
// node ID.  `error` is empty when the section was read; otherwise it says
// which line is wrong and why ("net.inp:12: ...").
struct node_coordinates {
    std::map<std::string, layout_point> at;
    std::string error;
};
node_coordinates read_inp_coordinates(std::string_view text, const std::string& file_name);

struct picture_svg {
    std::string text;   // the SVG document, UTF-8
    int from_file = 0;  // nodes placed from the coordinates
    int by_layout = 0;  // nodes placed by kanmo's layout
};

// The picture of a captured case.  With coordinates, a node whose name (or
// whose ID in kanmo's EPANET export) the coordinates hold is placed there;
// the others are placed by kanmo's layout, fitted to the nodes that are.
picture_svg network_picture_svg(const picture_model& m, const node_coordinates* coords = nullptr);

// The picture of case n of a capture; an empty text when the capture does not
// hold the case.  The one call a front end needs after a run.
std::string network_picture_svg(const picture_capture& capture, int n,
                                const node_coordinates* coords = nullptr);

// Marks the sections between the named nodes (either way round) as pipes
// whose diameter the search for the cheapest diameters changed: the picture
// draws them with a band under the line and a line of the legend.
void mark_changed_pipes(picture_model& m,
                        const std::vector<std::pair<std::string, std::string>>& ends);

// The effective-head band of the picture for a value as the node data table
// prints it: 0 below 15 m, 1 from 15 to 20, 2 to 30, 3 to 40, 4 to 50, 5 from 50.
int head_band(double effective_m);

}  // namespace kanmo
