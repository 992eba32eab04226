// What the engineer reads of a search for the cheapest diameters: a line of
// progress while it runs, and at its end the table of the rule's design
// against the optimised one (costs, the saving, the lowest effective head of
// every case and where, the pipes whose diameter changed).
#pragma once

#include <string>
#include <vector>

#include "optimize/design_model.h"
#include "optimize/diameter_search.h"

namespace kanmo {

// A designed pipe whose diameter the optimised design changed from the rule's.
struct changed_pipe {
    std::string from, to;  // upstream node and successor, as the node table has it
    float length = 0;      // m
    float rule_mm = 0;     // the rule's diameter and the optimised one, mm
    float best_mm = 0;
};

std::vector<changed_pipe> changed_pipes(const design_model& m, const search_result& r);

std::string progress_line(const design_model& m, const search_progress& p);

std::vector<std::string> optimize_summary(const design_model& m, const search_result& r);

}  // namespace kanmo
