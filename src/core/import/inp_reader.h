// An EPANET input file (.inp) read into its sections, as EPANET holds them:
// IDs, numbers in the file's own units, links between node IDs.  Nothing is
// converted or mapped here (inp_to_network does that); what this reader
// decides is only what the file says.
//
// The file comes from outside: a line that cannot be read ends the reading
// with a die_error whose cause names the line and the section, in Japanese.
// Sections and items that mean nothing to a steady state of base demands
// (patterns, controls, rules, emitters, water quality, ...) are noted in
// `left_out`, one line each, so that the engineer knows what was not carried.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kanmo {

// The flow units EPANET knows.  The first five make the file US units (feet,
// inches, psi), the others SI (metres, millimetres, metres of head).
enum class inp_flow_unit { cfs, gpm, mgd, imgd, afd, lps, lpm, mld, cmh, cmd, cms };

// The pressure units of PRV settings and the like.
enum class inp_pressure_unit { by_flow_unit, psi, kpa, meters, bar, feet };

struct inp_junction {
    std::string id;
    double elev = 0;
    double demand =
        0;  // base demand, flow units: the [JUNCTIONS] value or the sum of its [DEMANDS]
    std::string comment;
    int line = 0;
};

// A reservoir or a tank: a node with a fixed or stored head.
struct inp_source {
    std::string id;
    bool tank = false;
    double head = 0;  // reservoir: total head; tank: bottom elevation
    double init = 0;  // tank levels above the bottom
    double min = 0;
    double max = 0;
    std::string comment;
    int line = 0;
};

enum class inp_pipe_status { open, closed, check_valve };

struct inp_pipe {
    std::string id, from, to;
    double length = 0;
    double diam = 0;
    double rough = 0;
    double minor = 0;
    inp_pipe_status status = inp_pipe_status::open;
    std::string comment;
    int line = 0;
};

struct inp_pump {
    std::string id, from, to;
    std::string head_curve;  // HEAD curve ID; empty for a constant-power pump
    double power = 0;        // POWER, when given
    double speed = 1;
    bool has_pattern = false;
    std::string comment;
    int line = 0;
};

struct inp_valve {
    std::string id, from, to;
    double diam = 0;
    std::string type;  // PRV, PSV, PBV, FCV, TCV, GPV, PCV (upper case)
    double setting = 0;
    double minor = 0;
    std::string comment;
    int line = 0;
};

struct inp_network {
    std::vector<std::string> title;                // the [TITLE] lines
    std::vector<std::string> title_comments;       // comment lines of [TITLE], without the ';'
    inp_flow_unit flow_unit = inp_flow_unit::gpm;  // EPANET's default
    inp_pressure_unit pressure_unit = inp_pressure_unit::by_flow_unit;
    std::string headloss = "H-W";  // H-W, D-W or C-M
    double demand_multiplier = 1;
    double specific_gravity = 1;
    std::vector<inp_junction> junctions;
    std::vector<inp_source> sources;  // reservoirs and tanks in file order
    std::vector<inp_pipe> pipes;
    std::vector<inp_pump> pumps;
    std::vector<inp_valve> valves;
    std::map<std::string, std::vector<std::pair<double, double>>> curves;
    std::map<std::string, std::pair<double, double>> coords;  // node ID -> X, Y
    std::vector<std::string> left_out;  // what the file holds that no mapping carries
};

// Whether the flow unit makes the file US units (feet, inches).
bool inp_us_units(inp_flow_unit u);

// Reads the text of an EPANET input file: UTF-8 (with or without the byte
// order mark) or, when it is not valid UTF-8, the Japanese code page.
inp_network read_inp(std::string_view bytes);

}  // namespace kanmo
