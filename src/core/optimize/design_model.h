// 最適口径: a network whose diameters are designed, held ready to be solved
// again and again with other standard diameters for its designed pipes.
//
// The model reads the data file and assembles the network once, designs the
// diameters by the rule (the sizing and check passes of an ordinary run,
// without reports), and then solves every load case of any choice of
// standard diameters exactly as a run of the data file with those diameters
// given would: the same loop balancing, heads, pumps and valves, the same
// effective heads as the node data table and the same total as the cost
// table.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/design_pressure.h"

namespace kanmo {

struct run_state;
class platform;

// Diameters per node-table row (index 1..) and slot (0..2), mm; 0 leaves the
// slot as the data file has it.
using slot_diameters = std::vector<std::array<float, 3>>;

// A pipe (section) whose diameter the search chooses.
struct designed_pipe {
    long long section = 0;
    std::string from, to;  // the node table's pipe: upstream node and successor
    float length = 0;      // m
    // The rows of the diameter table it may take (ascending diameters): at
    // least the minimum diameter, and priced for its pipe type.
    std::vector<int> rows;
    std::vector<std::pair<int, long long>> positions;  // loop positions carrying it
};

// A node's effective head against the design pressure of its case.
struct node_head {
    int case_no = 0;
    std::string node;
    float head = 0;  // effective head, m
    float need = 0;  // design pressure of the case, m
};

struct design_result {
    bool solved = false;            // every case balanced
    std::string failure;            // why not
    float cost = 0;                 // the cost table's total
    double shortfall = 0;           // sum over cases and checked nodes of the head missing, m
    std::vector<node_head> lowest;  // per case (case 1 first): the lowest checked node
    bool feasible() const { return solved && shortfall == 0; }
};

class design_model {
public:
    // Reads the data file (`bytes`, named `name` in errors) and designs it by
    // the rule.  The design pressures are the file's blocks with `over` on
    // top.  A file whose diameters are given, or that has no pipe to be
    // designed, throws die_error; so does a design pressure for a case the
    // file does not have or an exempt node it does not have.
    design_model(const std::string& name, const std::string& bytes, const design_pressure& over);
    ~design_model();
    design_model(const design_model&) = delete;
    design_model& operator=(const design_model&) = delete;

    const std::vector<designed_pipe>& pipes() const { return pipes_; }
    // The design pressure of a case, m, and all of them as the search used them.
    float need(int case_no) const { return need_[static_cast<size_t>(case_no)]; }
    const design_pressure& pressure() const { return pressure_; }
    int case_count() const;
    std::string case_name(int case_no) const;
    // Standard diameter of a diameter-table row, mm.
    float diameter_mm(int row) const;
    // The choice (an index into each pipe's rows) the rule's design gives; a
    // rule diameter that is not among the pipe's rows is taken to the next
    // larger allowed one.  Whether the rule's design solved at all.
    const std::vector<int>& rule_choice() const { return rule_choice_; }
    bool rule_solved() const { return rule_solved_; }
    // The largest allowed diameter of every pipe.
    std::vector<int> largest_choice() const;
    // Unit price × whole metres of pipe p with choice k: the pipe's share of
    // the total, for ranking moves before they are solved.
    double pipe_cost(size_t p, int k) const { return pipe_cost_[p][static_cast<size_t>(k)]; }

    // Solves every load case with the chosen diameters.
    design_result evaluate(const std::vector<int>& choice);

    // The diameter (mm) of every node-table slot in the design, for the data
    // file with the diameters given: the chosen ones for the designed pipes,
    // a kept pipe the rule raised to the minimum diameter at that minimum,
    // 0 (as it stands) for the others.
    slot_diameters slot_diameters_mm(const std::vector<int>& choice) const;

private:
    std::unique_ptr<platform> plat_;
    std::unique_ptr<run_state> st_;
    std::vector<float> need_;  // per case, [0] unused
    design_pressure pressure_;
    std::vector<designed_pipe> pipes_;
    std::vector<int> rule_choice_;
    bool rule_solved_ = false;
    std::vector<std::vector<double>> pipe_cost_;
    std::vector<float> kept_mm_;  // per section: the rule's diameter (mm)
    std::vector<bool> raised_;    // per section: a kept pipe the rule raised
    struct checked_node {
        long long row;
        int L;
        long long j;
        bool supply;
    };
    std::vector<checked_node> checked_;
    long long round_bound_ = -1;  // correction rounds a design may take; -1 none
};

}  // namespace kanmo
