// The web page's editor (データ作成) calls these: a data file's bytes opened
// as the document, the document checked, the document written as a data
// file, an EPANET input file imported, the document's cheapest diameters
// searched (最適化).  Each call takes
// bytes (JSON text or a file), leaves its result (JSON text, file bytes, or
// the cause of a failure) for kanmo_doc_result, and returns 0 on success,
// 1 with the cause.
#include <emscripten.h>

#include <chrono>
#include <exception>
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

// The search's progress line shown by the editor, which lets the page catch
// up (the stack is unwound by Asyncify and rewound on its next turn) and
// answers 1 once 中止 was pressed.
// clang-format off
EM_ASYNC_JS(int, page_optimize_step, (const char* line, int line_len), {
    return await Module.optimizeStep(UTF8ToString(line, line_len));
});
// clang-format on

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

// How often the search lets the page catch up: often enough for the page to
// answer its user, seldom enough that waiting for the browser's next turn
// costs little of the search.
constexpr std::chrono::milliseconds k_yield_every{100};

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

// The cheapest standard diameters of the editor's document (its data file
// as a run reads it), searched on this one thread within `seconds` or
// `evaluations` designs; 中止 ends the search with the best design so far.
// The result: the document with those diameters given, the summary's lines
// and the pipes whose diameter changed.
std::string optimised(std::string_view json, const std::string& name, double seconds,
                      long long evaluations) {
    const std::string bytes = written(json, 0);
    design_model model(name, bytes, design_pressure{});
    using clock = std::chrono::steady_clock;
    bool stopped = false;
    clock::time_point last = clock::now() - k_yield_every;
    const auto progress = [&](const search_progress& p) {
        const clock::time_point now = clock::now();
        if (now - last < k_yield_every) return;
        const std::string line = progress_line(model, p);
        if (page_optimize_step(line.data(), static_cast<int>(line.size())) != 0) stopped = true;
        last = clock::now();
    };

    search_options opt;
    opt.seconds = seconds;
    opt.max_evaluations = evaluations;
    opt.stop = &stopped;
    const search_result r = search_diameters(model, serial_evaluator(model), opt, progress);
    const std::string file = optimised_data_file(model, name, bytes, r.best);
    const std::string doc = document_to_json(read_document(name, file));
    return write_json(summary_json(model, r, doc, stopped));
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

// 最適化: the document's cheapest diameters (JSON: the document with them
// given, the summary's lines, the changed pipes, the costs).  The search
// takes at most `seconds` (0: no limit but `evaluations`) and `evaluations`
// designs (0: no limit but the time); while it runs the page's
// Module.optimizeStep(line) shows its progress and answers whether 中止
// was pressed.  `name` names the file in causes.
extern "C" EMSCRIPTEN_KEEPALIVE int kanmo_doc_optimize(const char* json, int len, double seconds,
                                                       int evaluations, const char* name) {
    using namespace kanmo::web;
    return answer([&] { return optimised(view(json, len), name, seconds, evaluations); });
}
