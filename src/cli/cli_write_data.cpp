/*
 * Implements --write-data. The data file is read into the document and written back in the chosen
 * encoding, and the bytes replace whatever OUT.DAT held. A die_error from reading or writing
 * becomes exit 1 with its cause on stderr. write_data_bytes reports its own write failures.
 */
#include "cli_write_data.h"

#include <cstdio>
#include <fstream>

#include "app/file_path.h"
#include "data/die_error.h"
#include "document/read_document.h"
#include "document/write_document.h"

namespace kanmo {

bool write_data_bytes(const std::string& out_path, const std::string& bytes) {
    std::ofstream out(file_path(out_path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush count as a write failure.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kanmo-cli: --write-data: cannot write %s\n", out_path.c_str());
        return false;
    }
    return true;
}

int cli_write_data(const std::string& data_file, const std::string& out_path,
                   document_encoding enc) {
    std::string bytes;
    try {
        // If either step throws, out_path is not touched.
        bytes = write_document(read_document_file(data_file), enc);
    } catch (const die_error& e) {
        std::fprintf(stderr, "kanmo-cli: error: %s\n", e.cause().c_str());
        return 1;
    }
    if (!write_data_bytes(out_path, bytes)) return 1;
    std::fprintf(stderr, "kanmo-cli: data file written to %s (%s)\n", out_path.c_str(),
                 enc == document_encoding::utf8 ? "UTF-8" : "CP932");
    return 0;
}

}  // namespace kanmo
