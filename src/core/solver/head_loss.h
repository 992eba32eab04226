// Head-loss formulas of a loop pipe: Weston's formula for small pipes
// (diameter up to 55 mm), Hazen-Williams otherwise.
#pragma once

#include <cmath>

#include "solver/arith.h"

namespace kanmo {

struct run_state;

// The parts of a loop pipe's head loss that do not depend on its flow, for a
// solve that evaluates the loss many times with the same diameter, length
// and coefficient.  Each is the left part of its formula, evaluated as the
// formula does, so the loss from them is the same number to the last bit.
struct loss_terms {
    bool small = false;      // Weston's formula (diameter up to 55 mm)
    float d = 0;             // diameter, m
    double len = 0;          // length, m
    double hw_lead = 0;      // 10.666 × C^-1.85 × D^-4.87 (Hazen-Williams)
    double w_area = 0;       // π / 4 × D² (Weston)
    double w_coef = 0;       // 0.01739 − 0.1087 × D (Weston)
    double w_len_d = 0;      // len / D (Weston)
};

// The terms of loop pipe (L, j) from lp_diam, lp_len and (large pipes) lp_coef.
loss_terms pipe_loss_terms(run_state& st, int L, int j);

// Head loss of a pipe with flow q, with the sign of the flow; a small pipe's
// velocity goes to vel.
inline double pipe_loss_with(const loss_terms& t, double q, float& vel) {
    double h;
    if (t.small) {
        const float v = f32(std::fabs(q) / t.w_area, "velocity");
        vel = v;
        const double vd = v;
        h = (0.0126 + t.w_coef / std::sqrt(vd)) * t.w_len_d * std::pow(vd, 2) / (2 * 9.8);
    } else {
        h = t.hw_lead * std::pow(std::fabs(q), 1.85) * t.len;
    }
    fin(h, "head loss");
    return q < 0 ? -h : h;
}

// Recomputes lp_vel and lp_grad of every loop pipe from the final flows and
// losses of the case, for the reports.
void vel_grad_for_report(run_state& st);

}  // namespace kanmo
