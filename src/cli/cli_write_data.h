// kanmo-cli --write-data: a data file read into the data document and
// written again, laid out and headed, without running it.
#pragma once

#include <string>

#include "document/data_document.h"

namespace kanmo {

// Writes a data file's bytes to `out_path`; false, with the cause on stderr,
// when it cannot be written.
bool write_data_bytes(const std::string& out_path, const std::string& bytes);

// Reads `data_file`, writes `out_path`; the exit status (0 written, 1 with
// the cause on stderr).
int cli_write_data(const std::string& data_file, const std::string& out_path,
                   document_encoding enc);

}  // namespace kanmo
