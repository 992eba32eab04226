// The web page's editor (データ作成) calls these: the document checked, an
// EPANET input file imported (and, with the data document, a data file's
// bytes opened and the document written as a data file).  Each call takes
// bytes (JSON text or a file), leaves its result (JSON text, file bytes, or
// the cause of a failure) for kanmo_doc_result, and returns 0 on success,
// 1 with the cause.
#include <emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "data/die_error.h"
#include "document/editor_checks.h"
#include "document/editor_json.h"
#include "import/inp_reader.h"
#include "import/inp_to_network.h"

namespace kanmo::web {

namespace {

// The last call's result, valid until the next call.
std::string& doc_result() {
    static std::string r;
    return r;
}

template <class F>
int answer(F&& f) {
    try {
        doc_result() = f();
        return 0;
    } catch (const die_error& e) {
        doc_result() = e.what();
    } catch (const std::exception& e) {
        doc_result() = std::string("内部エラー: ") + e.what();
    }
    return 1;
}

std::string_view view(const char* p, int len) { return {p, static_cast<size_t>(len)}; }

// The problems of the editor's document with their places, and the node
// table and loop list it runs with (null while there are problems).
std::string check_document_json(std::string_view json) {
    const json_value doc = parse_json(json);
    const editor_network n = read_editor_network(doc);
    std::vector<editor_problem> problems = n.problems;
    for (auto& p : table_problems(doc)) problems.push_back(std::move(p));
    json_value out = json_value::object();
    out.set("problems", problems_json(problems));
    out.set("tables", n.complete ? tables_json(n.rows, n.end, n.loops) : json_value());
    return write_json(out);
}

}  // namespace

}  // namespace kanmo::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* kanmo_doc_result() {
    return kanmo::web::doc_result().data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_result_len() {
    return static_cast<int>(kanmo::web::doc_result().size());
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_check(const char* json, int len, int) {
    using namespace kanmo::web;
    return answer([&] { return check_document_json(view(json, len)); });
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_import_inp(const char* bytes, int len, int) {
    using namespace kanmo::web;
    return answer([&] { return kanmo::imported_json(kanmo::inp_to_network(kanmo::read_inp(view(bytes, len)))); });
}
