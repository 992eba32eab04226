// An arithmetic fault of a case named by the loop pipe that makes it.
#include <gtest/gtest.h>

#include <string>

#include "solver/solver_test_net.h"

namespace kanmo {
namespace {

using test::die_cause;
using test::net_run;

// A supply path 1 -> A and a closed loop A, B, C, A.
struct loop_net : net_run {
    loop_net() {
        st.cond.conv_tol = 0.001f;
        load(
            "1,A,,,300,0,0,500,0,0,0,1\n"
            "A,B,C,,200,150,0,400,500,0,1,2\n"
            "B,C,,,150,0,0,300,0,0,1,1\n"
            "C,,,,0,0,0,0,0,0,2,0\n"
            "E,,,,0,0,0,0,0,0,0,0\n",
            "1,A\n\nA,B,C,A\nE\n", "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\n");
        population(250, 1.5f, {{0, 2.0f}});
        begin_case(1);
        design_flows(st);
        init_loop_flows(st);
    }
    // The loop correction with its fault named as the case loop names it.
    std::string balance() {
        return die_cause([&] {
            try {
                balance_loops(st);
            } catch (const die_error& e) {
                throw name_pipe_fault(st, e);
            }
        });
    }
};

TEST(PipeFaults, TheFaultIsNamedByItsPipe) {
    struct {
        const char* what;
        float diam;  // of loop pipe (2, 1), A -> B, m
        double flow;
        std::string cause;
    } cases[] = {
        {"a small pipe without flow", 0.05f, 0.0,
         "管網 2 の管（節点 A → B）は口径 55 mm 以下で流量が 0 です。この管の損失水頭を求める "
         "Weston "
         "の式は、流量 0 では割り算ができません。"},
        {"a zero diameter", 0.0f, 0.01, "管網 2 の管（節点 A → B）の口径が 0 です。"},
    };
    for (const auto& c : cases) {
        loop_net t;
        t.st.lp_diam(2, 1) = c.diam;
        t.st.lp_flow(2, 1) = c.flow;
        EXPECT_EQ(t.balance(), c.cause) << c.what;
    }
}

// The node table holds A -> C without a diameter: a loop that walks it, with
// the table's direction or against it, is told the pipe's diameter is 0
// (the pipe is there, in the last slot of A's row), also when it is the
// first loop of the list.
TEST(PipeFaults, APipeWithoutDiameterIsNamedSoEitherWay) {
    struct {
        const char* loop;
        std::string cause;
    } const cases[] = {
        {"1,A\n\nA,B,C,A", "管網 2 の管（節点 C → A）の口径が 0 です。"},
        {"1,A\n\nA,C,B,A", "管網 2 の管（節点 A → C）の口径が 0 です。"},
        {"A,B,C,A\n\n1,A", "管網 1 の管（節点 C → A）の口径が 0 です。"},
        // C -> 1 is no pipe of the table; the walk reaches it after two that are.
        {"1,A\n\nA,B,C,1,A",
         "管網 2 の管（節点 C → 1）が節点表にありません。接続の検査で「接続管路は有りません」と"
         "警告した管です。"},
    };
    for (const auto& c : cases) {
        net_run t;
        t.load(
            "1,A,,,300,0,0,500,0,0,0,1\n"
            "A,B,C,,200,0,0,400,500,0,1,2\n"
            "B,C,,,150,0,0,300,0,0,1,1\n"
            "C,,,,0,0,0,0,0,0,2,0\n"
            "E,,,,0,0,0,0,0,0,0,0\n",
            std::string(c.loop) + "\nE\n",
            "1,0,0,0,0,0\nA,500,0,0,0,0\nB,2000,0,0,0,0\nC,1500,0,0,0,0\n");
        t.population(250, 1.5f, {{0, 2.0f}});
        t.begin_case(1);
        const std::string cause = die_cause([&] {
            try {
                design_flows(t.st);
                init_loop_flows(t.st);
                balance_loops(t.st);
            } catch (const die_error& e) {
                throw name_pipe_fault(t.st, e);
            }
        });
        EXPECT_EQ(cause, c.cause) << c.loop;
    }
}

// Each quantity looks for its own kind of pipe, in every loop up to the last
// pipe of the last: a zero length behind a gradient or slope, a small pipe
// without flow behind a head loss or velocity (55 mm is still small).  A
// fault of another quantity, or another fault than an arithmetic one, is left
// as it is, even with such a pipe in a loop.
TEST(PipeFaults, EachQuantityLooksForItsOwnPipe) {
    const std::string as_is = "as it is";
    struct {
        const char* what;
        die_error fault;
        void (*mend)(run_state&);
        std::string cause;
    } const cases[] = {
        {"zero length, last pipe of the last loop", die_error::arithmetic("slope"),
         [](run_state& st) { st.lp_len(2, 3) = 0; }, "管網 2 の管（節点 C → A）の距離が 0 です。"},
        {"zero length, first pipe of the first loop", die_error::arithmetic("hydraulic gradient"),
         [](run_state& st) { st.lp_len(1, 1) = 0; }, "管網 1 の管（節点 1 → A）の距離が 0 です。"},
        {"zero length behind a head loss", die_error::arithmetic("head loss"),
         [](run_state& st) { st.lp_len(2, 1) = 0; }, as_is},
        {"55 mm without flow, last pipe of the last loop", die_error::arithmetic("velocity"),
         [](run_state& st) {
             st.lp_diam(2, 3) = 0.055f;
             st.lp_flow(2, 3) = 0;
         },
         "管網 2 の管（節点 C → A）は口径 55 mm 以下で流量が 0 です。この管の損失水頭を求める "
         "Weston の式は、流量 0 では割り算ができません。"},
        {"50 mm without flow in the first loop", die_error::arithmetic("head loss"),
         [](run_state& st) {
             st.lp_diam(1, 1) = 0.05f;
             st.lp_flow(1, 1) = 0;
         },
         "管網 1 の管（節点 1 → A）は口径 55 mm 以下で流量が 0 です。この管の損失水頭を求める "
         "Weston の式は、流量 0 では割り算ができません。"},
        {"just over 55 mm without flow", die_error::arithmetic("velocity"),
         [](run_state& st) {
             st.lp_diam(2, 3) = 0.05503f;
             st.lp_flow(2, 3) = 0;
         },
         as_is},
        {"a large pipe without flow", die_error::arithmetic("velocity"),
         [](run_state& st) { st.lp_flow(2, 1) = 0; }, as_is},
        {"a small pipe with flow", die_error::arithmetic("velocity"),
         [](run_state& st) {
             st.lp_diam(2, 1) = 0.05f;
             st.lp_flow(2, 1) = 0.01;
         },
         as_is},
        {"a small pipe without flow behind a population", die_error::arithmetic("population"),
         [](run_state& st) {
             st.lp_diam(2, 1) = 0.05f;
             st.lp_flow(2, 1) = 0;
         },
         as_is},
        {"a zero diameter behind another fault", die_error(cause_id::too_many_loops),
         [](run_state& st) { st.lp_diam(2, 1) = 0; }, as_is},
    };
    for (const auto& c : cases) {
        loop_net t;
        c.mend(t.st);
        const std::string named = name_pipe_fault(t.st, c.fault).cause();
        EXPECT_EQ(named, c.cause == as_is ? c.fault.cause() : c.cause) << c.what;
    }
}

TEST(PipeFaults, AFaultNoPipeExplainsStaysAsItIs) {
    loop_net t;
    const die_error e = die_error::arithmetic("population");
    EXPECT_EQ(name_pipe_fault(t.st, e).cause(), e.cause());
    EXPECT_EQ(e.cause(), "給水人口を計算できません（0 での割り算か、値が大きすぎます）。");
    const die_error other(cause_id::too_many_loops);
    EXPECT_EQ(name_pipe_fault(t.st, other).cause(), other.cause());
}

}  // namespace
}  // namespace kanmo
