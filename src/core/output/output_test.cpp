#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/platform.h"
#include "data/run_state.h"
#include "output/progress_log.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"
#include "test_support.h"

namespace kanmo {
namespace {

using test::scripted_platform;

TEST(TabRule, ColumnMoves) {
    bool wrapped = false;
    // Column 5 at the start of a line: 4 blanks before the text.
    EXPECT_EQ(tab_to("", 5, "X", &wrapped), "    X");
    EXPECT_FALSE(wrapped);
    // A first text of 29 columns and column 30: right after it.
    EXPECT_EQ(tab_to(std::string(29, 'a'), 30, "X", &wrapped), std::string(29, 'a') + "X");
    EXPECT_FALSE(wrapped);
    // 30 columns and column 30: a new line, 29 blanks, the text.
    EXPECT_EQ(tab_to(std::string(30, 'a'), 30, "X", &wrapped),
              std::string(30, 'a') + "\n" + std::string(29, ' ') + "X");
    EXPECT_TRUE(wrapped);
    // 50 columns and column 30: two lines.
    EXPECT_EQ(tab_to(std::string(50, 'a'), 30, "X", &wrapped),
              std::string(50, 'a') + "\n" + std::string(29, ' ') + "X");
    // Full-width characters take two columns: 14 of them reach column 29.
    std::string fw;
    for (int i = 0; i < 14; ++i) fw += "水";
    EXPECT_EQ(tab_to(fw, 30, "X", &wrapped), fw + " X");
    EXPECT_EQ(tab_to(fw + "水", 30, "X", &wrapped), fw + "水\n" + std::string(29, ' ') + "X");
    // Columns near the start: one blank before column 2, none before column 1.
    EXPECT_EQ(tab_to("ab", 2, "X", &wrapped), "ab\n X");
    EXPECT_EQ(tab_to("ab", 1, "X", &wrapped), "ab\nX");
}

TEST(ProgressLog, KeepsTheNewest80Lines) {
    scripted_platform p;
    run_state st(p);
    for (int i = 1; i <= 100; ++i) mesout_line(st, std::to_string(i));
    ASSERT_EQ(st.log.lines.size(), 80u);
    EXPECT_EQ(st.log.lines.front(), "21");
    EXPECT_EQ(st.log.lines.back(), "100");
    EXPECT_EQ(st.log.top_index, 56);
    EXPECT_EQ(p.all_lines.size(), 100u);  // the view saw every line as it came
}

TEST(ProgressLog, ScrollKeepsNewestLineAsThe24th) {
    scripted_platform p;
    run_state st(p);
    struct {
        int lines;
        long long top;
    } cases[] = {{1, 0}, {23, 0}, {24, 0}, {25, 1}, {80, 56}};
    for (auto c : cases) {
        run_state s(p);
        for (int i = 0; i < c.lines; ++i) mesout_blank(s);  // empty lines count too
        EXPECT_EQ(s.log.top_index, c.top) << c.lines << " lines";
    }
    mesout_warn(st, "w");
    mesout_line(st, "w");
    EXPECT_EQ(st.log.lines[0], st.log.lines[1]);
    st.line_buf = "something";
    mesout_clear_buf(st);
    EXPECT_TRUE(st.line_buf.empty());
}

TEST(ReportSink, FileIsCp932WithCrlfAndNoPageBreaks) {
    scripted_platform p;
    p.use_files = true;
    const std::string dir = test::make_temp_dir("sink");
    run_options o;
    o.report_file = dir + "/出力結果.txt";
    run_state st(p, o);
    st.cond.rep_to_file = 1;
    mesout_close(st);  // not open yet: nothing happens, no file
    EXPECT_FALSE(std::filesystem::exists(o.report_file));
    mesout_open(st);
    mesout_print(st, "水理計算書");
    mesout_newpage(st);
    mesout_print_blank(st);
    mesout_print_at(st, 5, "A");
    mesout_print_at2(st, std::string(50, 'b'), 30, "節点");
    mesout_close(st);
    const std::string expect = test::to_cp932("水理計算書") + "\r\n" + "\r\n" + "    A\r\n" +
                               std::string(50, 'b') + "\r\n" + std::string(29, ' ') +
                               test::to_cp932("節点") + "\r\n";
    EXPECT_EQ(test::read_file(o.report_file), expect);
}

// A line the code page cannot hold ends the run; the file keeps the lines
// before it, not a part of that line.
TEST(ReportSink, ALineThatCannotBeWrittenLeavesNothingOfItself) {
    const std::string path = test::make_temp_dir("sink") + "/出力結果.txt";
    auto dev = open_cp932_file(path);
    dev->line("abc");
    EXPECT_EQ(test::die_cause([&] { dev->line("xyz😀"); }),
              "報告書の行 「xyz😀」 の文字 \"😀\" (U+1F600) は Shift_JIS（CP932）で書けません。");
    dev->close();
    EXPECT_EQ(test::read_file(path), "abc\r\n");
}

// On a full disk the failure shows where the held lines are written: at the
// line that fills the piece, or at the close for the last piece; once.
TEST(ReportSink, AFullDiskIsFoundWhereThePieceIsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev/full";
#endif
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string said = "報告書のファイル /dev/full を書く途中で失敗しました。";
    auto dev = open_cp932_file("/dev/full");
    EXPECT_EQ(test::die_cause([&] { dev->line(std::string(8189, 'a')); }), "");  // 8191 held
    EXPECT_EQ(test::die_cause([&] { dev->line("b"); }), said);                   // 8194: written
    EXPECT_NO_THROW(dev->close());                                               // said once
    auto full = open_cp932_file("/dev/full");
    EXPECT_EQ(test::die_cause([&] { full->line(std::string(8190, 'a')); }), said);  // 8192
    EXPECT_NO_THROW(full->close());
    auto small = open_cp932_file("/dev/full");
    small->line("a");
    EXPECT_EQ(test::die_cause([&] { small->close(); }), said);
}

// The printer gets the report's font, its lines and its page breaks.
TEST(ReportSink, ThePrinterPrintsInMsMinchoOf12Points) {
    struct printed {
        std::string font;
        float points = 0;
        std::vector<std::string> lines;
        bool closed = false;
    };
    struct printer : report_device {
        explicit printer(printed& p) : out(p) {}
        void line(std::string_view text) override { out.lines.emplace_back(text); }
        void newpage() override { out.lines.emplace_back("<page>"); }
        void close() override { out.closed = true; }
        printed& out;
    };
    struct with_printer : scripted_platform {
        printed out;
        std::unique_ptr<report_device> open_printer(const std::string& font,
                                                    float points) override {
            out.font = font;
            out.points = points;
            return std::make_unique<printer>(out);
        }
    };
    with_printer p;
    run_state st(p);
    st.cond.rep_to_file = 0;
    mesout_open(st);
    mesout_print(st, "水理計算書");
    mesout_newpage(st);
    mesout_print_at(st, 3, "A");
    mesout_close(st);
    EXPECT_EQ(p.out.font, "ＭＳ 明朝");
    EXPECT_EQ(p.out.points, 12.0f);
    EXPECT_EQ(p.out.lines, (std::vector<std::string>{"水理計算書", "<page>", "  A"}));
    EXPECT_TRUE(p.out.closed);
}

TEST(ReportSink, AnyOtherDestinationIsThePrinter) {
    for (int16_t dest : {0, 2, -1}) {
        scripted_platform p;
        run_state st(p);
        st.cond.rep_to_file = dest;
        // The default platform has no printer: opening it is a run-time error.
        EXPECT_THROW(mesout_open(st), die_error) << dest;
        EXPECT_FALSE(p.report_opened);
    }
}

TEST(Prompts, AnswersAndTheirEffect) {
    scripted_platform p;
    run_state st(p);
    st.cond.rep_to_file = 1;
    mesout_open(st);
    p.answers = {6, std::nullopt, 7};
    ask_continue(st);                    // はい
    EXPECT_EQ(st.msg.msg_result, 6);
    ask_continue(st);                    // closed without a button: goes on, answer kept
    EXPECT_EQ(st.msg.msg_result, 6);
    EXPECT_THROW(ask_continue(st), run_declined);  // いいえ
    EXPECT_TRUE(p.report_closed);
    EXPECT_EQ(p.prompts.back(), "処理を続行しますか。");
    EXPECT_EQ(st.msg.msg_title, "水理計算");
    say_done(st);
    EXPECT_EQ(p.prompts.back(), "水理計算を終了します。");
    EXPECT_EQ(st.msg.msg_style, 0);
}

}  // namespace
}  // namespace kanmo
