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

// 中止 pressed: the search is left at once, its best design kept.
struct search_stopped {};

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
    for (size_t p = 0; p < m.pipes().size(); ++p) {
        if (r.rule[p] == r.best[p]) continue;
        const designed_pipe& d = m.pipes()[p];
        json_value c = json_value::object();
        c.set("from", json_value::of_string(d.from));
        c.set("to", json_value::of_string(d.to));
        c.set("rule", json_value::of_float(m.diameter_mm(d.rows[static_cast<size_t>(r.rule[p])])));
        c.set("chosen",
              json_value::of_float(m.diameter_mm(d.rows[static_cast<size_t>(r.best[p])])));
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
    const clock::time_point start = clock::now();

    // The best design solved so far, kept here too so that 中止 has it.
    std::vector<int> best;
    design_result best_result;
    long long solved = 0;
    const batch_evaluator serial = serial_evaluator(model);
    const batch_evaluator eval = [&](const std::vector<std::vector<int>>& cs,
                                     std::vector<design_result>& rs) {
        serial(cs, rs);
        solved += static_cast<long long>(cs.size());
        for (size_t i = 0; i < cs.size(); ++i)
            if (best.empty() || better_design(rs[i], best_result)) {
                best = cs[i];
                best_result = rs[i];
            }
    };
    clock::time_point last = start - k_yield_every;
    const auto progress = [&](const search_progress& p) {
        const clock::time_point now = clock::now();
        if (now - last < k_yield_every) return;
        const std::string line = progress_line(model, p);
        if (page_optimize_step(line.data(), static_cast<int>(line.size())) != 0)
            throw search_stopped{};
        last = clock::now();
    };

    search_options opt;
    opt.seconds = seconds;
    opt.max_evaluations = evaluations;
    search_result r;
    bool stopped = false;
    try {
        r = search_diameters(model, eval, opt, progress);
    } catch (const search_stopped&) {
        stopped = true;
        if (best.empty() || !best_result.feasible())
            throw die_error("最適化を中止しました。設計水圧を保つ口径はまだ見つかっていません");
        r.rule = model.rule_choice();
        r.rule_result = model.evaluate(r.rule);
        r.best = best;
        r.best_result = best_result;
        r.evaluations = solved;
        r.seconds = std::chrono::duration<double>(clock::now() - start).count();
    }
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
