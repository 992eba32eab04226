// The web page's editor (データ作成) calls these: a data file's bytes opened
// as the document, the document checked, the document written as a data
// file, an EPANET input file imported.  Each call takes
// bytes (JSON text or a file), leaves its result (JSON text, file bytes, or
// the cause of a failure) for kanmo_doc_result, and returns 0 on success,
// 1 with the cause.
#include <emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "data/die_error.h"
#include "document/document_json.h"
#include "document/editor_json.h"
#include "document/read_document.h"
#include "document/write_document.h"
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

std::string_view view(const char* p, int len) {
    return {p, static_cast<size_t>(len)};
}

// The data file of the editor's document; a document with a problem is not
// written, the first problem is the cause.
std::string written(std::string_view json, int utf8) {
    const editor_document e = document_from_json(json);
    if (!e.problems.empty()) throw die_error(e.problems.front().text);
    return write_document(e.doc, utf8 ? document_encoding::utf8 : document_encoding::cp932);
}

}  // namespace

}  // namespace kanmo::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* kanmo_doc_result() {
    return kanmo::web::doc_result().data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_result_len() {
    return static_cast<int>(kanmo::web::doc_result().size());
}

// A data file's bytes (CP932 or UTF-8) as the editor's document; a file the
// run would refuse gives the run's cause.
// `name` names the file in the cause.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_open(const char* bytes, int len, const char* name) {
    using namespace kanmo::web;
    return answer([&] {
        return kanmo::document_to_json(kanmo::read_document(name, std::string(view(bytes, len))));
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_check(const char* json, int len, int) {
    using namespace kanmo::web;
    return answer([&] { return kanmo::check_json(view(json, len)); });
}

// The data file's bytes: CP932, or UTF-8 when `utf8` is not 0.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_write(const char* json, int len, int utf8) {
    using namespace kanmo::web;
    return answer([&] { return written(view(json, len), utf8); });
}

extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_import_inp(const char* bytes, int len, int) {
    using namespace kanmo::web;
    return answer([&] {
        return kanmo::imported_json(kanmo::inp_to_network(kanmo::read_inp(view(bytes, len))));
    });
}
