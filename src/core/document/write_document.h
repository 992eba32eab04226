// Writing the data document as a data file.
//
// The file is written as an engineer would lay it out: CRLF line ends, CP932
// or UTF-8 (with its byte-order mark), before every section's marker a
// Japanese heading that names the section (the format passes over such
// text), the column captions of a table just above its marker, tables in
// aligned columns, and names in double quotes where they must be (a comma,
// blanks at either end, a name that is exactly "*", an empty name).  Numbers
// are written with the fewest decimals that read back to the same value.
#pragma once

#include <string>

#include "document/data_document.h"

namespace kanmo {

// The file's bytes.  A document the format cannot hold (see check_document)
// throws die_error with the first problem and its place.
std::string write_document(const data_document& doc, document_encoding enc);

}  // namespace kanmo
