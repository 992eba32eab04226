// The solution stage in whole runs over small data files: the order of the
// cases and passes, the progress lines, the table of the pressure-change
// points in the sizing pass, and the runs that the solution must end with
// the error instead of hanging.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

using test::scripted_platform;

// The sections of a data file; the defaults make a small network with three
// cases, designed diameters, progress lines on and one reducing valve.
struct data_file {
    std::string cond1 = "0,4,0,0,0,50,1,0,0,0,0,1";
    std::string cond2 = "0.001,60,55,3,0,1";
    std::string cases = "テスト網,平常,火1,火2";
    std::string design = "*\n0,60,85,125\n*\n60,85,125,200\n*\n100,100,100\n*\n5,5,5\n";
    std::string nodes =
        "1,A,,,1,0,0,100,0,0,0,1\n"
        "A,B,C,,1,1,0,200,150,0,1,2\n"
        "B,D,,,1,0,0,120,0,0,1,1\n"
        "C,D,,,1,0,0,130,0,0,1,1\n"
        "D,F,,,1,0,0,80,0,0,2,1\n"
        "F,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n";
    std::string loops = "1,A\n\nA,B,D,C,A\n\nD,F\nE\n";
    std::string attrs =
        "1,0,0,0,50,0\nA,100,0,0,20,0\nB,200,0,0,20,0\nC,150,0,0,21,0\nD,300,0,100,22,3\n"
        "F,50,0,30,10,2\n";
    std::string points = "*\nF,-40\n";

    std::string text() const {
        return "*\n" + cond1 + "\n*\n" + cond2 + "\n*\n250,1.5,3\n*\n0,2.0,500,1.8,1000,1.5\n*\n" +
               cases + "\n*\n50,10000\n75,12000\n100,15000\n150,20000\n" + design + "*\n" + nodes +
               "*\n" + loops + "*\n" + attrs + points;
    }
};

struct whole_run {
    scripted_platform p;
    run_outcome r;
    explicit whole_run(const data_file& d, case_observer* observer = nullptr) {
        const std::string dir = test::make_temp_dir("solution");
        run_options o;
        o.observer = observer;
        o.data_file = dir + "/KGA.DAT";
        o.report_file = dir + "/出力結果.txt";
        test::write_file(o.data_file, test::to_cp932(d.text()));
        run_state st(p, o);
        r = run_calc(st);
    }
    long count(const std::string& line) const {
        return std::count(p.all_lines.begin(), p.all_lines.end(), line);
    }
    long count_prefix(const std::string& prefix) const {
        return std::count_if(p.all_lines.begin(), p.all_lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

// The total of the hydrant accumulation in each fire case, in log order.
std::vector<std::string> fire_totals(const whole_run& w) {
    std::vector<std::string> out;
    for (const std::string& l : w.p.all_lines) {
        const size_t at = l.find("    TOTAL Q =");
        if (at == std::string::npos || l.find("の流出量") == std::string::npos) continue;
        if (l.find("節点 1 ") == std::string::npos) continue;
        out.push_back(l.substr(at + 13, 9));
    }
    return out;
}

TEST(SolutionRun, DesignedDiametersRunEveryCaseTwiceFromTheLast) {
    whole_run w{data_file{}};
    ASSERT_EQ(w.r.status, run_status::completed) << w.r.cause;
    // Each case starts its correction count anew: six cases computed.
    EXPECT_EQ(w.count_prefix("修正回数  = 1  管網番号 = 1  "), 6);
    // The hydrant of D belongs to case 3, that of F to case 2: the fire
    // totals run 3, 2, 3, 2.
    EXPECT_EQ(fire_totals(w),
              (std::vector<std::string>{"   100.00", "    30.00", "   100.00", "    30.00"}));
    // The table of the points comes once per case of the sizing pass.
    EXPECT_EQ(w.count(" 節点                        一次圧    二次圧    増減圧    "), 3);
    EXPECT_EQ(w.count_prefix("  F     減　圧　弁"), 3);
}

TEST(SolutionRun, GivenDiametersRunEveryCaseOnce) {
    data_file d;
    d.cond1 = "0,4,0,1,0,50,1,0,0,0,0,1";
    d.design = "";
    d.nodes =
        "1,A,,,150,0,0,100,0,0,0,1\n"
        "A,B,C,,100,100,0,200,150,0,1,2\n"
        "B,D,,,100,0,0,120,0,0,1,1\n"
        "C,D,,,75,0,0,130,0,0,1,1\n"
        "D,F,,,50,0,0,80,0,0,2,1\n"
        "F,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n";
    whole_run w{d};
    ASSERT_EQ(w.r.status, run_status::completed) << w.r.cause;
    EXPECT_EQ(w.count_prefix("修正回数  = 1  管網番号 = 1  "), 3);
    EXPECT_EQ(fire_totals(w), (std::vector<std::string>{"   100.00", "    30.00"}));
    EXPECT_EQ(w.count(" 節点                        一次圧    二次圧    増減圧    "), 0);
}

// The design flow of every incoming pipe of every node, by load case (the
// last pass that computed the case).
struct design_flow_log : case_observer {
    std::map<int, std::map<std::string, float>> flows;
    void flows_designed(const run_state& st) override {
        auto& c = flows[st.case_no];
        c.clear();
        for (int n = 1; n <= static_cast<int>(st.node_count); ++n)
            for (int k = 1; k <= static_cast<int>(st.node_in(n)); ++k)
                c[st.node_name(n) + "/" + std::to_string(k)] = st.in_flow(n, k);
    }
};

TEST(SolutionRun, FlowsDependNeitherOnTheNodeOrderNorOnTheOtherCases) {
    // Every node takes miscellaneous water; D and F have hydrants of the
    // fire cases 3 and 2.  The node table lists the nodes as they are fed,
    // or D before B and C, which feed it, so that the flows reach D only
    // in a later pass through the table.  Either way every case has the
    // flows it has in a data file of its own cases only (the cases run from
    // the last, so case 1 comes after the fire cases).
    // The node table, and the attribute and count rows, which follow its
    // order row by row.
    struct order {
        const char* name;
        std::vector<std::string> nodes, attrs, counts;
    };
    const order fed_first{
        "fed first",
        {"1,A,,,1,0,0,100,0,0,0,1", "A,B,C,,1,1,0,200,150,0,1,2", "B,D,,,1,0,0,120,0,0,1,1",
         "C,D,,,1,0,0,130,0,0,1,1", "D,F,,,1,0,0,80,0,0,2,1", "F,,,,0,0,0,0,0,0,1,0"},
        {"1,0,0,0,50,0", "A,100,0,0,20,0", "B,200,0,0,20,0", "C,150,0,0,21,0", "D,300,0,100,22,3",
         "F,50,0,30,10,2"},
        {"1,0", "A,20", "B,5", "C,7", "D,30", "F,11"}};
    order d_first = fed_first;
    d_first.name = "D first";
    for (auto* rows : {&d_first.nodes, &d_first.attrs, &d_first.counts})
        std::rotate(rows->begin() + 2, rows->begin() + 4, rows->begin() + 5);
    auto file = [](const order& o, int n_case) {
        data_file d;
        d.cond2 = "0.001,60,55," + std::to_string(n_case) + ",1,1";
        d.cases = n_case == 1   ? "テスト網,平常"
                  : n_case == 2 ? "テスト網,平常,火1"
                                : "テスト網,平常,火1,火2";
        d.design = "*\n0,60,85,125\n*\n60,85,125,200\n*\n100,100,100\n*\n5,5,5\n";
        auto lines = [](const std::vector<std::string>& rows) {
            std::string t;
            for (const std::string& r : rows) t += r + "\n";
            return t;
        };
        d.nodes = lines(o.nodes) + "E,,,,0,0,0,0,0,0,0,0\n";
        d.attrs = lines(o.attrs) + "*\n店舗,40\n*\n" + lines(o.counts);
        return d;
    };
    design_flow_log want;
    whole_run w{file(fed_first, 3), &want};
    ASSERT_EQ(w.r.status, run_status::completed) << w.r.cause;
    ASSERT_EQ(want.flows.size(), 3u);
    // The fire case's hydrant water is in the flow into F; the normal case
    // has none of it.
    EXPECT_GT(want.flows[2]["F/1"], want.flows[1]["F/1"]);
    for (const order* o : {&fed_first, static_cast<const order*>(&d_first)})
        for (int n_case : {3, 2, 1}) {
            if (o == &fed_first && n_case == 3) continue;
            SCOPED_TRACE(std::string(o->name) + ", " + std::to_string(n_case) + " case(s)");
            design_flow_log got;
            whole_run r{file(*o, n_case), &got};
            ASSERT_EQ(r.r.status, run_status::completed) << r.r.cause;
            ASSERT_EQ(got.flows.size(), static_cast<size_t>(n_case));
            for (int c = 1; c <= n_case; ++c)
                EXPECT_EQ(got.flows[c], want.flows[c]) << "case " << c;
        }
}

TEST(SolutionRun, NoCasesComputesNothing) {
    data_file d;
    d.cond2 = "0.001,60,55,0,0,0";
    d.cases = "テスト網";
    d.design = "*\n0,60,85,125\n*\n60,85,125,200\n*\n*\n";
    d.points = "";
    whole_run w{d};
    ASSERT_EQ(w.r.status, run_status::completed) << w.r.cause;
    EXPECT_EQ(w.count_prefix("修正回数"), 0);
    EXPECT_EQ(w.count_prefix("計算回数"), 0);
}

TEST(SolutionRun, ImpossibleNetworksEndWithTheError) {
    struct row {
        const char* what;
        data_file d;
        std::string warning;
    };
    data_file stuck;
    // D now has two outgoing pipes and three incoming ones: no split exists.
    stuck.nodes =
        "1,A,,,1,0,0,100,0,0,0,1\n"
        "A,B,C,D,1,1,1,200,150,100,1,3\n"
        "B,D,,,1,0,0,120,0,0,1,1\n"
        "C,D,,,1,0,0,130,0,0,1,1\n"
        "D,F,G,,1,1,0,80,80,0,3,2\n"
        "F,,,,0,0,0,0,0,0,1,0\n"
        "G,,,,0,0,0,0,0,0,1,0\n"
        "E,,,,0,0,0,0,0,0,0,0\n";
    stuck.attrs += "G,10,0,0,10,0\n";
    data_file endless;
    // A tolerance below 9e-5 m with an open path is never met.
    endless.cond2 = "0.00001,60,55,3,0,1";
    endless.cond1 = "0,4,0,0,0,50,0,0,0,0,0,1";
    const std::vector<row> rows = {
        {"water that cannot reach node 1", stuck,
         "   警告   ********** 節点 D の流量が節点 1 に届きません **********"},
        {"a loop that cannot converge", endless,
         "   警告   ********** 管網番号 1 が収束しません  計算精度  (Σh) = ｜9E-05｜ **********"},
    };
    for (const row& r : rows) {
        whole_run w{r.d};
        EXPECT_EQ(w.r.status, run_status::failed) << r.what;
        EXPECT_EQ(w.count(r.warning), 1) << r.what;
        EXPECT_EQ(w.p.prompts.back(), "エラーが起こったため水理計算を終了します。") << r.what;
    }
}

}  // namespace
}  // namespace kanmo
