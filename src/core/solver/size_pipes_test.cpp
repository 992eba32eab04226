#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "solver/head_loss.h"
#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::net_run;

// The flow that gives a 100 mm pipe (C = 110) the hydraulic gradient s.
double flow_for_gradient(double s) {
    return std::pow(s / (10.666 * std::pow(110.0, -1.85) * std::pow(0.1, -4.87)), 1 / 1.85);
}

// One path 1 -> A whose pipe has the given diameter code (mm), sized with a
// provisional diameter of 100 mm and gradient of 5 per mille in every case.
struct sizing : net_run {
    sizing(const std::string& code_mm, int n_case,
           const std::vector<std::vector<float>>& diam_rows = {{150, 125, 150}}) {
        st.cond.n_case = n_case;
        st.cond.diam_given = 0;
        st.cond.diam_min = 0.05f;
        load("1,A,,," + code_mm + ",0,0,100,0,0,0,1\nA,,,,0,0,0,0,0,0,1,0\nE,,,,0,0,0,0,0,0,0,0\n",
             "1,A\nE\n", "1,0,0,0,0,0\nA,0,0,0,0,0\n");
        st.cond.n_diam = static_cast<int32_t>(diam_rows.size());
        st.diam.create(st.cond.n_diam);
        st.diam_lo.create(st.cond.n_diam);
        st.diam_hi.create(st.cond.n_diam);
        for (size_t r = 0; r < diam_rows.size(); ++r) {
            const long long s = static_cast<long long>(r + 1);
            st.diam(s) = diam_rows[r][0];
            st.diam_lo(s) = diam_rows[r][1];
            st.diam_hi(s) = diam_rows[r][2];
        }
        for (int c = 1; c <= n_case; ++c) {
            st.prov_diam(c) = 100;
            st.prov_grad(c) = 5;
        }
    }
    // Sizes the pipe in case c with the flow that gives gradient s in the
    // provisional solve (the provisional diameter is 100 mm).
    float size(int c, double s) {
        begin_case(c);
        st.lp_coef(1, 1) = 110;
        st.lp_flow(1, 1) = flow_for_gradient(s);
        size_pipes(st);
        return st.lp_diam(1, 1);
    }
};

TEST(PipeSizing, DiameterFromTheProvisionalGradient) {
    struct row {
        const char* what;
        float diam_min, diam_floor;
        std::vector<std::vector<float>> rows;
        float expect;
    };
    const std::vector<row> rows = {
        // 0.1 × (0.02 / 0.005)^0.205 = 0.1329 m, in the range 125 <= d < 150.
        {"rounded to the standard diameter", 0.05f, 0, {{150, 125, 150}}, 0.15f},
        {"no rounding without a minimum diameter",
         0,
         0,
         {{150, 125, 150}},
         static_cast<float>(0.1 * std::pow(4.0, 0.205))},
        {"raised to the floor first", 0, 0.15f, {{150, 125, 150}}, 0.15f},
        {"no range holds it: unrounded, then the minimum", 0.2f, 0, {{150, 140, 150}}, 0.2f},
        // Raised to the floor of exactly 150 mm: the range that starts at 150
        // holds it, the one that ends there does not.
        {"on the boundary of two ranges", 0.05f, 0.15f, {{125, 0, 150}, {200, 150, 250}}, 0.2f},
    };
    for (const row& r : rows) {
        sizing t("1", 1, r.rows);
        t.st.cond.diam_min = r.diam_min;
        t.st.cond.diam_floor = r.diam_floor;
        EXPECT_NEAR(t.size(1, 0.02), r.expect, 0.000002) << r.what;
    }
}

TEST(PipeSizing, GivenDiametersAbove10MillimetresAreKept) {
    sizing given("75", 1);
    EXPECT_EQ(given.size(1, 0.02), 0.075f);
    // Just above 10 mm: kept too (no minimum diameter here to raise it).
    sizing eleven("11", 1);
    eleven.st.cond.diam_min = 0;
    EXPECT_EQ(eleven.size(1, 0.02), 0.011f);
    // A 10 mm pipe is sized.
    sizing ten("10", 1);
    EXPECT_GT(ten.size(1, 0.02), 0.011f);
}

TEST(PipeSizing, EnvelopeOverTheCases) {
    // Rows 100 mm below 112, 125 mm from 112 to 137, 150 mm above: the cases
    // 3, 2, 1 give 0.10, 0.15 and 0.125 m.
    const std::vector<std::vector<float>> rows = {{100, 0, 112}, {125, 112, 137}, {150, 137, 1000}};
    sizing t("1", 3, rows);
    EXPECT_FLOAT_EQ(t.size(3, 0.004), 0.10f);
    EXPECT_FLOAT_EQ(t.st.lp_dmax(1, 1), 0.10f);
    EXPECT_FLOAT_EQ(t.size(2, 0.05), 0.15f);
    EXPECT_FLOAT_EQ(t.size(1, 0.015), 0.15f);
    EXPECT_FLOAT_EQ(t.st.lp_dmax(1, 1), 0.15f);
}

// A section walked by three paths at three different positions: A -> B is
// the second pipe of 1, A, B, the third of 1, X, A, B and the fourth of
// 1, Y, X, A, B.  The other pipes keep their given 75 mm.  Case 2 sizes
// A -> B to 150 mm, case 1 to 100 mm: every position of it must come out of
// the sizing pass with the envelope, 150 mm, whatever its position.
TEST(PipeSizing, EnvelopeOfASectionWalkedByThreePaths) {
    net_run t;
    t.st.cond.n_case = 2;
    t.st.cond.diam_given = 0;
    t.st.cond.diam_min = 0.05f;
    t.load(
        "1,A,X,Y,75,75,75,100,100,100,0,3\n"
        "Y,X,,,75,0,0,100,0,0,1,1\n"
        "X,A,,,75,0,0,100,0,0,2,1\n"
        "A,B,,,1,0,0,100,0,0,2,1\n"
        "B,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,A,B\n\n1,X,A,B\n\n1,Y,X,A,B\nE\n",
        "1,0,0,0,0,0\nY,0,0,0,0,0\nX,0,0,0,0,0\nA,0,0,0,0,0\nB,0,0,0,0,0\n");
    const std::vector<std::pair<int, int>> shared = {{1, 2}, {2, 3}, {3, 4}};
    for (const auto& [L, j] : shared) ASSERT_EQ(t.st.lp_sec(L, j), t.st.lp_sec(1, 2));
    t.st.cond.n_diam = 3;
    for (auto* tb : {&t.st.diam, &t.st.diam_lo, &t.st.diam_hi}) tb->create(3);
    const float rows[3][3] = {{100, 0, 112}, {125, 112, 137}, {150, 137, 1000}};
    for (int r = 1; r <= 3; ++r) {
        t.st.diam(r) = rows[r - 1][0];
        t.st.diam_lo(r) = rows[r - 1][1];
        t.st.diam_hi(r) = rows[r - 1][2];
    }
    for (int c : {1, 2}) {
        t.st.prov_diam(c) = 100;
        t.st.prov_grad(c) = 5;
    }
    for (const auto& [c, gradient, want] :
         std::vector<std::tuple<int, double, float>>{{2, 0.05, 0.15f}, {1, 0.004, 0.15f}}) {
        SCOPED_TRACE("case " + std::to_string(c));
        t.begin_case(c);
        for (int L = 1; L <= 3; ++L)
            for (int j = 1; j <= static_cast<int>(t.st.loop_pipes(L)); ++j) {
                t.st.lp_coef(L, j) = 110;
                t.st.lp_flow(L, j) = flow_for_gradient(gradient);
            }
        size_pipes(t.st);
        for (const auto& [L, j] : shared)
            EXPECT_FLOAT_EQ(t.st.lp_diam(L, j), want) << L << "," << j;
        for (int L = 1; L <= 3; ++L)
            for (int j = 1; j < static_cast<int>(t.st.loop_pipes(L)); ++j)
                EXPECT_FLOAT_EQ(t.st.lp_diam(L, j), 0.075f) << L << "," << j;
    }
}

// The section A -> B at the same place (second pipe) of two paths, 1, A, B
// and X, A, B, sized to 150 mm in case 2 and to 100 mm in case 1: the walk
// of the envelope from the first path's position goes on to the second's,
// which takes 150 mm as well.
TEST(PipeSizing, EnvelopeOfASectionAtTheSamePlaceOfTwoPaths) {
    net_run t;
    t.st.cond.n_case = 2;
    t.st.cond.diam_given = 0;
    t.st.cond.diam_min = 0.05f;
    t.load(
        "1,A,X,,75,75,0,100,100,0,0,2\n"
        "X,A,,,75,0,0,100,0,0,1,1\n"
        "A,B,,,1,0,0,100,0,0,2,1\n"
        "B,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,A,B\n\nX,A,B\nE\n", "1,0,0,0,0,0\nX,0,0,0,0,0\nA,0,0,0,0,0\nB,0,0,0,0,0\n");
    ASSERT_EQ(t.st.lp_sec(2, 2), t.st.lp_sec(1, 2));
    t.st.cond.n_diam = 3;
    for (auto* tb : {&t.st.diam, &t.st.diam_lo, &t.st.diam_hi}) tb->create(3);
    const float rows[3][3] = {{100, 0, 112}, {125, 112, 137}, {150, 137, 1000}};
    for (int r = 1; r <= 3; ++r) {
        t.st.diam(r) = rows[r - 1][0];
        t.st.diam_lo(r) = rows[r - 1][1];
        t.st.diam_hi(r) = rows[r - 1][2];
    }
    for (int c : {1, 2}) {
        t.st.prov_diam(c) = 100;
        t.st.prov_grad(c) = 5;
    }
    for (const auto& [c, gradient] : std::vector<std::pair<int, double>>{{2, 0.05}, {1, 0.004}}) {
        t.begin_case(c);
        for (int L = 1; L <= 2; ++L)
            for (int j = 1; j <= 2; ++j) {
                t.st.lp_coef(L, j) = 110;
                t.st.lp_flow(L, j) = flow_for_gradient(gradient);
            }
        size_pipes(t.st);
        EXPECT_FLOAT_EQ(t.st.lp_diam(1, 2), 0.15f) << "case " << c;
        EXPECT_FLOAT_EQ(t.st.lp_diam(2, 2), 0.15f) << "case " << c;
    }
}

// A closed loop A -> B -> C -> A whose pipe A -> B is given (200 mm) and
// whose other pipes are designed: the provisional solve balances the loop
// with the given pipe at its own diameter and the others at the provisional
// 100 mm.
TEST(PipeSizing, TheProvisionalSolveKeepsTheGivenDiameters) {
    net_run t;
    t.st.cond.diam_given = 0;
    t.st.cond.diam_min = 0;
    t.load(
        "1,A,,,1,0,0,500,0,0,0,1\n"
        "A,B,C,,200,1,0,400,500,0,1,2\n"
        "B,C,,,1,0,0,300,0,0,1,1\n"
        "C,,,,0,0,0,0,0,0,2,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n",
        "1,A\n\nA,B,C,A\nE\n", "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\n");
    t.population(250, 1.5f, {{0, 2.0f}});
    t.st.prov_diam(1) = 100;
    t.st.prov_grad(1) = 5;
    t.begin_case(1);
    design_flows(t.st);
    init_loop_flows(t.st);
    size_pipes(t.st);
    EXPECT_EQ(t.st.lp_diam(2, 1), 0.2f);
    // The loop's losses with the diameters of the solve close to 0.
    const float solve_diam[] = {0.2f, 0.1f, 0.1f};
    double sum = 0;
    for (int j = 1; j <= 3; ++j) {
        t.st.lp_diam(2, j) = solve_diam[j - 1];
        sum += pipe_loss(t.st, 2, j);
    }
    EXPECT_LT(std::fabs(sum), 0.001);
}

TEST(PipeTypes, ByCodeOrByDiameterRange) {
    net_run t;
    t.st.cond.n_ptype = 2;
    t.st.ptype_name.create(2);
    t.st.ptype_dmin.create(2);
    t.st.ptype_dmax.create(2);
    t.st.ptype_name(1) = "VP";
    t.st.ptype_dmin(1) = 50;
    t.st.ptype_dmax(1) = 100;
    t.st.ptype_name(2) = "DIP";
    t.st.ptype_dmin(2) = 100;
    t.st.ptype_dmax(2) = 1000;
    t.st.loop_count = 1;
    t.st.loop_maxpipe = 4;
    t.st.loop_pipes.create(1);
    t.st.loop_pipes(1) = 6;
    t.st.loop_maxpipe = 6;
    t.st.lp_type.create(1, 6);
    t.st.lp_diam.create(1, 6);
    t.st.lp_tname.create(1, 6);
    // The fifth pipe has the code of the last type and a diameter in the
    // first type's range; the sixth is below every range.
    const std::vector<std::pair<float, float>> pipes = {{0, 0.1f}, {0, 0.075f}, {1, 0.3f},
                                                        {0, 1.2f}, {2, 0.075f}, {0, 0.03f}};
    for (int j = 1; j <= 6; ++j) {
        t.st.lp_type(1, j) = pipes[static_cast<size_t>(j - 1)].first;
        t.st.lp_diam(1, j) = pipes[static_cast<size_t>(j - 1)].second;
    }
    t.st.lp_tname(1, 4) = "SP";  // an earlier case's name stays
    assign_types(t.st);
    EXPECT_EQ(t.st.lp_tname(1, 1), "DIP");
    EXPECT_EQ(t.st.lp_tname(1, 2), "VP");
    EXPECT_EQ(t.st.lp_tname(1, 3), "VP");
    EXPECT_EQ(t.st.lp_tname(1, 4), "SP");
    EXPECT_EQ(t.st.lp_tname(1, 5), "DIP");
    EXPECT_EQ(t.st.lp_tname(1, 6), "");  // below the first type's range: none
}

}  // namespace
}  // namespace kanmo
