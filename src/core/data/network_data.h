// The network model: node table, loops and open paths, loop-pipe table,
// sections and slot tables.
#pragma once

#include <string>

#include "data/table.h"

namespace kanmo {

struct network_data {
    // Node table (created by the run driver; rows 1..node_count).
    tbl<std::string> node_name{"node_name"};
    tbl2<std::string> succ_name{"succ_name"};
    tbl2<float> succ_diam{"succ_diam"};
    tbl2<float> succ_len{"succ_len"};
    tbl2<float> succ_type{"succ_type"};
    tbl<float> node_in{"node_in"};
    tbl<float> node_out{"node_out"};
    tbl<std::string> node_label{"node_label"};
};

}  // namespace kanmo
