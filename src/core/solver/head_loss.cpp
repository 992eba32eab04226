// Head loss, velocity and gradient of a loop pipe.
//
// Pipes of at most 55 mm follow Weston's formula, larger pipes Hazen-Williams
// with the pipe's coefficient C; π is taken as 3.14159 and g as 9.8.  The
// powers are evaluated in 64-bit floating point; velocity and gradient are
// stored as 32-bit floats.
#include "solver/head_loss.h"

#include <cmath>

#include "data/run_state.h"
#include "solver/arith.h"
#include "solver/solver.h"

namespace kanmo {

namespace {

// The diameter limit of Weston's formula, compared between 32-bit floats.
bool small_pipe(float d) {
    return d <= static_cast<float>(55.0 / 1000);
}

// Mean velocity |Q| / (π / 4 × D²).
float weston_velocity(double q, float d) {
    return f32(std::fabs(q) / (3.14159 / 4 * std::pow(static_cast<double>(d), 2)), "velocity");
}

// Hazen-Williams gradient 10.666 × C^-1.85 × D^-4.87 × |Q|^1.85 (m/m).
double hw_gradient(double q, float c, float d) {
    return 10.666 * std::pow(static_cast<double>(c), -1.85) *
           std::pow(static_cast<double>(d), -4.87) * std::pow(std::fabs(q), 1.85);
}

}  // namespace

double pipe_loss(run_state& st, int L, int j) {
    const float d = st.lp_diam(L, j);
    const double len = st.lp_len(L, j);
    const double q = st.lp_flow(L, j);
    double h;
    if (small_pipe(d)) {
        const float v = weston_velocity(q, d);
        st.lp_vel(L, j) = v;
        const double vd = v;
        h = (0.0126 + (0.01739 - 0.1087 * d) / std::sqrt(vd)) * (len / d) * std::pow(vd, 2) /
            (2 * 9.8);
    } else {
        h = hw_gradient(q, st.lp_coef(L, j), d) * len;
    }
    fin(h, "head loss");
    return q < 0 ? -h : h;
}

void vel_grad_for_report(run_state& st) {
    for (int L = 1; L <= st.loop_count; ++L)
        for (int j = 1; j <= turns(st.loop_pipes(L)); ++j) {
            const float d = st.lp_diam(L, j);
            const double q = st.lp_flow(L, j);
            if (small_pipe(d)) {
                st.lp_vel(L, j) = weston_velocity(q, d);
                st.lp_grad(L, j) =
                    f32(std::fabs(st.lp_loss(L, j)) / st.lp_len(L, j), "hydraulic gradient");
            } else {
                const float c = st.lp_coef(L, j);
                st.lp_grad(L, j) = f32(hw_gradient(q, c, d), "hydraulic gradient");
                st.lp_vel(L, j) =
                    f32(0.35464 * c * std::pow(static_cast<double>(d), 0.63) *
                            std::pow(std::fabs(static_cast<double>(st.lp_grad(L, j))), 0.54),
                        "velocity");
            }
        }
}

}  // namespace kanmo
