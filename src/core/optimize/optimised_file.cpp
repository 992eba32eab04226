/*
 * Builds the design's data file through the document model rather than byte edits. It reads the
 * engineer's file, puts each chosen diameter into the node rows, sets the diameter switch to
 * given, clears the sizing data and takes the model's pressures. It then writes the document in
 * the encoding the original was read in.
 */
#include "optimize/optimised_file.h"

#include <algorithm>

#include "document/read_document.h"
#include "document/write_document.h"
#include "output/cp932.h"

namespace kanmo {

namespace {

// As the data file's reader decides it.
bool is_utf8_file(const std::string& bytes) {
    // A byte-order mark means UTF-8. Otherwise the text before the first 0x1A must hold some
    // non-ASCII byte and be valid UTF-8, so a pure ASCII file counts as CP932.
    if (bytes.starts_with("\xEF\xBB\xBF")) return true;
    const std::string text = bytes.substr(0, bytes.find('\x1A'));
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && is_valid_utf8(text);
}

}  // namespace

std::string optimised_data_file(const design_model& m, const std::string& name,
                                const std::string& bytes, const std::vector<int>& choice) {
    data_document doc = read_document(name, bytes);
    const slot_diameters mm = m.slot_diameters_mm(choice);
    // mm[i + 1] belongs to doc.nodes[i], because mm rows count from 1; a slot of 0 keeps the
    // diameter read from the file.
    for (size_t i = 0; i < doc.nodes.size() && i + 1 < mm.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            if (mm[i + 1][k] > 0) doc.nodes[i].diam[k] = mm[i + 1][k];
    doc.cond.diam_given = 1;
    doc.sizing = {};
    doc.pressure = m.pressure();
    return write_document(doc,
                          is_utf8_file(bytes) ? document_encoding::utf8 : document_encoding::cp932);
}

}  // namespace kanmo
