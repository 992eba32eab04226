// The web page's editor (データ作成) calls these: a data file's bytes opened
// as the document, the document checked, the document written as a data
// file, an EPANET input file imported, the document's cheapest diameters
// searched (最適化).  Each call takes
// bytes (JSON text or a file), leaves its result (JSON text, file bytes, or
// the cause of a failure) for kanmo_doc_result, and returns 0 on success,
// 1 with the cause (and 2 while a search goes on).
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/die_error.h"
#include "document/document_json.h"
#include "document/editor_json.h"
#include "document/json_text.h"
#include "document/read_document.h"
#include "document/write_document.h"
#include "import/inp_reader.h"
#include "import/inp_to_network.h"
#include "optimize/design_model.h"
#include "optimize/diameter_search.h"
#include "optimize/optimised_file.h"
#include "optimize/optimize_summary.h"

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

// How long the search goes on before the page gets its turn again: often
// enough for the page to answer its user, seldom enough that waiting for
// the browser's next turn costs little of the search.
constexpr double k_slice_seconds = 0.1;

json_value summary_json(const design_model& m, const search_result& r, const std::string& doc_json,
                        bool stopped) {
    json_value out = json_value::object();
    out.set("document", parse_json(doc_json));
    json_value lines = json_value::array();
    for (std::string& l : optimize_summary(m, r)) lines.push(json_value::of_string(std::move(l)));
    out.set("summary", std::move(lines));
    json_value changed = json_value::array();
    for (const changed_pipe& p : changed_pipes(m, r)) {
        json_value c = json_value::object();
        c.set("from", json_value::of_string(p.from));
        c.set("to", json_value::of_string(p.to));
        c.set("rule", json_value::of_float(p.rule_mm));
        c.set("chosen", json_value::of_float(p.best_mm));
        changed.push(std::move(c));
    }
    out.set("changed", std::move(changed));
    out.set("rule_cost", json_value::of_float(r.rule_result.cost));
    out.set("cost", json_value::of_float(r.best_result.cost));
    out.set("evaluations", json_value::of_int(r.evaluations));
    out.set("stopped", json_value::of_bool(stopped));
    return out;
}

// A search of the cheapest standard diameters of the editor's document
// (its data file as a run reads it), on this one thread, in slices between
// which the page has its turn.
struct optimize_session {
    std::string name;
    std::string bytes;
    std::unique_ptr<design_model> model;
    search_options opt;
    bool stopped = false;
    search_progress last;  // after the latest batch
    std::unique_ptr<diameter_search> search;
};

std::unique_ptr<optimize_session> optimizing;

// Starts the search within `seconds` or `evaluations` designs; the first
// slice is searched by the first kanmo_doc_optimize_step.
std::string start_optimize(std::string_view json, const std::string& name, double seconds,
                           long long evaluations) {
    optimizing.reset();
    auto o = std::make_unique<optimize_session>();
    o->name = name;
    o->bytes = written(json, 0);
    o->model = std::make_unique<design_model>(name, o->bytes, design_pressure{});
    o->opt.seconds = seconds;
    o->opt.max_evaluations = evaluations;
    o->opt.stop = &o->stopped;
    optimize_session* at = o.get();
    o->search = std::make_unique<diameter_search>(*o->model, serial_evaluator(*o->model), o->opt,
                                                  [at](const search_progress& p) { at->last = p; });
    optimizing = std::move(o);
    return "最適化: 設計しています";
}

// The search's result: the document with the diameters found given, the
// summary's lines and the pipes whose diameter changed.
std::string optimised(optimize_session& o) {
    const search_result r = o.search->result();
    const std::string file = optimised_data_file(*o.model, o.name, o.bytes, r.best);
    const std::string doc = document_to_json(read_document(o.name, file));
    return write_json(summary_json(*o.model, r, doc, o.stopped));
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

// 最適化: starts the search of the document's cheapest diameters, within
// `seconds` (0: no limit but `evaluations`) and `evaluations` designs (0: no
// limit but the time).  Returns 2 with the progress line, or 1 with the
// cause (a document the search cannot take).  `name` names the file in
// causes.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_optimize(const char* json, int len, double seconds,
                                                       int evaluations, const char* name) {
    using namespace kanmo::web;
    const int r =
        answer([&] { return start_optimize(view(json, len), name, seconds, evaluations); });
    if (r != 0) optimizing.reset();
    return r == 0 ? 2 : r;
}

// The search's next slice, ended early with the best design so far when
// `stop` is not 0 (中止).  Returns 2 with the progress line while the search
// goes on; at its end 0 with the result (JSON: the document with the
// diameters given, the summary's lines, the changed pipes, the costs) or 1
// with the cause.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_optimize_step(int stop) {
    using namespace kanmo::web;
    if (!optimizing) {
        doc_result() = "内部エラー: 最適化が始まっていません";
        return 1;
    }
    optimize_session& o = *optimizing;
    if (stop) o.stopped = true;
    bool ended = false;
    const int r = answer([&] {
        ended = o.search->step(k_slice_seconds);
        return ended ? optimised(o) : kanmo::progress_line(*o.model, o.last);
    });
    if (r == 0 && !ended) return 2;
    optimizing.reset();
    return r;
}
