/*
 * Imports an EPANET input file into a data document and writes it as a data file without running
 * it. The input is read whole as binary bytes; import_inp builds the document and write_document
 * encodes it as CP932 or UTF-8. The import warnings are printed only after encoding succeeds. Any
 * die_error from the import or the encoding returns 1 before anything is written to out_path.
 */
#include "cli_import_inp.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/file_path.h"
#include "cli_write_data.h"
#include "data/die_error.h"
#include "document/write_document.h"
#include "import/import_inp.h"

namespace kanmo {

int cli_import_inp(const std::string& inp_path, const std::string& out_path,
                   document_encoding enc) {
    std::ifstream in(file_path(inp_path), std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kanmo-cli: --import-inp: cannot read %s\n", inp_path.c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string bytes;
    try {
        const inp_import imp = import_inp(text);
        bytes = write_document(imp.doc, enc);
        for (const std::string& w : imp.warnings)
            std::fprintf(stderr, "kanmo-cli: EPANET import: %s\n", w.c_str());
    } catch (const die_error& e) {
        std::fprintf(stderr, "kanmo-cli: EPANET import: %s\n", e.cause().c_str());
        return 1;
    }
    if (!write_data_bytes(out_path, bytes)) return 1;
    std::fprintf(stderr, "kanmo-cli: %s imported, data file written to %s (%s)\n", inp_path.c_str(),
                 out_path.c_str(), enc == document_encoding::utf8 ? "UTF-8" : "CP932");
    return 0;
}

}  // namespace kanmo
