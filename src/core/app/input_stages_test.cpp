#include "app/input_stages.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "app/platform.h"
#include "data/causes.h"
#include "data/die_error.h"
#include "data/run_state.h"
#include "output/report_sink.h"
#include "test_support.h"

namespace kanmo {
namespace {

// What a failure says: a cause of the file's own names its place already;
// any other failure while a stage reads the file gets the line of the last
// field read; outside the reading, or before any field, the cause alone.
TEST(GuardedRun, TheCauseNamesTheLineWhileTheFileIsRead) {
    struct failing {
        bool reading;
        int fields;  // fields read before the failure; -1: the file not open
        std::string thrown;
        std::string said;
    } cases[] = {
        {true, 3, "表が大きすぎます。", "T.DAT:2: 表が大きすぎます。"},
        {true, 1, "表が大きすぎます。", "T.DAT:1: 表が大きすぎます。"},
        {true, 0, "表が大きすぎます。", "表が大きすぎます。"},
        {true, -1, "表が大きすぎます。", "表が大きすぎます。"},
        {false, 3, "表が大きすぎます。", "表が大きすぎます。"},
        {true, 3, "T.DAT:7: 口径がありません。", "T.DAT:7: 口径がありません。"},
    };
    for (const auto& c : cases) {
        test::scripted_platform p;
        run_state st(p);
        const run_outcome out = guarded_run(st, [&](run_point& at) {
            if (c.fields >= 0) st.in.open_bytes("T.DAT", "1,2\r\n3,4\r\n");
            for (int i = 0; i < c.fields; ++i) st.in.read_text();
            at.reading = c.reading;
            throw die_error(c.thrown);
        });
        EXPECT_EQ(out.status, run_status::failed) << c.said;
        EXPECT_EQ(out.cause, c.said);
        // The error box has the OK button alone.
        EXPECT_EQ(st.msg.msg_style, 0);
        EXPECT_EQ(p.prompts.back(), "エラーが起こったため水理計算を終了します。");
        EXPECT_FALSE(st.in.is_open());
    }
}

// A report file that cannot be made is no fault of the data file: its cause
// names no line of it, though the conditions before were read from it.
TEST(GuardedRun, AReportThatCannotBeMadeNamesNoLineOfTheDataFile) {
    struct no_report : test::scripted_platform {
        std::unique_ptr<report_device> open_report_file(const std::string& path) override {
            throw die_error(cause_id::report_file_create, {path});
        }
    };
    no_report p;
    run_options o;
    o.data_file = "T.DAT";
    o.data_bytes = test::to_cp932("*\r\n0,2,1,1,0,0,0,2,0,1,0,1\r\n*\r\n0.01,30,28,1,0,0\r\n");
    o.report_file = "R.TXT";
    run_state st(p, o);
    const run_outcome out = run_calc(st);
    EXPECT_EQ(out.status, run_status::failed);
    EXPECT_EQ(out.cause, cause_text(cause_id::report_file_create, {"R.TXT"}));
}

// Failures of the library are told in the user's words, at their place.
TEST(GuardedRun, MemoryAndLibraryFailuresInPlainWords) {
    for (bool memory : {true, false}) {
        test::scripted_platform p;
        run_state st(p);
        const run_outcome out = guarded_run(st, [&](run_point& at) {
            st.in.open_bytes("T.DAT", "1,2\r\n3,4\r\n");
            st.in.read_text();
            at.reading = true;
            if (memory) throw std::bad_alloc();
            throw std::length_error("vector::_M_default_append");
        });
        EXPECT_EQ(out.status, run_status::failed);
        EXPECT_EQ(out.cause, "T.DAT:1: " + cause_text(memory ? cause_id::out_of_memory
                                                             : cause_id::unexpected));
    }
}

// Closing the report after the failure may fail too: its cause is added,
// unless it only says again what the first one said.
TEST(GuardedRun, AFailedCloseAddsItsCauseOnce) {
    struct closing_fails : report_device {
        explicit closing_fails(std::string c) : cause(std::move(c)) {}
        void line(std::string_view) override {}
        void newpage() override {}
        void close() override { throw die_error(cause); }
        std::string cause;
    };
    struct with_report : test::scripted_platform {
        std::string close_cause;
        std::unique_ptr<report_device> open_report_file(const std::string&) override {
            return std::make_unique<closing_fails>(close_cause);
        }
    };
    const struct {
        std::string thrown, on_close, said;
    } cases[] = {
        {"計算が収束しません。", "報告書を閉じられません。",
         "計算が収束しません。　報告書を閉じられません。"},
        {"報告書を閉じられません。", "報告書を閉じられません。", "報告書を閉じられません。"},
    };
    for (const auto& c : cases) {
        with_report p;
        p.close_cause = c.on_close;
        run_state st(p);
        st.cond.rep_to_file = 1;
        const run_outcome out = guarded_run(st, [&](run_point&) {
            mesout_open(st);
            throw die_error(c.thrown);
        });
        EXPECT_EQ(out.cause, c.said);
    }
}

}  // namespace
}  // namespace kanmo
