// The editor's table checks: each value a run could not use is found at its
// cell, node or pipe, and a sound document has none.
#include "document/editor_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kanmo {
namespace {

// A sound document as 新規作成 makes it (with a pressure-change point).
const char* const k_base = R"({
 "title":"t",
 "cond1":{"flow_given":0,"diam_given":0,"diam_floor":50,"diam_min":75,"show_progress":0,
          "print_opt":3,"stmt_opt":1,"echo_input":1,"piping":0,"rep_to_file":1},
 "cond2":{"conv_tol":0.001,"hwl":65,"lwl":62},
 "domestic":{"unit_supply":350,"peak_ratio":1.8},
 "pop_table":[{"pop":0,"ratio":3},{"pop":500,"ratio":2.5}],
 "cases":[{"name":"平常時","prov_diam":150,"prov_grad":5}],
 "pipe_types":[{"name":"VP","dmin":0,"dmax":100}],
 "diameters":[{"diam":50,"prices":[20000,16000],"lo":0,"hi":60},
              {"diam":75,"prices":[25000,20000],"lo":60,"hi":85}],
 "misc":[{"name":"事業所","unit":100}],
 "press":[{"node":"2","head":-10}],
 "nodes":[{"name":"1","gh":50,"fire_case":0},{"name":"2","gh":20,"fire_case":0}],
 "pipes":[{"a":"1","b":"2","diam":1,"len":300,"type":0}]})";

json_value& at(json_value& o, const std::string& key) {
    for (size_t i = 0; i < o.keys.size(); ++i)
        if (o.keys[i] == key) return o.items[i];
    throw std::out_of_range(key);
}

TEST(EditorChecks, EachUnusableValueIsFoundAtItsPlace) {
    EXPECT_TRUE(table_problems(parse_json(k_base)).empty());
    struct fault {
        const char* what;
        std::function<void(json_value&)> edit;
        std::string table;
        int row;
        std::string col, node, pipe_a;
    };
    const fault faults[] = {
        {"a missing price",
         [](json_value& d) { at(at(d, "diameters").items[1], "prices").items[1].num = 0; },
         "diameters", 1, "prices.1", "", ""},
        {"21 load cases when the diameters are designed",
         [](json_value& d) {
             auto& c = at(d, "cases").items;
             while (c.size() < 21) c.push_back(c[0]);
         },
         "cases", -1, "", "", ""},
        {"no provisional gradient",
         [](json_value& d) { at(at(d, "cases").items[0], "prov_grad").num = 0; }, "cases", 0,
         "prov_grad", "", ""},
        {"a diameter range upside down",
         [](json_value& d) { at(at(d, "diameters").items[0], "hi").num = -1; }, "diameters", 0,
         "hi", "", ""},
        {"a pipe type's range upside down",
         [](json_value& d) { at(at(d, "pipe_types").items[0], "dmax").num = -1; }, "pipe_types", 0,
         "dmax", "", ""},
        {"a population table out of order",
         [](json_value& d) { at(at(d, "pop_table").items[1], "pop").num = -5; }, "pop_table", 1,
         "pop", "", ""},
        {"a pressure-change point at no node",
         [](json_value& d) { at(at(d, "press").items[0], "node").text = "9"; }, "press", 0, "node",
         "", ""},
        {"HWL below LWL", [](json_value& d) { at(at(d, "cond2"), "hwl").num = 10; }, "cond2", 0,
         "hwl", "", ""},
        {"a hydrant in a case that is not there",
         [](json_value& d) { at(at(d, "nodes").items[1], "fire_case").num = 2; }, "", -1,
         "fire_case", "2", ""},
        {"a pipe type that is not there",
         [](json_value& d) { at(at(d, "pipes").items[0], "type").num = 2; }, "", -1, "", "", "1"},
    };
    for (const auto& f : faults) {
        json_value d = parse_json(k_base);
        f.edit(d);
        const auto ps = table_problems(d);
        ASSERT_EQ(ps.size(), 1u) << f.what;
        EXPECT_EQ(ps[0].table, f.table) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].row, f.row) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].col, f.col) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].node, f.node) << f.what << ": " << ps[0].text;
        EXPECT_EQ(ps[0].pipe_a, f.pipe_a) << f.what << ": " << ps[0].text;
    }
    // Without designed diameters, the load cases and provisional values are
    // not limited.
    json_value d = parse_json(k_base);
    at(at(d, "cond1"), "diam_given").num = 1;
    auto& c = at(d, "cases").items;
    while (c.size() < 25) c.push_back(c[0]);
    at(c[0], "prov_grad").num = 0;
    EXPECT_TRUE(table_problems(d).empty());
}

}  // namespace
}  // namespace kanmo
