// libFuzzer target: the web page editor's JSON text on arbitrary bytes.
//
// The text is read as JSON and, when it reads, as the editor's document: its
// network (faults at their place, the node table and loop list kept or
// derived) and its table checks.  Every fault must end in a die_error with a
// cause; anything else is a finding (a crash, a sanitizer report, a hang), and
// so is JSON text that the core writes and cannot read back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/die_error.h"
#include "document/editor_checks.h"
#include "document/editor_json.h"
#include "document/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kanmo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json_value v;
    try {
        v = parse_json(text);
    } catch (const die_error&) {
        return 0;
    }
    const std::string written = write_json(v);
    if (write_json(parse_json(written)) != written) std::abort();
    try {
        const editor_network n = read_editor_network(v);
        if (n.complete) write_json(tables_json(n.rows, n.end, n.loops));
        table_problems(v);
    } catch (const die_error&) {
    }
    return 0;
}
