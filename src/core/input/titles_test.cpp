/*
 * Checks that read_titles takes the title and one name per case from the section after a '*' line,
 * and logs the title line. Each test builds a stage_run over the input text, sets the case count
 * and echo switch with prepare, then reads. Further tests cover quoted and unquoted commas, eleven
 * cases, and running out of names.
 */
#include <gtest/gtest.h>

#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

using lines = std::vector<std::string>;

void prepare(stage_run& r, int n_case, int echo) {
    r.st.cond.n_case = n_case;
    r.st.cond.echo_input = echo;
    create_shared_tables(r.st);
}

TEST(Titles, ReadsTitleAndCaseNamesAndLogsTheTitleWhateverTheEchoSwitch) {
    for (int echo : {0, 1, 2}) {
        SCOPED_TRACE(echo);
        // The heading line before the first '*' is passed over; skip_to_mark then lands on the
        // line after the closing '*'.
        stage_run r("表題と ケース名\n*\nサンプル町配水管網\n平常時, 火災時\n*\nNEXT\n");
        prepare(r, 2, echo);
        read_titles(r.st);
        EXPECT_EQ(r.st.title, "サンプル町配水管網");
        EXPECT_EQ(r.st.case_name(1), "平常時");
        EXPECT_EQ(r.st.case_name(2), "火災時");
        // The log gets a blank line, the padded title with its suffix, and another blank line,
        // whatever the echo value.
        EXPECT_EQ(r.log(), (lines{"", "                   サンプル町配水管網 水理計算書", ""}));
        EXPECT_EQ(r.questions(), 0u);
        skip_to_mark(r.st);
        EXPECT_EQ(r.st.in.read_text(), "NEXT");
    }
}

TEST(Titles, AQuotedTitleKeepsItsCommas) {
    stage_run r("*\n\"A町, B地区 配水管網\",平常時\n");
    prepare(r, 1, 1);
    read_titles(r.st);
    EXPECT_EQ(r.st.title, "A町, B地区 配水管網");
    EXPECT_EQ(r.st.case_name(1), "平常時");
}

// Without quotes the comma ends the title, so "A町" becomes the title, and " B地区" loses its leading
// space and becomes case 1.
TEST(Titles, AnUnquotedTitleWithACommaShiftsTheCaseNames) {
    stage_run r("*\nA町, B地区,平常時\n");
    prepare(r, 1, 0);
    read_titles(r.st);
    EXPECT_EQ(r.st.title, "A町");
    EXPECT_EQ(r.st.case_name(1), "B地区");
}

TEST(Titles, ElevenCasesFillTheCaseTable) {
    std::string text = "*\nT";
    for (int i = 1; i <= 11; ++i) text += ",C" + std::to_string(i);
    stage_run r(text);
    prepare(r, 11, 1);
    read_titles(r.st);
    EXPECT_EQ(r.st.case_name(11), "C11");
    EXPECT_EQ(r.st.case_name.hi(), 11);
}

}  // namespace
}  // namespace kanmo::test

namespace kanmo::test {
namespace {

// Titles short of their case names at the end of the file: the cause counts
// the title and a name for every case.
TEST(Titles, ShortOfCaseNamesAtTheEndOfTheFile) {
    stage_run r("表題と ケース名\n*\nサンプル町配水管網\n*\n");
    prepare(r, 2, 0);
    EXPECT_EQ(die_cause([&] { read_titles(r.st); }),
              "KGA.DAT:3: 表題・ケース名の項目が足りません。3 項目のところ、1 "
              "項目で次の区分になりました。");
}

}  // namespace
}  // namespace kanmo::test
