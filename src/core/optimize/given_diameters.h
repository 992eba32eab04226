// The data file of a design: the engineer's own file with every pipe's
// diameter given in the node table, the diameter switch set to "given" and
// the diameter design data (sections 10 to 13) taken out.  Everything else —
// comments, headings, layout, encoding, line ends — stays as it was, so the
// file runs to the ordinary report of that design.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kanmo {

// Diameters per node-table row (index 1..) and slot (0..2), mm; 0 leaves the
// slot as it stands.
using slot_diameters = std::vector<std::array<float, 3>>;

// The file `bytes` (read before, named `name` in errors) with the diameters
// given.  The sections must lie on lines of their own (a section that
// shares a line with the next one cannot be taken out); otherwise die_error.
std::string with_given_diameters(const std::string& name, const std::string& bytes,
                                 const slot_diameters& mm);

// A diameter as the shortest text that reads back as the same 32-bit float.
std::string diameter_text(float mm);

}  // namespace kanmo
