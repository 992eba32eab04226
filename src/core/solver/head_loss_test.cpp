#include "solver/head_loss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/run_state.h"
#include "solver/solver.h"
#include "test_support.h"

namespace kanmo {
namespace {

// One loop of one pipe with the given diameter (m), length (m) and flow.
struct one_pipe {
    test::scripted_platform p;
    run_state st{p};
    one_pipe(float d, float len, double q) {
        st.loop_count = 1;
        st.loop_maxpipe = 1;
        st.loop_pipes.create(1);
        st.loop_pipes(1) = 1;
        for (auto* t : {&st.lp_diam, &st.lp_len, &st.lp_coef, &st.lp_vel, &st.lp_grad})
            t->create(1, 1);
        st.lp_flow.create(1, 1);
        st.lp_loss.create(1, 1);
        st.lp_diam(1, 1) = d;
        st.lp_len(1, 1) = len;
        st.lp_coef(1, 1) = 110;
        st.lp_flow(1, 1) = q;
    }
    double loss() { return pipe_loss(st, 1, 1); }
};

TEST(HeadLoss, HazenWilliams) {
    one_pipe t(0.1f, 100, 0.01);
    EXPECT_NEAR(t.loss(), 2.639, 0.001);
    // The report values of the same pipe: the velocity comes from the
    // gradient, not from Q / A (1.273 m/s).
    t.st.lp_loss(1, 1) = t.loss();
    vel_grad_for_report(t.st);
    EXPECT_NEAR(t.st.lp_grad(1, 1), 0.02639, 0.00001);
    EXPECT_NEAR(t.st.lp_vel(1, 1), 1.285, 0.001);
    // A negative flow gives the negated loss.
    t.st.lp_flow(1, 1) = -0.01;
    EXPECT_NEAR(t.loss(), -2.639, 0.001);
}

TEST(HeadLoss, Weston) {
    one_pipe t(0.05f, 100, 0.001);
    const double h = t.loss();
    const float v = t.st.lp_vel(1, 1);
    EXPECT_NEAR(v, 0.50930, 0.00001);
    EXPECT_NEAR(h, 0.7769, 0.0001);
    t.st.lp_loss(1, 1) = h;
    t.st.lp_vel(1, 1) = 0;
    vel_grad_for_report(t.st);
    EXPECT_NEAR(t.st.lp_grad(1, 1), 0.007769, 0.000001);
    // The report shows the very velocity the loss was computed with.
    EXPECT_EQ(t.st.lp_vel(1, 1), v);
}

TEST(HeadLoss, WestonUpToFiftyFiveMillimetresIn32Bit) {
    struct row {
        float d;
        bool weston;
    };
    for (row r :
         {row{0.055f, true}, row{0.056f, false}, row{std::nextafter(0.055f, 1.0f), false}}) {
        one_pipe t(r.d, 100, 0.001);
        t.loss();
        // Only Weston's formula sets the velocity during the balancing.
        EXPECT_EQ(t.st.lp_vel(1, 1) != 0, r.weston) << r.d;
    }
}

TEST(HeadLoss, NonFiniteResultsEndTheRun) {
    struct row {
        const char* what;
        float d;
        double q;
    };
    for (row r : {row{"small pipe without flow", 0.05f, 0.0}, row{"diameter 0", 0.0f, 0.01}}) {
        one_pipe t(r.d, 100, r.q);
        EXPECT_THROW(t.loss(), die_error) << r.what;
    }
    // A larger pipe without flow loses nothing.
    one_pipe t(0.1f, 100, 0.0);
    EXPECT_EQ(t.loss(), 0.0);
}

}  // namespace
}  // namespace kanmo
