// 最適口径: the search for the cheapest standard diameters that keep every
// node's design pressure in every load case.
//
// It starts from the rule's design and the largest diameters, evolves a
// population of designs by differential evolution over the diameter indexes
// (a design that keeps the pressures beats one that does not, two that keep
// them compare by cost, two that do not by the head they miss), and
// finishes every stalled population with a local search: one pipe a size
// smaller, or one smaller and another larger, while that saves money and
// keeps the pressures.  A stalled population is then started again, random
// but for the best design.  The same seed gives the same sequence of designs;
// the time budget decides where it stops.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "optimize/design_model.h"

namespace kanmo {

struct search_options {
    uint64_t seed = 1;
    double seconds = 60;            // time budget
    long long max_evaluations = 0;  // 0: no limit but the time
    // Designs whose solve is kept to be looked up when they come again; the
    // memory is emptied when it holds more (a long search on a large network).
    size_t remembered = 2000000;
    // Set by the front end (from the progress callback: the engineer pressed
    // 中止): the search ends as if its budget were spent, with the best
    // design found so far.
    const bool* stop = nullptr;
};

// Solves a batch of choices; results[i] for choices[i].  A front end may
// spread the batch over several models (threads); the results must be
// those of design_model::evaluate.
using batch_evaluator = std::function<void(const std::vector<std::vector<int>>& choices,
                                           std::vector<design_result>& results)>;

// One model, one choice after the other.
batch_evaluator serial_evaluator(design_model& model);

struct search_progress {
    long long evaluations = 0;
    double seconds = 0;
    const design_result* best = nullptr;
};

struct search_result {
    std::vector<int> rule;  // the rule's design and its solve
    design_result rule_result;
    std::vector<int> best;  // the best design found and its solve
    design_result best_result;
    long long evaluations = 0;  // designs solved (repeats are looked up)
    double seconds = 0;
};

// True when a is the better design: one that keeps the pressures beats one
// that does not; then the lower cost, or the smaller shortfall.
bool better_design(const design_result& a, const design_result& b);

// One search, run in slices: each step searches on until its slice of time
// is over (it stops only between two batches of designs) and keeps its
// place for the next.  The designs it solves and the one it finds are the
// same however it is sliced.  A budget of nothing throws die_error at once.
// `model` (and the stop flag of `opt`) must outlive the search.
class diameter_search {
public:
    diameter_search(design_model& model, const batch_evaluator& eval, const search_options& opt,
                    std::function<void(const search_progress&)> progress);
    ~diameter_search();
    diameter_search(const diameter_search&) = delete;
    diameter_search& operator=(const diameter_search&) = delete;

    // Searches on for about `slice` seconds (0: one batch); true once the
    // search has ended.
    bool step(double slice);
    // The result of an ended search.  A search that found no design keeping
    // the pressures throws die_error (the cause names the node, the case
    // and the best head reached).
    search_result result();

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

// Searches until the budget is spent, or until the designs it can reach
// are all solved (a network with few designed pipes): a diameter_search
// stepped to its end.  `progress` is called after every batch.
search_result search_diameters(design_model& model, const batch_evaluator& eval,
                               const search_options& opt,
                               const std::function<void(const search_progress&)>& progress);

}  // namespace kanmo
