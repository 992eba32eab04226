// Whole runs of networks given only as nodes and pipes: the node table and
// loop list derived from them make data files that run.
#include <gtest/gtest.h>

#include <string>

#include "app/run.h"
#include "data/run_state.h"
#include "document/derive_tables.h"
#include "network_checks.h"
#include "plain_networks.h"
#include "test_support.h"

namespace kanmo {
namespace {

struct town_case {
    int rows, cols, loops;
    unsigned seed;
};

const town_case k_towns[] = {{3, 4, 2, 1},    {6, 7, 6, 2},    {10, 10, 12, 3},
                             {16, 16, 20, 4}, {20, 20, 25, 5}, {8, 25, 15, 6}};

TEST(DerivedNetworks, GeneratedTownsRun) {
    for (const town_case& c : k_towns) {
        const std::string name = std::to_string(c.rows) + "x" + std::to_string(c.cols) + "_seed" +
                                 std::to_string(c.seed);
        SCOPED_TRACE(name);
        const test::demo_network town = test::grid_town(c.rows, c.cols, c.loops, c.seed);
        const derived_tables t = derive_tables(town.net);
        ASSERT_EQ(test::table_faults(town.net, t), std::vector<std::string>{});

        const std::string dir = test::make_temp_dir("derived_" + name);
        test::scripted_platform p;
        run_options o;
        o.data_file = dir + "/KGA.DAT";
        o.report_file = dir + "/出力結果.txt";
        test::write_file(o.data_file, test::given_flow_data_file(town));
        run_state st(p, o);
        const run_outcome r = run_calc(st);
        ASSERT_EQ(r.status, run_status::completed) << r.cause;
        // No pipe the loop list misses: every listed pipe is in the table.
        for (const std::string& line : p.all_lines)
            EXPECT_EQ(line.find("の接続管路は有りません"), std::string::npos) << line;
        EXPECT_FALSE(p.report.empty());
    }
}

}  // namespace
}  // namespace kanmo
