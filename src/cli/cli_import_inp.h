// kanmo-cli --import-inp: an EPANET input file imported as a data file,
// without running it.
#pragma once

#include <string>

#include "document/data_document.h"

namespace kanmo {

// Imports `inp_path`, writes the data file `out_path`; what the import left
// out goes to stderr, one line each.  The exit status: 0 written, 1 with the
// cause on stderr and nothing written.
int cli_import_inp(const std::string& inp_path, const std::string& out_path, document_encoding enc);

}  // namespace kanmo
