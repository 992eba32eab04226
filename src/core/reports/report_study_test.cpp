// Diameter study: the rows, the log screens of 30 lines with their
// questions, the report pages of 34 lines, the print start time.
#include <gtest/gtest.h>

#include "report_test_fixture.h"
#include "output/run_prompts.h"
#include "reports/reports.h"

namespace kanmo::test {
namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

const std::string k_log_heading =
    "   節   点   口径   水頭   節   点  　口径   水頭   節   点   口径   水頭";
const std::string k_report_title =
    "                                      ********** 口　径　検　討　用 ********** 事業名 : テスト水道";
const std::string k_stars = sp(6) + std::string(125, '*');

// A route N1 -> ... of n sections in the sizing pass of fire case 2; every
// section 150 mm with effective head 49 - 10 at its end.
void setup(report_fixture& f, int n) {
    f.build_route(n);
    f.st.diam_fixed = 0;
    f.st.case_no = 2;
}

std::string log_group(int s) {
    return "　" + ("N" + std::to_string(s) + "     ").substr(0, 5) + " " +
           ("N" + std::to_string(s + 1) + "     ").substr(0, 5) + " 150" + " " + "  39.0";
}

std::string report_group(int s) {
    return ("N" + std::to_string(s) + "     ").substr(0, 5) + "  " +
           ("N" + std::to_string(s + 1) + "     ").substr(0, 5) + " " + "  150" + "  " + "  39.00";
}

std::vector<std::string> log_head() {
    return {" ", sp(7) + "--------------" + "火災時" + "---------------", "", k_log_heading};
}

std::vector<std::string> report_head() {
    return {"", "", "", "", "", k_report_title, sp(90) + "火災時", k_stars,
            "       節    点      口径     水頭     節    点      口径     水頭     節    点      "
            "口径     水頭     節    点      口径     水頭",
            k_stars};
}

TEST(ReportStudy, TwentySections) {
    report_fixture f;
    setup(f, 20);
    report_study(f.st);

    std::vector<std::string> want_log = {""};
    for (auto& l : log_head()) want_log.push_back(l);
    for (int s = 1; s <= 20; ++s) want_log.push_back(log_group(s));
    for (int r = 21; r <= 30; ++r) want_log.push_back("");
    EXPECT_EQ(f.plat.all_lines, want_log);
    EXPECT_TRUE(f.plat.prompts.empty());  // the screen is not full: no question

    std::vector<std::string> want = report_head();
    for (int s = 1; s <= 20; ++s) want.push_back(sp(7) + report_group(s));
    for (int r = 21; r <= 34; ++r) want.push_back("");
    want.push_back("");
    EXPECT_EQ(f.report(), want);
    EXPECT_EQ(f.plat.pages, 1);
    EXPECT_EQ(f.st.page_rows, 0);
}

TEST(ReportStudy, NinetyFiveSections) {
    report_fixture f;
    setup(f, 95);
    report_study(f.st);

    const auto& lg = f.plat.all_lines;
    ASSERT_EQ(lg.size(), 1u + 4 + 30 + 2 + 4 + 30);
    EXPECT_EQ(lg[5], log_group(1) + log_group(31) + log_group(61));
    EXPECT_EQ(lg[34], log_group(30) + log_group(60) + log_group(90));
    EXPECT_EQ(lg[35], "");
    EXPECT_EQ(lg[36], "");
    EXPECT_EQ(lg[37], " ");
    EXPECT_EQ(lg[41], log_group(91));
    EXPECT_EQ(lg[45], log_group(95));
    EXPECT_EQ(lg[46], "");
    EXPECT_EQ(f.plat.prompts.size(), 1u);

    const auto& r = f.report();
    ASSERT_EQ(r.size(), 10u + 34 + 1);
    EXPECT_EQ(r[10], sp(7) + report_group(1) + sp(5) + report_group(35) + sp(5) + report_group(69));
    EXPECT_EQ(r[10 + 26],
              sp(7) + report_group(27) + sp(5) + report_group(61) + sp(5) + report_group(95));
    EXPECT_EQ(r[10 + 27], sp(7) + report_group(28) + sp(5) + report_group(62));
    EXPECT_EQ(f.plat.pages, 1);
}

TEST(ReportStudy, FullScreensAndPagesLeaveAnEmptyOneBehind) {
    {
        // 90 sections: a second log screen with its head and 30 empty lines.
        report_fixture f;
        setup(f, 90);
        report_study(f.st);
        const auto& lg = f.plat.all_lines;
        ASSERT_EQ(lg.size(), 1u + 4 + 30 + 2 + 4 + 30);
        EXPECT_EQ(lg[37], " ");
        for (size_t i = 41; i < lg.size(); ++i) EXPECT_EQ(lg[i], "");
        EXPECT_EQ(f.plat.prompts.size(), 1u);
    }
    {
        // 136 sections: a second report page with its head and 34 empty lines.
        report_fixture f;
        setup(f, 136);
        report_study(f.st);
        const auto& r = f.report();
        ASSERT_EQ(r.size(), 2 * (10u + 34 + 1));
        EXPECT_EQ(r[10 + 33], sp(7) + report_group(34) + sp(5) + report_group(68) + sp(5) +
                                  report_group(102) + sp(5) + report_group(136));
        EXPECT_EQ(r[45 + 5], k_report_title);
        for (size_t i = 45 + 10; i < r.size(); ++i) EXPECT_EQ(r[i], "");
        EXPECT_EQ(f.plat.pages, 2);
        EXPECT_EQ(f.plat.prompts.size(), 2u);  // both log screens are full
    }
}

TEST(ReportStudy, HeadFromTheStartSideOfAPositionWalkedAgainstThePipe) {
    report_fixture f;
    // Section 1 is A -> B; loop 2 walks it from B to A.
    f.build({{"A", "B"}, {"C", "B", "A"}});
    f.st.diam_fixed = 0;
    f.st.lp_head_s(2, 2) = 60;
    f.st.lp_gh_s(2, 2) = 5;
    // A third section that no loop carries: an empty row.
    f.st.node_out(1) = 2;
    f.st.succ_name(1, 2) = "Z";
    f.st.out_sec(1, 2) = 3;
    f.st.sect_count = 3;
    report_study(f.st);
    EXPECT_EQ(f.st.study_head(1), 55.0f);
    EXPECT_EQ(f.st.study_to(2), "B");
    EXPECT_EQ(f.plat.all_lines[5], "　A    " + std::string(" B    ") + " 150" + " " + "  55.0");
    EXPECT_EQ(f.plat.all_lines[7], "　" + sp(5) + " " + sp(5) + "   0" + " " + "   0.0");
    EXPECT_EQ(f.report()[12], sp(7) + sp(5) + "  " + sp(5) + " " + "    0" + "  " + "   0.00");
}

TEST(ReportStudy, PrintStartTimeAfterCaseOne) {
    report_fixture f;
    setup(f, 3);
    f.st.case_no = 1;
    f.plat.clock = "09:41:07";
    report_study(f.st);
    const auto& lg = f.plat.all_lines;
    ASSERT_EQ(lg.size(), 1u + 4 + 30 + 2 + 1 + 15);
    EXPECT_EQ(lg[37], "            印刷開始時間  =  09:41:07");
    EXPECT_EQ(lg.back(), "");
    EXPECT_EQ(f.plat.prompts.size(), 1u);
}

TEST(ReportStudy, CheckPassBuildsRowsButWritesNothing) {
    report_fixture f;
    setup(f, 3);
    f.st.diam_fixed = 1;
    f.st.case_no = 1;
    report_study(f.st);
    EXPECT_TRUE(f.plat.all_lines.empty());
    EXPECT_TRUE(f.report().empty());
    EXPECT_EQ(f.st.study_dia(3), 150.0f);
}

TEST(ReportStudy, NoAnswerEndsTheRun) {
    report_fixture f;
    setup(f, 95);
    f.plat.answers.push_back(7);
    EXPECT_THROW(report_study(f.st), run_declined);
}

TEST(ReportStudy, MoreThanFiveHundredSectionsEndTheRun) {
    report_fixture f;
    setup(f, 3);
    f.st.sect_count = 501;
    EXPECT_THROW(report_study(f.st), die_error);
    report_fixture full;  // five hundred are taken
    setup(full, 3);
    full.st.sect_count = 500;
    EXPECT_NO_THROW(report_study(full.st));
}

// A log row holds sections s, s + 30 and s + 60, a report row s, s + 34,
// s + 68 and s + 102: the last section of a network can be the only one of
// its group.
TEST(ReportStudy, LastSectionAloneInItsGroup) {
    for (int n : {31, 61}) {
        report_fixture f;
        setup(f, n);
        report_study(f.st);
        const auto& lg = f.plat.all_lines;
        ASSERT_GT(lg.size(), 6u);
        EXPECT_EQ(lg[5], log_group(1) + log_group(31) + (n == 61 ? log_group(61) : ""))
            << n << " sections";
        EXPECT_EQ(lg[6], log_group(2) + (n == 61 ? log_group(32) : "")) << n << " sections";
    }
    for (int n : {35, 69, 103}) {
        report_fixture f;
        setup(f, n);
        report_study(f.st);
        std::string want = sp(7) + report_group(1);
        for (int s = 35; s <= n; s += 34) want += sp(5) + report_group(s);
        ASSERT_GT(f.report().size(), 11u);
        EXPECT_EQ(f.report()[10], want) << n << " sections";
    }
}

}  // namespace
}  // namespace kanmo::test
