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

loss_terms pipe_loss_terms(run_state& st, int L, int j) {
    loss_terms t;
    t.d = st.lp_diam(L, j);
    t.len = st.lp_len(L, j);
    t.small = small_pipe(t.d);
    if (t.small) {
        t.w_area = 3.14159 / 4 * std::pow(static_cast<double>(t.d), 2);
        t.w_coef = 0.01739 - 0.1087 * t.d;
        t.w_len_d = t.len / t.d;
    } else {
        t.hw_lead = 10.666 * std::pow(static_cast<double>(st.lp_coef(L, j)), -1.85) *
                    std::pow(static_cast<double>(t.d), -4.87);
    }
    return t;
}

double pipe_loss(run_state& st, int L, int j) {
    const loss_terms t = pipe_loss_terms(st, L, j);
    const double q = st.lp_flow(L, j);
    float unused = 0;
    return pipe_loss_with(t, q, t.small ? st.lp_vel(L, j) : unused);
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
