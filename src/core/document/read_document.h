// Reading a data file into the data document.
//
// The document is read by the run's own input stages, on a run that shows
// nothing: every question is answered はい, the log and the report go
// nowhere.  The values are taken from the run state before the model is
// assembled.  So a file that a run refuses is refused here with exactly the
// run's cause, and a file that reads is read by the same field rules.
#pragma once

#include <string>

#include "document/data_document.h"

namespace kanmo {

// Reads the bytes of a data file; `name` names the file in causes.  A file
// the run's input stages refuse throws die_error with the run's cause.
data_document read_document(const std::string& name, std::string bytes);

// Reads the data file at `path` (CP932 or UTF-8).
data_document read_document_file(const std::string& path);

}  // namespace kanmo
