// Two loops that share a 3 mm pipe balance slowly (about 67,000 correction
// rounds) but they do balance: the guard against loops that cannot converge
// must let them finish.
#include <gtest/gtest.h>

#include <string>

#include "app/run.h"
#include "data/run_state.h"
#include "test_support.h"

namespace kanmo {
namespace {

TEST(SlowConvergence, TinySharedPipeStillBalances) {
    test::scripted_platform p;
    run_options o;
    o.data_file = KANMO_FIXTURES "/shared-3mm-pipe.dat";
    run_state st(p, o);
    const run_outcome r = run_calc(st);
    ASSERT_EQ(r.status, run_status::completed) << r.cause;
    // The progress lines count the rounds: the last one of the solve shows
    // that the loops needed well over 50,000 of them.
    long long last_round = 0;
    for (const std::string& line : p.all_lines) {
        const auto at = line.find("修正回数  = ");
        if (at == std::string::npos) continue;
        last_round = std::stoll(line.substr(at + std::string("修正回数  = ").size()));
    }
    EXPECT_GT(last_round, 50000);
}

}  // namespace
}  // namespace kanmo
