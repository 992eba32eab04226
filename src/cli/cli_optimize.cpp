// kanmo-cli's search for the cheapest diameters, on every core: each thread
// solves with a model of its own, and a batch's results come back in the
// batch's order, so the search does not depend on how the threads ran.
#include "cli_optimize.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "app/file_path.h"
#include "app/run.h"
#include "app/silent_platform.h"
#include "cli_picture.h"
#include "data/die_error.h"
#include "data/run_state.h"
#include "optimize/design_model.h"
#include "optimize/diameter_search.h"
#include "optimize/optimised_file.h"
#include "optimize/optimize_summary.h"

namespace kanmo {

namespace {

// Reads the file in binary mode, so the bytes reach the design model unchanged. It fails when the
// file cannot be opened or a read goes bad; reaching end of file alone is success, and an empty
// file gives empty bytes.
bool read_bytes(const std::string& path, std::string& bytes) {
    std::ifstream in(file_path(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the whole file or nothing: a temporary file renamed at the end.
bool write_whole(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target = file_path(path);
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // The stream is closed before it is checked, so an error while flushing on close also
        // counts as a failed write, and the partial temporary file is removed.
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The target is replaced only after the whole temporary file has been written and closed.
    std::filesystem::rename(tmp, target, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

bool cli_optimize::add_min_head(const std::string& v) {
    const size_t eq = v.find('=');
    // The value is a number, '=' and metres. For example, "3=12.5" adds (3, 12.5); "=5", "3=",
    // "0=5", "3x=5" and "3=abc" are refused.
    if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) return false;
    char* end = nullptr;
    const std::string c = v.substr(0, eq), m = v.substr(eq + 1);
    const long n = std::strtol(c.c_str(), &end, 10);
    if (*end != '\0' || n < 1 || n > 1000) return false;
    const float metres = std::strtof(m.c_str(), &end);
    // Written as !(metres >= 0 ...) so that a NaN is refused too.
    if (*end != '\0' || !(metres >= 0 && metres < 10000)) return false;
    min_head.emplace_back(static_cast<int>(n), metres);
    return true;
}

int cli_optimize::run(const std::string& data_file, cli_picture* picture,
                      const std::string& time) const {
    std::string bytes;
    if (!read_bytes(data_file, bytes)) {
        std::fprintf(stderr, "kanmo-cli: error: データファイル %s を読めません\n",
                     data_file.c_str());
        return 1;
    }
    try {
        const design_pressure pressure{min_head, exempt};
        design_model model(data_file, bytes, pressure);
        const unsigned hw = std::thread::hardware_concurrency();
        // Uses the threads option when it is positive, otherwise the hardware concurrency, or 1
        // when that reports 0.
        const int n = threads > 0 ? threads : static_cast<int>(hw > 0 ? hw : 1);
        // Each extra thread gets its own model built from the same bytes and pressures, so
        // evaluations never share a model; models[0] is the first model, which is also used for
        // the progress lines and the output file.
        std::vector<std::unique_ptr<design_model>> more;
        for (int t = 1; t < n; ++t)
            more.push_back(std::make_unique<design_model>(data_file, bytes, pressure));
        std::vector<design_model*> models{&model};
        for (auto& m : more) models.push_back(m.get());

        const batch_evaluator eval = [&](const std::vector<std::vector<int>>& cs,
                                         std::vector<design_result>& rs) {
            // Candidates are handed out through an atomic counter, and each result lands at its
            // candidate's index. The result order therefore matches cs whatever thread finishes
            // first, and rs must already hold cs.size() entries.
            std::atomic<size_t> next{0};
            auto work = [&](design_model* m) {
                for (size_t i; (i = next++) < cs.size();) rs[i] = m->evaluate(cs[i]);
            };
            // The calling thread works too, with models[0]. With 8 models and 3 candidates, 2 more
            // threads start; with no candidates, none start and nothing is evaluated.
            const size_t used = std::min(models.size(), cs.size());
            std::vector<std::thread> pool;
            for (size_t t = 1; t < used; ++t) pool.emplace_back(work, models[t]);
            work(models[0]);
            for (auto& th : pool) th.join();
        };

        search_options o;
        o.seed = seed;
        // An explicit seconds value wins. Otherwise it is 0 when an evaluation limit is set, else
        // 60: seconds -1 with 500 evaluations gives 0, and neither option given gives 60.
        o.seconds = seconds >= 0 ? seconds : evaluations > 0 ? 0 : 60;
        o.max_evaluations = evaluations;
        // Starting two seconds in the past makes the first progress line print at once; after
        // that, at most one line prints per second.
        auto last = std::chrono::steady_clock::now() - std::chrono::seconds(2);
        const auto progress = [&](const search_progress& p) {
            const auto now = std::chrono::steady_clock::now();
            if (now - last < std::chrono::seconds(1)) return;
            last = now;
            std::fprintf(stderr, "%s\n", progress_line(model, p).c_str());
        };
        std::fprintf(stderr, "kanmo-cli: 最適口径: 設計する管路 %zu 本、%d スレッド\n",
                     model.pipes().size(), n);
        const search_result r = search_diameters(model, eval, o, progress);
        for (const std::string& line : optimize_summary(model, r))
            std::fprintf(stderr, "%s\n", line.c_str());
        const std::string text = optimised_data_file(model, data_file, bytes, r.best);
        // Written through the temporary file, so a failed write leaves an existing out_path as it
        // was.
        if (!write_whole(out_path, text)) {
            std::fprintf(stderr, "kanmo-cli: error: %s を書けません\n", out_path.c_str());
            return 1;
        }
        std::fprintf(stderr, "kanmo-cli: 口径を与えたデータファイルを %s に書きました\n",
                     out_path.c_str());
        if (picture == nullptr) return 0;

        // The picture of OUT.DAT as a run of it draws it.
        for (const changed_pipe& c : changed_pipes(model, r))
            picture->changed.emplace_back(c.from, c.to);
        silent_platform quiet(time);
        run_options ro;
        ro.data_file = out_path;
        ro.data_bytes = text;
        ro.observer = &picture->capture;
        // The run reads the written text from memory, not from disk, and the capture observes it
        // for the picture; a failed run returns 1 even though out_path has already been written.
        run_state st(quiet, ro);
        const run_outcome ran = run_calc(st);
        if (ran.status != run_status::completed) {
            std::fprintf(stderr, "kanmo-cli: error: %s: %s\n", out_path.c_str(), ran.cause.c_str());
            return 1;
        }
        return picture->write(st.cond.n_case);
    } catch (const die_error& e) {
        std::fprintf(stderr, "kanmo-cli: error: %s\n", e.cause().c_str());
        return 1;
    }
}

}  // namespace kanmo
