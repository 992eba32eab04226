// An EPANET input file as a data document: the network of inp_to_network,
// its node table and loop list derived from the pipes, and for everything
// EPANET does not give the choices an engineer would make for a network
// whose flows and diameters are known:
//   flows given per node, one load case (平常時), diameters given, no pipe
//   types, the standard diameters those of the pipes (price 0), no lower
//   limit or minimum of the diameters, convergence limit 0.001 m, the
//   node and pipe data and the table by route in the report, report to file,
//   no echo of the input (no questions).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/data_document.h"

namespace kanmo {

struct inp_import {
    data_document doc;
    std::vector<std::string> warnings;  // what was left out or changed, one line each
};

// A file that kanmo cannot hold ends with a die_error (its cause in Japanese).
inp_import import_inp(std::string_view bytes);

}  // namespace kanmo
