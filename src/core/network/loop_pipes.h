// The connection check of the loop list: does the node table hold the pipe
// between two listed nodes, in either direction?
#pragma once

#include <string>

#include "network/slot_lookup.h"

namespace kanmo {

struct run_state;

// The plain scan: node rows from the first, their used slots (1 to
// node_out); the first slot with (label = from, successor = to) or
// (successor = from, label = to) ends it.  A row whose slot count cannot be
// walked ends the run when the scan reaches it.
bool pipe_exists_scan(const run_state& st, const std::string& from, const std::string& to);

// The same answer from a lookup of the (label, successor) pairs, built once
// from the node table as it stands; the table must not change while the
// finder is used.
class pipe_finder {
public:
    explicit pipe_finder(const run_state& st);
    bool exists(const std::string& from, const std::string& to) const;

private:
    const run_state& st_;
    long long walkable_end_ = 0;  // the first row the lookup does not cover
    pair_slots pairs_;
};

}  // namespace kanmo
