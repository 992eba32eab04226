// The design-condition stages together, in the run driver's order, over data
// files whose sections depend on the switches of the calculation conditions.
#include <gtest/gtest.h>

#include "app/input_stages.h"
#include "input/stage_test_fixture.h"

namespace kanmo::test {
namespace {

// The stages of the design conditions through the run driver's own sequence.
void run_input_stages(run_state& st) {
    run_point at;
    read_design_conditions(st, at);
}

struct layout {
    int n_ptype, flow_given, diam_given, echo;
    const char* sections;  // the sections the file holds after 1 and 2
};

std::string file_for(const layout& l) {
    std::string f = "条件1\n*\n" + std::to_string(l.n_ptype) + ",2," +
                    std::to_string(l.flow_given) + "," + std::to_string(l.diam_given) +
                    ",50,75,0,3,1," + std::to_string(l.echo) + ",0,1\n";
    f += "条件2\n*\n0.001,65,62,2,0,0\n";
    const std::string s = l.sections;
    auto has = [&](const char* no) { return s.find(no) != std::string::npos; };
    if (has("3")) f += "*\n350,1.8,2\n*\n0,3\n1000,2.5\n";
    f += "*\n\"町, 配水管網\",平常時,火災時\n";
    if (has("6")) {
        f += "*\n";
        for (int t = 1; t <= l.n_ptype; ++t) f += "T" + std::to_string(t) + ",";
        f += "\n*\n";
        for (int t = 1; t <= l.n_ptype; ++t) f += std::to_string(t * 100 - 100) + ",";
        f += "\n*\n";
        for (int t = 1; t <= l.n_ptype; ++t) f += std::to_string(t * 100) + ",";
        f += "\n";
    }
    f += "*\n";
    for (int d : {75, 100}) {
        f += std::to_string(d);
        for (int t = 0; t <= l.n_ptype; ++t) f += "," + std::to_string(d * 100 + t);
        f += "\n";
    }
    if (has("10")) f += "*\n0,85\n*\n85,125\n*\n150,150\n*\n5,10\n";
    f += "節点表\n*\nNEXT\n";
    return f;
}

TEST(InputSections, EachStageReadsExactlyTheSectionsItsSwitchesCallFor) {
    const layout layouts[] = {
        {2, 0, 0, 1, "3 6 10"},  // everything present
        {0, 1, 1, 1, ""},        // the smallest file: sections 1, 2, 5, 9
        {1, 2, 2, 2, "3 6"},     // both flow tables later; diameters given
        {0, 0, -1, 0, "3"},     {3, 1, 0, 0, "6 10"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(std::string("n_ptype ") + std::to_string(l.n_ptype) + " flow_given " +
                     std::to_string(l.flow_given) + " diam_given " + std::to_string(l.diam_given));
        stage_run r(file_for(l));
        run_input_stages(r.st);
        EXPECT_EQ(r.st.cond.diam_design, l.diam_given == 0 ? 1 : 0);
        EXPECT_EQ(r.st.title, "町, 配水管網");
        EXPECT_EQ(r.st.case_name(2), "火災時");
        EXPECT_EQ(r.st.diam(2), 100.0f);
        EXPECT_EQ(r.st.diam_price(2, l.n_ptype), 10000.0f + static_cast<float>(l.n_ptype));
        if (l.diam_given == 0) {
            EXPECT_EQ(r.st.prov_grad(2), 10.0f);
        }
        // The node section is next.
        skip_to_mark(r.st);
        EXPECT_EQ(r.st.in.read_text(), "NEXT");
    }
}

TEST(InputSections, QuestionsDependOnTheEchoSwitch) {
    // sub2's question and sub8's are asked for any nonzero switch, the run
    // driver's after the domestic conditions only for exactly 1; sub8 asks
    // with echo 0 only when the diameters are given.
    struct {
        int echo, diam_given;
        size_t questions;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 3}, {1, 1, 3}, {2, 0, 2}, {2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.echo) + " " + std::to_string(c.diam_given));
        stage_run r(file_for({1, 0, c.diam_given, c.echo, c.diam_given == 0 ? "3 6 10" : "3 6"}));
        run_input_stages(r.st);
        EXPECT_EQ(r.questions(), c.questions);
    }
}

TEST(InputSections, AMissingPipeTypeSectionShiftsTheRest) {
    // n_ptype 1 declared but the pipe-type sections left out: the pipe-type
    // stage takes the diameter section and the diameter stage finds no
    // marker before the end of the file.
    layout l{1, 1, 1, 0, ""};
    stage_run r(file_for(l));
    const std::string cause = die_cause([&] { run_input_stages(r.st); });
    EXPECT_FALSE(cause.empty());
}

}  // namespace
}  // namespace kanmo::test
