// The units of an EPANET input file in kanmo's: litres per second, metres.
// The flow unit decides the rest, as in EPANET: CFS, GPM, MGD, IMGD and AFD
// make lengths, elevations and heads feet and diameters inches; the others
// metres and millimetres.
#pragma once

#include "import/inp_reader.h"

namespace kanmo {

// Litres per second in one flow unit (the exact definitions of the units).
double litres_per_second(inp_flow_unit u);

// Metres of water in one pressure unit of a valve setting.
double metres_per_pressure_unit(const inp_network& inp);

}  // namespace kanmo
