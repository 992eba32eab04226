// The report stage: which tables each pass, case and print option writes,
// and in which order.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "reports/report_case.h"

namespace kanmo::test {
namespace {

// Fills the fixture with the minimum each table reads: one diameter of 150 priced at 1000, empty
// name and type lists, zeroed 3-by-3 output tables, and stmt_opt = 1 so the check pass can write
// the supply statement.
void setup(report_fixture& f) {
    f.build({{"1", "A", "B", "1"}});
    run_state& st = f.st;
    st.dom.unit_supply = 250;
    st.cond.stmt_opt = 1;
    st.misc_name.create(0);
    st.misc_unit.create(0);
    st.misc_qty.create(3, 0);
    st.misc_count_cum.create(3, 0);
    st.misc_qty_cum.create(3, 0);
    for (auto* t : {&st.out_pop, &st.out_ratio, &st.out_qfire, &st.out_qmisc}) t->create(3, 3);
    st.cond.n_diam = 1;
    st.ptype_name.create(0);
    st.diam.create(1);
    st.diam(1) = 150;
    st.diam_price.create(1, 0);
    st.diam_price(1, 0) = 1000;
}

// The tables in the order they start in the report.
std::vector<std::string> tables(const std::vector<std::string>& report) {
    // Each line that holds a heading appends that table's name, so a heading repeated on several
    // lines would be listed more than once; the route table is recognised by the text P1.
    std::vector<std::string> found;
    for (const auto& l : report) {
        if (l.find("口　径　検　討　用") != std::string::npos) found.push_back("study");
        if (l.find("給　水　量　調　書") != std::string::npos) found.push_back("supply");
        if (l.find("［節 点 デ - タ］") != std::string::npos) found.push_back("nodes");
        if (l.find("［管 路 デ - タ］") != std::string::npos) found.push_back("pipes");
        if (l.find("P1") != std::string::npos) found.push_back("routes");
        if (l.find("概　算　工　事　費") != std::string::npos) found.push_back("cost");
    }
    return found;
}

using list = std::vector<std::string>;

// The fixture's defaults give the check pass of case 1, as the supply and cost entries show;
// options 3, 0 and 9 take the default branch, and option 5 returns before the cost table.
TEST(ReportCase, CheckPassTablesByPrintOption) {
    struct option_case {
        int print_opt;
        list want;
    };
    const option_case cases[] = {
        {1, {"supply", "nodes", "pipes", "cost"}},
        {2, {"supply", "routes", "cost"}},
        {3, {"supply", "nodes", "pipes", "routes", "cost"}},
        {4, {"supply", "nodes", "routes", "cost"}},
        {5, {"supply"}},
        {0, {"supply", "nodes", "pipes", "routes", "cost"}},
        {9, {"supply", "nodes", "pipes", "routes", "cost"}},
    };
    for (const option_case& c : cases) {
        report_fixture f;
        setup(f);
        f.st.cond.print_opt = c.print_opt;
        report_case(f.st);
        EXPECT_EQ(tables(f.report()), c.want) << "print_opt " << c.print_opt;
        // The check pass writes nothing to the progress log.
        EXPECT_TRUE(f.plat.all_lines.empty());
    }
}

TEST(ReportCase, SupplyStatementAndCostOnlyWhereTheyBelong) {
    {
        report_fixture f;
        setup(f);
        f.st.cond.print_opt = 2;
        f.st.cond.stmt_opt = 0;
        f.st.case_no = 2;  // not the last case of the pass: no cost
        report_case(f.st);
        // With stmt_opt 0 and case 2, only the route table is left, and no prompt is shown.
        EXPECT_EQ(tables(f.report()), list{"routes"});
        EXPECT_TRUE(f.plat.prompts.empty());
    }
    {
        report_fixture f;
        setup(f);
        f.st.cond.print_opt = 2;
        f.st.cond.flow_given = 1;  // flows given: no statement
        report_case(f.st);
        EXPECT_EQ(tables(f.report()), (list{"routes", "cost"}));
    }
}

TEST(ReportCase, SizingPassWritesTheStudyAndTheCostSummaryOnTheLog) {
    for (int print_opt : {3, 5}) {
        report_fixture f;
        setup(f);
        // diam_fixed = 0 selects the sizing pass, where print_opt has no effect: both 3 and 5 give
        // only the study.
        f.st.diam_fixed = 0;
        f.st.cond.print_opt = print_opt;
        report_case(f.st);
        EXPECT_EQ(tables(f.report()), list{"study"});
        const auto& lg = f.plat.all_lines;
        // Both indices start at the log size, so a missing line fails the checks below; the print
        // start time must come before the cost summary.
        size_t start_time = lg.size(), cost = lg.size();
        for (size_t i = 0; i < lg.size(); ++i) {
            if (lg[i].find("印刷開始時間") != std::string::npos) start_time = i;
            if (lg[i].find("概　算　工　事　費") != std::string::npos) cost = i;
        }
        EXPECT_LT(start_time, cost);
        EXPECT_LT(cost, lg.size());
        // The print start question and the cost question.
        EXPECT_EQ(f.plat.prompts.size(), 2u);
    }
}

}  // namespace
}  // namespace kanmo::test
