#include "optimize/diameter_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/die_error.h"
#include "optimize/search_task.h"
#include "output/fmt.h"

namespace kanmo {

namespace {

// splitmix64: the same numbers on every platform for a seed.
class random_source {
public:
    explicit random_source(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    int below(int n) { return static_cast<int>(unit() * n); }

private:
    uint64_t s_;
};

using choice = std::vector<int>;

// A list of designs.  (Made here rather than with braces at the call: a
// list in braces inside a coroutine trips some compilers.)
template <class... C>
std::vector<choice> designs(const C&... c) {
    return {c...};
}

// What the search keeps of a solve.
struct score {
    bool solved = false;
    float cost = 0;
    double shortfall = 0;
};

score score_of(const design_result& r) {
    return {r.solved, r.cost, r.shortfall};
}

bool better(const score& a, const score& b) {
    if (a.solved != b.solved) return a.solved;
    if (!a.solved) return false;
    const bool fa = a.shortfall == 0, fb = b.shortfall == 0;
    if (fa != fb) return fa;
    if (!fa && a.shortfall != b.shortfall) return a.shortfall < b.shortfall;
    return a.cost < b.cost;
}

std::string key_of(const choice& c) {
    return std::string(reinterpret_cast<const char*>(c.data()), c.size() * sizeof(int));
}

using clock = std::chrono::steady_clock;

// The solves, each design once; the budget; where the search stops for the
// end of a slice.
class search_state {
public:
    search_state(const batch_evaluator& eval, const search_options& opt,
                 const std::function<void(const search_progress&)>& progress)
        : eval_(eval), opt_(opt), progress_(progress), start_(clock::now()) {}

    // The end of the slice now searched, and the place the search stopped
    // at when the slice ended.
    clock::time_point slice_end = clock::time_point::min();
    coro::coroutine_handle<> stopped_at;

    bool spent() const {
        if (opt_.stop != nullptr && *opt_.stop) return true;
        if (opt_.max_evaluations > 0 && evaluations_ >= opt_.max_evaluations) return true;
        return opt_.seconds > 0 && elapsed() >= opt_.seconds;
    }
    double elapsed() const { return std::chrono::duration<double>(clock::now() - start_).count(); }
    long long evaluations() const { return evaluations_; }

    // Scores of the choices; those not solved before are solved in one
    // batch, after which the search stops if its slice is over.
    search_task<std::vector<score>> solve(std::vector<choice> cs) {
        // Emptied before the batch is looked up, so that every design of
        // the batch is either remembered or solved now.
        if (seen_.size() > opt_.remembered) seen_.clear();
        std::vector<choice> fresh;
        std::unordered_map<std::string, size_t> in_batch;
        bool solved_now = false;
        for (const choice& c : cs) {
            const std::string k = key_of(c);
            if (seen_.count(k) || in_batch.count(k)) continue;
            in_batch.emplace(k, fresh.size());
            fresh.push_back(c);
        }
        if (!fresh.empty()) {
            std::vector<design_result> rs(fresh.size());
            eval_(fresh, rs);
            evaluations_ += static_cast<long long>(fresh.size());
            for (size_t i = 0; i < fresh.size(); ++i) {
                seen_[key_of(fresh[i])] = score_of(rs[i]);
                consider(fresh[i], rs[i]);
            }
            if (progress_) {
                search_progress p;
                p.evaluations = evaluations_;
                p.seconds = elapsed();
                p.best = &best_result_;
                progress_(p);
            }
            solved_now = true;
        }
        std::vector<score> out;
        out.reserve(cs.size());
        for (const choice& c : cs) out.push_back(seen_.at(key_of(c)));
        co_await search_pause{solved_now && clock::now() >= slice_end, &stopped_at};
        co_return out;
    }

    const choice& best() const { return best_; }
    const design_result& best_result() const { return best_result_; }
    score best_score() const { return score_of(best_result_); }

private:
    void consider(const choice& c, const design_result& r) {
        if (best_.empty() || better(score_of(r), score_of(best_result_))) {
            best_ = c;
            best_result_ = r;
        }
    }

    const batch_evaluator& eval_;
    const search_options& opt_;
    const std::function<void(const search_progress&)>& progress_;
    clock::time_point start_;
    long long evaluations_ = 0;
    std::unordered_map<std::string, score> seen_;
    choice best_;
    design_result best_result_;
};

// Of the designs `cs`, the cheapest that keeps the pressures and costs less
// than `here`, if any.
search_task<std::optional<size_t>> cheapest_keeping(search_state& s, const std::vector<choice>& cs,
                                                    score here) {
    const std::vector<score> sc = co_await s.solve(cs);
    std::optional<size_t> got;
    score best = here;
    for (size_t i = 0; i < cs.size(); ++i)
        if (sc[i].solved && sc[i].shortfall == 0 && sc[i].cost < best.cost) {
            best = sc[i];
            got = i;
        }
    co_return got;
}

// Local search from a design that keeps the pressures: the cheapest of the
// designs one pipe a size smaller that still keep them; else the cheapest of
// one pipe smaller and another larger, tried in order of the money they
// save.  Until no move saves money or the budget is spent.
search_task<choice> local_search(const design_model& m, search_state& s, choice x) {
    const size_t n = x.size();
    auto cost_of = [&](const choice& c) {
        double t = 0;
        for (size_t p = 0; p < n; ++p) t += m.pipe_cost(p, c[p]);
        return t;
    };
    for (;;) {
        if (s.spent()) co_return x;
        const score here = (co_await s.solve(designs(x)))[0];
        if (!here.solved || here.shortfall > 0) co_return x;
        std::vector<choice> singles;
        for (size_t p = 0; p < n; ++p)
            if (x[p] > 0) {
                choice y = x;
                --y[p];
                singles.push_back(std::move(y));
            }
        if (const std::optional<size_t> y = co_await cheapest_keeping(s, singles, here)) {
            x = singles[*y];
            continue;
        }
        struct move {
            double saving;
            choice c;
        };
        std::vector<move> pairs;
        const double base = cost_of(x);
        for (size_t p = 0; p < n; ++p) {
            if (x[p] == 0) continue;
            for (size_t q = 0; q < n; ++q) {
                if (q == p || x[q] + 1 >= static_cast<int>(m.pipes()[q].rows.size())) continue;
                choice y = x;
                --y[p];
                ++y[q];
                const double saving = base - cost_of(y);
                if (saving > 0) pairs.push_back({saving, std::move(y)});
            }
        }
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const move& a, const move& b) { return a.saving > b.saving; });
        std::optional<size_t> found;
        std::vector<choice> batch;
        for (size_t i = 0; i < pairs.size() && !found; i += 64) {
            if (s.spent()) co_return x;
            batch.clear();
            for (size_t k = i; k < std::min(pairs.size(), i + 64); ++k) batch.push_back(pairs[k].c);
            found = co_await cheapest_keeping(s, batch, here);
        }
        if (!found) co_return x;
        x = batch[*found];
    }
}

// A design that misses the pressures made to keep them: one pipe a size
// larger at a time, the one that leaves the least shortfall for its price.
search_task<choice> restore(const design_model& m, search_state& s, choice x) {
    for (int step = 0; step < 12 && !s.spent(); ++step) {
        const score here = (co_await s.solve(designs(x)))[0];
        if (here.solved && here.shortfall == 0) co_return x;
        std::vector<choice> ups;
        std::vector<double> price;
        for (size_t p = 0; p < x.size(); ++p)
            if (x[p] + 1 < static_cast<int>(m.pipes()[p].rows.size())) {
                choice y = x;
                ++y[p];
                price.push_back(m.pipe_cost(p, y[p]) - m.pipe_cost(p, x[p]));
                ups.push_back(std::move(y));
            }
        if (ups.empty()) co_return x;
        const std::vector<score> sc = co_await s.solve(ups);
        size_t pick = ups.size();
        double best = 0;
        for (size_t i = 0; i < ups.size(); ++i) {
            if (!sc[i].solved) continue;
            const double gain = here.solved ? here.shortfall - sc[i].shortfall : 1;
            if (gain <= 0) continue;
            const double worth = gain / std::max(price[i], 1e-9);
            if (pick == ups.size() || worth > best) {
                best = worth;
                pick = i;
            }
        }
        if (pick == ups.size()) co_return x;
        x = ups[pick];
    }
    co_return x;
}

// Iterated local search from the best design: a few pipes moved a size up or
// down at random, the pressures restored, the local search again; the result
// kept when it is no dearer.  Ends after k_ils_idle tries in a row that found
// nothing cheaper.
constexpr int k_ils_idle = 100;

search_task<void> iterated_local_search(const design_model& m, search_state& s,
                                        random_source& rnd) {
    choice x = co_await local_search(m, s, s.best());
    for (int idle = 0; idle < k_ils_idle && !s.spent(); ++idle) {
        choice y = x;
        const int moves = 2 + rnd.below(3);
        for (int k = 0; k < moves; ++k) {
            const size_t p = static_cast<size_t>(rnd.below(static_cast<int>(y.size())));
            const int top = static_cast<int>(m.pipes()[p].rows.size()) - 1;
            y[p] = std::clamp(y[p] + (rnd.unit() < 0.5 ? -1 : 1), 0, top);
        }
        y = co_await local_search(m, s, co_await restore(m, s, y));
        const score sy = (co_await s.solve(designs(y)))[0];
        const score sx = (co_await s.solve(designs(x)))[0];
        if (!sy.solved || sy.shortfall > 0 || better(sx, sy)) continue;
        if (better(sy, sx)) idle = -1;
        x = y;
    }
}

// Differential evolution over the diameter indexes, held as real numbers
// and rounded to the nearest index.
class evolution {
public:
    evolution(const design_model& m, search_state& s, random_source& rnd)
        : s_(s), rnd_(rnd), n_(m.pipes().size()) {
        np_ = std::clamp(3 * static_cast<int>(n_), 20, 100);
        for (const designed_pipe& p : m.pipes())
            top_.push_back(static_cast<int>(p.rows.size()) - 1);
    }

    // Population: the given designs, the rest random.
    search_task<void> seed(std::vector<choice> given) {
        pop_.clear();
        for (const choice& c : given) pop_.push_back(to_real(c));
        while (static_cast<int>(pop_.size()) < np_) {
            std::vector<double> x(n_);
            for (size_t p = 0; p < n_; ++p) x[p] = rnd_.unit() * top_[p];
            pop_.push_back(std::move(x));
        }
        std::vector<choice> cs;
        for (const auto& x : pop_) cs.push_back(round(x));
        sc_ = co_await s_.solve(std::move(cs));
    }

    // Generations until the best stops improving; false when the budget ran out.
    search_task<bool> run() {
        int still = 0;
        score best = s_.best_score();
        while (!s_.spent()) {
            co_await generation();
            if (better(s_.best_score(), best)) {
                best = s_.best_score();
                still = 0;
            } else if (++still >= k_stall_generations || collapsed()) {
                co_return true;
            }
        }
        co_return false;
    }

private:
    static constexpr int k_stall_generations = 100;
    static constexpr double k_cr = 0.5;

    std::vector<double> to_real(const choice& c) const {
        return std::vector<double>(c.begin(), c.end());
    }
    choice round(const std::vector<double>& x) const {
        choice c(n_);
        for (size_t p = 0; p < n_; ++p)
            c[p] = std::clamp(static_cast<int>(std::lround(x[p])), 0, top_[p]);
        return c;
    }
    bool collapsed() const {
        const choice first = round(pop_.front());
        for (const auto& x : pop_)
            if (round(x) != first) return false;
        return true;
    }

    search_task<void> generation() {
        const int np = static_cast<int>(pop_.size());
        std::vector<std::vector<double>> trials;
        for (int i = 0; i < np; ++i) {
            int r1, r2, r3;
            do r1 = rnd_.below(np);
            while (r1 == i);
            do r2 = rnd_.below(np);
            while (r2 == i || r2 == r1);
            do r3 = rnd_.below(np);
            while (r3 == i || r3 == r1 || r3 == r2);
            const double f = 0.5 + 0.5 * rnd_.unit();
            const double cr = k_cr;
            const auto& base = pop_[static_cast<size_t>(r1)];
            const size_t jr = static_cast<size_t>(rnd_.below(static_cast<int>(n_)));
            std::vector<double> t = pop_[static_cast<size_t>(i)];
            for (size_t p = 0; p < n_; ++p) {
                if (p != jr && rnd_.unit() >= cr) continue;
                double v = base[p] + f * (pop_[static_cast<size_t>(r2)][p] -
                                          pop_[static_cast<size_t>(r3)][p]);
                const double hi = top_[p];
                if (v < 0 || v > hi) v = rnd_.unit() * hi;
                t[p] = v;
            }
            trials.push_back(std::move(t));
        }
        std::vector<choice> cs;
        for (const auto& t : trials) cs.push_back(round(t));
        const std::vector<score> ts = co_await s_.solve(std::move(cs));
        for (int i = 0; i < np; ++i)
            if (!better(sc_[static_cast<size_t>(i)], ts[static_cast<size_t>(i)])) {
                pop_[static_cast<size_t>(i)] = std::move(trials[static_cast<size_t>(i)]);
                sc_[static_cast<size_t>(i)] = ts[static_cast<size_t>(i)];
            }
    }

    search_state& s_;
    random_source& rnd_;
    size_t n_;
    int np_;
    std::vector<int> top_;
    std::vector<std::vector<double>> pop_;
    std::vector<score> sc_;
};

// Rounds (evolution, then local search) in a row without a design not
// solved before, after which the search ends.
constexpr int k_idle_rounds = 5;

std::string head_text(float m) {
    return num_text(std::round(m * 100) / 100) + " m";
}

}  // namespace

bool better_design(const design_result& a, const design_result& b) {
    return better(score_of(a), score_of(b));
}

batch_evaluator serial_evaluator(design_model& model) {
    return [&model](const std::vector<std::vector<int>>& cs, std::vector<design_result>& rs) {
        for (size_t i = 0; i < cs.size(); ++i) rs[i] = model.evaluate(cs[i]);
    };
}

struct diameter_search::impl {
    impl(design_model& m, batch_evaluator e, const search_options& o,
         std::function<void(const search_progress&)> p)
        : model(m),
          eval(std::move(e)),
          opt(o),
          progress(std::move(p)),
          s(eval, opt, progress),
          rnd(o.seed),
          body(run()) {}

    // The search up to the choice of its best design.
    search_task<void> run() {
        out.rule = model.rule_choice();
        const choice largest = model.largest_choice();
        co_await s.solve(designs(out.rule, largest));

        evolution ev(model, s, rnd);
        co_await ev.seed(designs(out.rule, largest));
        // A network with few designed pipes has few designs, and the search may
        // have solved every one it can reach long before the budget is spent:
        // it ends when rounds in a row bring no design it has not solved.
        for (int idle = 0; !s.spent() && idle < k_idle_rounds;) {
            const long long before = s.evaluations();
            co_await ev.run();
            co_await iterated_local_search(model, s, rnd);
            // A fresh population that keeps the best design.
            const choice best = s.best();
            co_await ev.seed(designs(best));
            idle = s.evaluations() == before ? idle + 1 : 0;
        }

        out.best = s.best();
        out.evaluations = s.evaluations();
        out.seconds = s.elapsed();
    }

    design_model& model;
    const batch_evaluator eval;
    const search_options opt;
    const std::function<void(const search_progress&)> progress;
    search_state s;
    random_source rnd;
    search_result out;
    search_task<void> body;
};

diameter_search::diameter_search(design_model& model, const batch_evaluator& eval,
                                 const search_options& opt,
                                 std::function<void(const search_progress&)> progress) {
    if (!(opt.seconds > 0) && opt.max_evaluations <= 0) throw die_error(cause_id::design_zero_time);
    impl_ = std::make_unique<impl>(model, eval, opt, std::move(progress));
}

diameter_search::~diameter_search() = default;

bool diameter_search::step(double slice) {
    search_state& s = impl_->s;
    if (impl_->body.done()) return true;
    s.slice_end = clock::time_point::min();
    if (slice > 0)
        s.slice_end = clock::now() + std::chrono::duration_cast<clock::duration>(
                                         std::chrono::duration<double>(slice));
    coro::coroutine_handle<> at = s.stopped_at ? s.stopped_at : impl_->body.get();
    s.stopped_at = nullptr;
    at.resume();
    return impl_->body.done();
}

search_result diameter_search::result() {
    impl_->body.result();
    search_result out = impl_->out;
    design_model& model = impl_->model;
    std::vector<design_result> rs(2);
    impl_->eval({out.rule, out.best}, rs);
    out.rule_result = rs[0];
    out.best_result = rs[1];
    if (!out.best_result.feasible()) {
        const design_result& b = out.best_result;
        if (!b.solved) throw die_error(cause_id::design_never_solved, {b.failure});
        std::string where;
        float gap = 0;
        for (const node_head& h : b.lowest)
            if (h.need - h.head > gap) {
                gap = h.need - h.head;
                where = "ケース " + std::to_string(h.case_no) + "（" + model.case_name(h.case_no) +
                        "）の節点 " + h.node + " で有効水頭 " + head_text(h.need) +
                        " が必要ですが、最も良い口径でも " + head_text(h.head) + " です";
            }
        throw die_error(cause_id::design_pressure_unmet, {where});
    }
    return out;
}

search_result search_diameters(design_model& model, const batch_evaluator& eval,
                               const search_options& opt,
                               const std::function<void(const search_progress&)>& progress) {
    diameter_search search(model, eval, opt, progress);
    // Slices long enough that stopping between them costs nothing.
    while (!search.step(1.0)) {
    }
    return search.result();
}

}  // namespace kanmo
