// Booster pumps and pressure-reducing valves.
//
// A point is modelled on the pipe that leads into it, in the direction in
// which the node table holds the pipe: that loop pipe is marked, and the
// heads, cumulative losses and static heads change there.  A positive
// setting is a booster pump, a negative one a valve; its absolute value is
// the hydraulic head wanted downstream.  All points into which a pipe of a
// closed loop leads share one setting, that of the first point the walk of
// the closed loops meets, and one head change.
//
// At the first pipe of a loop the head, cumulative loss and static head
// before the pipe are those of the loop's start: of its link when an earlier
// loop ends at the start node, otherwise those of the plain head walk.  A
// device on that pipe changes them like a device anywhere else.
#include <cmath>
#include <vector>

#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/run_prompts.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

const std::vector<int32_t>* points_named(const run_state& st, int32_t list) {
    return list < 0 ? nullptr : &st.six.point_lists[static_cast<size_t>(list)];
}

// The points named at the end into which the pipe leads: lp_to when the
// loop walks the pipe forward, lp_from when it walks it backward.
const std::vector<int32_t>* entry_points(const run_state& st, int L, int j) {
    const size_t p = static_cast<size_t>(st.six.pos(L, j));
    if (st.lp_dir(L, j) == 0) return points_named(st, st.six.to_points[p]);
    if (st.lp_dir(L, j) == 1) return points_named(st, st.six.from_points[p]);
    return nullptr;
}

// The device that decides the head at a marked pipe: the first point, in
// table order, named at its entry end with a setting other than 0.
int deciding_point(const run_state& st, int L, int j) {
    if (st.lp_pchg(L, j) != 1) return 0;
    const auto* pts = entry_points(st, L, j);
    if (pts == nullptr) return 0;
    for (int32_t p : *pts)
        if (st.pchg_head(p) != 0) return p;
    return 0;
}

template <class F>
void each_pos(run_state& st, F&& f) {
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) f(L, j);
}

}  // namespace

void mark_device_pipes(run_state& st) {
    each_pos(st, [&](int L, int j) {
        st.lp_pchg(L, j) = 0;
        if (entry_points(st, L, j) != nullptr) st.lp_pchg(L, j) = 1;
    });
}

void set_device_settings(run_state& st) {
    const solve_index& x = st.six;
    // Open paths: the setting of the first point at the pipe's end.
    each_pos(st, [&](int L, int j) {
        if (st.loop_open(L) != 1) return;
        const auto* pts = points_named(st, x.to_points[static_cast<size_t>(x.pos(L, j))]);
        if (pts != nullptr) st.lp_pchg_e(L, j) = st.pchg_head(pts->front());
    });

    // The common setting of the closed loops: the first point the walk meets.
    float s = 0;
    bool found = false;
    for (int L = 1; L <= st.loop_count && !found; ++L) {
        if (st.loop_open(L) != 0) continue;
        for (int j = 1; j <= turns(st.loop_pipes(L)) && !found; ++j) {
            const auto* pts = points_named(st, x.to_points[static_cast<size_t>(x.pos(L, j))]);
            if (pts != nullptr) {
                s = st.pchg_head(pts->front());
                found = true;
            }
        }
    }
    each_pos(st, [&](int L, int j) {
        if (st.loop_open(L) != 0) return;
        if (const auto* pts = entry_points(st, L, j))
            for (int32_t p : *pts) st.pchg_head(p) = s;
    });

    // Settings at the marked pipes: the last point of the name decides.
    each_pos(st, [&](int L, int j) {
        if (st.lp_pchg(L, j) != 1) return;
        const auto* pts = entry_points(st, L, j);
        if (pts == nullptr) return;
        const float head = st.pchg_head(pts->back());
        if (st.lp_dir(L, j) == 0)
            st.lp_pchg_e(L, j) = head;
        else
            st.lp_pchg_s(L, j) = head;
    });
}

void apply_device_heads(run_state& st) {
    // Head changes from the heads without points: on the paths to the wanted
    // head, on the closed loops the one change of the first point of the
    // table that has a setting.
    each_pos(st, [&](int L, int j) {
        if (st.loop_open(L) != 1 || st.lp_dir(L, j) != 0 || st.lp_pchg(L, j) != 1) return;
        if (st.six.to_points[static_cast<size_t>(st.six.pos(L, j))] < 0) return;
        st.lp_pchg_dh(L, j) =
            f32(std::fabs(static_cast<double>(st.lp_head_e(L, j)) - std::fabs(st.lp_pchg_e(L, j))),
                "head change");
    });
    int first_set = 0;
    for (int p = 1; p <= st.cond.n_press && first_set == 0; ++p)
        if (st.pchg_head(p) != 0) first_set = p;
    if (first_set != 0) {
        const double head = st.pchg_head(first_set);
        each_pos(st, [&](int L, int j) {
            if (st.loop_open(L) != 0 || st.lp_dir(L, j) != 0 || st.lp_pchg(L, j) != 1) return;
            const double he = st.lp_head_e(L, j);
            st.pchg_dh_closed = f32(head < 0 ? he + head : head - he, "head change");
        });
    }
    each_pos(st, [&](int L, int j) {
        if (st.loop_open(L) == 0 && st.lp_pchg(L, j) == 1) st.lp_pchg_dh(L, j) = st.pchg_dh_closed;
    });

    // Second head walk: the heads chained with the unrounded losses, changed
    // at the devices.
    each_pos(st, [&](int L, int j) {
        const int lk = j == 1 ? st.lp_link_loop(L, j) : 0;
        const float old_s = st.lp_head_s(L, j);
        const float old_e = st.lp_head_e(L, j);
        float prev;
        if (j > 1)
            prev = st.lp_head_e(L, j - 1);
        else if (lk != 0)
            prev = st.lp_head_e(lk, st.lp_link_pos(L, j));
        else
            prev = old_s;
        const int p = deciding_point(st, L, j);
        if (p != 0) {
            const double dh = st.lp_pchg_dh(L, j);
            const bool fwd = st.lp_dir(L, j) == 0;
            const bool boost = st.pchg_head(p) > 0;
            st.lp_head_s(L, j) = prev;
            double e;
            if (fwd)
                e = boost ? old_e + dh : old_e - dh;
            else
                e = boost ? prev - dh : prev + dh;
            st.lp_head_e(L, j) = f32(e, "hydraulic head");
        } else if (j == 1 && lk == 0) {
            // An unlinked start keeps the heads of the plain walk.
        } else {
            st.lp_head_s(L, j) = prev;
            st.lp_head_e(L, j) = f32(prev - st.lp_loss(L, j), "hydraulic head");
        }
    });

    // The change at each marked pipe becomes the whole head difference
    // across it, its friction loss included.
    each_pos(st, [&](int L, int j) {
        st.lp_pchg_dh(L, j) = 0;
        if (st.lp_pchg(L, j) == 1)
            st.lp_pchg_dh(L, j) =
                f32(round3(std::fabs(static_cast<double>(st.lp_head_s(L, j)) - st.lp_head_e(L, j))),
                    "head change");
    });

    // Cumulative losses: a booster starts them again from 0, a valve adds
    // its change.
    each_pos(st, [&](int L, int j) {
        const int lk = j == 1 ? st.lp_link_loop(L, j) : 0;
        double prev;
        if (j > 1)
            prev = st.lp_cum_e(L, j - 1);
        else if (lk != 0)
            prev = st.lp_cum_e(lk, st.lp_link_pos(L, j));
        else
            prev = st.lp_cum_s(L, j);
        const bool marked = st.lp_pchg(L, j) == 1;
        const bool fwd = st.lp_dir(L, j) == 0;
        const bool back = st.lp_dir(L, j) == 1;
        const double dh = st.lp_pchg_dh(L, j);
        if (marked && fwd && st.lp_pchg_e(L, j) < 0) {
            st.lp_cum_s(L, j) = f32(prev, "cumulative loss");
            st.lp_cum_e(L, j) = f32(st.lp_cum_s(L, j) + dh, "cumulative loss");
        } else if (marked && back && st.lp_pchg_s(L, j) < 0) {
            st.lp_cum_s(L, j) = f32(prev - dh, "cumulative loss");
        } else if (marked && fwd && st.lp_pchg_e(L, j) > 0) {
            st.lp_cum_s(L, j) = 0;
            st.lp_cum_e(L, j) = f32(st.lp_loss(L, j), "cumulative loss");
        } else if (marked && back && st.lp_pchg_s(L, j) > 0) {
            st.lp_cum_s(L, j) = 0;
        } else if (lk != 0) {
            st.lp_cum_s(L, j) = f32(prev, "cumulative loss");
            st.lp_cum_e(L, j) = f32(st.lp_cum_s(L, j) + st.lp_loss(L, j), "cumulative loss");
        } else {
            st.lp_cum_s(L, j) = f32(prev, "cumulative loss");
            st.lp_cum_e(L, j) =
                f32(st.lp_cum_s(L, j) + round3(st.lp_loss(L, j)), "cumulative loss");
        }
    });
}

void log_device_table(run_state& st) {
    mesout_blank(st);
    mesout_line(st, " 節点                        一次圧    二次圧    増減圧    ");
    mesout_line(st, "                               (m)       (m)       (m)     ");
    const char* pat = "#####0.##0";
    each_pos(st, [&](int L, int j) {
        if (st.lp_pchg(L, j) != 1) return;
        const bool fwd = st.lp_dir(L, j) == 0;
        const bool back = st.lp_dir(L, j) == 1;
        const float ps = st.lp_pchg_s(L, j);
        const float pe = st.lp_pchg_e(L, j);
        const float dh = st.lp_pchg_dh(L, j);
        const float hs = st.lp_head_s(L, j);
        const float he = st.lp_head_e(L, j);
        auto row = [&](const std::string& node, const char* kind, float a, float b, float c) {
            mesout_line(st, "  " + pad_text(4, node) + kind + fmt_right(pat, a) +
                                fmt_right(pat, b) + fmt_right(pat, c));
        };
        if (fwd && pe > 0)
            row(st.lp_to(L, j), "  ブ-スタ-ポンプ   ", hs, he, dh);
        else if (back && ps > 0)
            row(st.lp_from(L, j), "  ブ-スタ-ポンプ   ", he, hs, dh);
        else if (back && ps < 0)
            row(st.lp_from(L, j), "  減　圧　弁 　　  ", he, hs, -dh);
        else if (fwd && pe < 0)
            row(st.lp_to(L, j), "  減　圧　弁　　　 ", hs, he, -dh);
    });
    mesout_blank(st);
    mesout_blank(st);
    ask_continue(st);
}

void label_device_pipes(run_state& st) {
    each_pos(st, [&](int L, int j) {
        const float ps = st.lp_pchg_s(L, j);
        const float pe = st.lp_pchg_e(L, j);
        if (ps < 0 || pe < 0) st.lp_pchg_dh(L, j) = -st.lp_pchg_dh(L, j);
        if (st.lp_pchg(L, j) == 1 && (ps > 0 || pe > 0))
            st.lp_pchg_label(L, j) = "  ブ-スタ-ポンプ = ";
        if (st.lp_pchg(L, j) == 1 && (ps < 0 || pe < 0)) st.lp_pchg_label(L, j) = "  減圧弁 = ";
    });
}

}  // namespace kanmo
