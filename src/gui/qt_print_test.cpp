// The printed report rendered into a PDF file: landscape pages, the report
// font's columns and line height, page breaks, and every line of the report
// in the PDF's text.
#include <QProcess>
#include <QStringDecoder>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "data/run_state.h"
#include "output/report_sink.h"
#include "output/run_prompts.h"
#include "qt_print.h"

class qt_print_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pages_and_lines();
    void columns_follow_tab_rule();
    void long_report_runs_onto_new_pages();
    void unwritable_pdf_is_an_error();
    void cli_pdf_of_printed_report();
    void cli_pdf_of_example_holds_the_whole_report();

private:
    QTemporaryDir dir_;
};

namespace {

// A run's platform whose printer is a PDF file.
class pdf_platform : public kanmo::platform {
public:
    explicit pdf_platform(QString path) : path_(std::move(path)) {}
    void log_line_added(const kanmo::progress_log&, std::string_view) override {}
    std::optional<int> msg_show(const std::string&, int, const std::string&) override {
        return 6;
    }
    std::string time_text() override { return "12:00:00"; }
    std::unique_ptr<kanmo::report_device> open_printer(const std::string& font,
                                                       float points) override {
        return kanmo::gui::open_pdf_printer(path_.toStdString(), font, points);
    }

private:
    QString path_;
};

QString run(const QString& program, const QStringList& args, int* code = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (code) *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page, as pdftotext lays it out.
QStringList pdf_pages(const QString& pdf) {
    QString text = run(QStringLiteral(KANMO_PDFTOTEXT),
                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QString squeeze(const QString& s) {
    return s.simplified();
}

// Page size and the words of each page with their boxes, from pdftotext -bbox.
struct word_box {
    QString text;
    double x_min, x_max, y_min;
};
struct page_boxes {
    double width = 0, height = 0;
    QList<word_box> words;
};

QList<page_boxes> pdf_boxes(const QString& pdf) {
    const QString html =
        run(QStringLiteral(KANMO_PDFTOTEXT), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<page_boxes> pages;
    static const QRegularExpression page_re(
        QString::fromLatin1(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word_re(QString::fromLatin1(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (auto m = page_re.match(line); m.hasMatch()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (auto w = word_re.match(line); w.hasMatch() && !pages.isEmpty()) {
            pages.last().words.push_back({w.captured(4), w.captured(1).toDouble(),
                                          w.captured(3).toDouble(), w.captured(2).toDouble()});
        }
    }
    return pages;
}

const word_box* find_word(const page_boxes& p, const QString& text) {
    for (const word_box& w : p.words)
        if (w.text == text) return &w;
    return nullptr;
}

}  // namespace

void qt_print_test::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    if (QString(KANMO_PDFTOTEXT).isEmpty()) QSKIP("pdftotext is not installed");
    QVERIFY(dir_.isValid());
}

// Lines through the report sink to the printer: the page breaks of the
// report make the pages, a break with nothing after it leaves no blank page,
// and every line reaches the page in order.
void qt_print_test::pages_and_lines() {
    const QString pdf = dir_.filePath(QStringLiteral("pages.pdf"));
    pdf_platform plat(pdf);
    kanmo::run_state st(plat);
    st.cond.rep_to_file = 0;
    kanmo::mesout_open(st);
    QList<QStringList> expected(1);
    auto print = [&](const std::string& text) {
        kanmo::mesout_print(st, text);
        if (!QString::fromStdString(text).trimmed().isEmpty())
            expected.last() << squeeze(QString::fromStdString(text));
    };
    print("                         管 路 網 水 理 計 算 書");
    kanmo::mesout_print_blank(st);
    print("  節点番号  節点名      地盤高(m)    動水位(m)   有効水頭(m)");
    for (int i = 1; i <= 30; ++i)
        print("  " + std::to_string(i) + "  ｾﾂﾃﾝ" + std::to_string(i) + "  12.345  45.678");
    kanmo::mesout_newpage(st);
    expected.push_back({});
    print("  口径検討表　（ケース１）");
    for (int i = 1; i <= 5; ++i) print("  section " + std::to_string(i) + "   φ150   1.234");
    kanmo::mesout_newpage(st);
    kanmo::mesout_close(st);

    const QStringList pages = pdf_pages(pdf);
    QCOMPARE(pages.size(), expected.size());
    for (int p = 0; p < pages.size(); ++p) {
        QStringList got;
        for (const QString& l : pages[p].split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) got << squeeze(l);
        QCOMPARE(got, expected[p]);
    }
    const QList<page_boxes> boxes = pdf_boxes(pdf);
    QCOMPARE(boxes.size(), 2);
    QVERIFY2(boxes[0].width > boxes[0].height, "the pages are landscape");
}

// Columns are half-width character widths: the tab rule puts text at the
// same column below full-width text, and 132 columns fit across the page.
void qt_print_test::columns_follow_tab_rule() {
    const QString pdf = dir_.filePath(QStringLiteral("columns.pdf"));
    pdf_platform plat(pdf);
    kanmo::run_state st(plat);
    st.cond.rep_to_file = 0;
    kanmo::mesout_open(st);
    std::string ruler;
    for (int i = 0; i < 132; ++i) ruler += char('0' + (i + 1) % 10);
    kanmo::mesout_print(st, ruler);
    kanmo::mesout_print_at2(st, "管路網", 30, "Q30");  // 6 columns, then column 30
    kanmo::mesout_print_at(st, 61, "R61");
    kanmo::mesout_print_at2(st, std::string(50, 'x'), 30, "W30");  // wraps to a new line
    kanmo::mesout_close(st);

    const QList<page_boxes> pages = pdf_boxes(pdf);
    QCOMPARE(pages.size(), 1);
    const page_boxes& p = pages[0];
    const word_box* r = find_word(p, QString::fromStdString(ruler));
    QVERIFY(r);
    QVERIFY2(r->x_max <= p.width, "132 columns fit across the page");
    const double col = (r->x_max - r->x_min) / 132.0;
    auto column_of = [&](const char* word) {
        const word_box* w = find_word(p, QString::fromLatin1(word));
        return w ? 1 + (w->x_min - r->x_min) / col : -1.0;
    };
    QVERIFY(std::abs(column_of("Q30") - 30) < 0.1);
    QVERIFY(std::abs(column_of("R61") - 61) < 0.1);
    QVERIFY(std::abs(column_of("W30") - 30) < 0.1);
    const word_box* kan = find_word(p, QStringLiteral("管路網"));
    QVERIFY(kan);
    QVERIFY(std::abs((kan->x_max - kan->x_min) / col - 6) < 0.1);
    const word_box* q = find_word(p, QStringLiteral("Q30"));
    const word_box* w = find_word(p, QStringLiteral("W30"));
    QVERIFY(q && w && w->y_min > q->y_min);
}

// A report longer than a page goes on onto new pages at the line height.
void qt_print_test::long_report_runs_onto_new_pages() {
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    auto dev = kanmo::gui::open_pdf_printer(pdf.toStdString(), "ＭＳ 明朝", 12.0f);
    for (int i = 1; i <= 100; ++i) dev->line("line" + std::to_string(i));
    dev->close();
    const QStringList pages = pdf_pages(pdf);
    QCOMPARE(pages.size(), 3);
    QStringList all;
    for (const QString& p : pages)
        for (const QString& l : p.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) all << l.trimmed();
    QCOMPARE(all.size(), 100);
    QCOMPARE(all.first(), QStringLiteral("line1"));
    QCOMPARE(all.last(), QStringLiteral("line100"));
    // Lines 12 points apart on A4 landscape: the reports' longest pages (46
    // lines before their own page break) fit on one sheet.
    const int first_page = int(pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    QVERIFY2(first_page >= 46 && first_page <= 48, qPrintable(QString::number(first_page)));
}

void qt_print_test::unwritable_pdf_is_an_error() {
    bool failed = false;
    try {
        kanmo::gui::open_pdf_printer("/nonexistent-folder/x.pdf", "ＭＳ 明朝", 12.0f);
    } catch (const kanmo::die_error&) {
        failed = true;
    }
    QVERIFY(failed);
}

// kanmo-cli --pdf: a data file that prints its report gets it in the PDF.
void qt_print_test::cli_pdf_of_printed_report() {
    const QString work = dir_.filePath(QStringLiteral("cli"));
    QDir().mkpath(work);
    QFile f(work + QStringLiteral("/KGA.DAT"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first section only, the report to the printer: the run ends by an
    // error after the print document was started.
    f.write("*\r\n0,3,0,0,0,0,0,0,0,0,0,0\r\n");
    f.close();
    const QString pdf = work + QStringLiteral("/out.pdf");
    QProcess p;
    p.setWorkingDirectory(work);
    p.start(QStringLiteral(KANMO_CLI),
            {QStringLiteral("--yes"), QStringLiteral("--pdf"), pdf, QStringLiteral("KGA.DAT")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QFile::exists(pdf));
    QVERIFY(!QFile::exists(work + QStringLiteral("/出力結果.txt")));
}

// The example printed into a PDF holds every line of the report that the
// same data writes into the report file, in order, on landscape pages.
void qt_print_test::cli_pdf_of_example_holds_the_whole_report() {
    QFile example(QStringLiteral(KANMO_EXAMPLES "/KGA.DAT"));
    if (!example.exists()) QSKIP("no example data file");
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray data = example.readAll();
    // The last field of the first section chooses the report file (1); any
    // other value prints.
    QList<QByteArray> lines = data.split('\n');
    qsizetype mark = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == "*") {
            mark = i;
            break;
        }
    QVERIFY(mark >= 0 && mark + 1 < lines.size());
    QByteArray& first = lines[mark + 1];
    const qsizetype comma = first.lastIndexOf(',');
    QVERIFY(comma > 0);
    QCOMPARE(first.mid(comma + 1).trimmed(), QByteArray("1"));
    first = first.left(comma + 1) + " 0" + (first.endsWith('\r') ? "\r" : "");

    auto run_cli = [](const QString& work, const QByteArray& bytes, const QStringList& extra) {
        QDir().mkpath(work);
        QFile f(work + QStringLiteral("/KGA.DAT"));
        if (!f.open(QIODevice::WriteOnly)) return -1;
        f.write(bytes);
        f.close();
        QProcess p;
        p.setWorkingDirectory(work);
        p.start(QStringLiteral(KANMO_CLI),
                QStringList{QStringLiteral("--yes")} + extra + QStringList{QStringLiteral("KGA.DAT")});
        p.waitForFinished(120000);
        return p.exitCode();
    };
    const QString to_file = dir_.filePath(QStringLiteral("example-file"));
    const QString to_pdf = dir_.filePath(QStringLiteral("example-pdf"));
    const QString pdf = to_pdf + QStringLiteral("/report.pdf");
    QCOMPARE(run_cli(to_file, data, {}), 0);
    QCOMPARE(run_cli(to_pdf, lines.join('\n'), {QStringLiteral("--pdf"), pdf}), 0);
    QVERIFY(!QFile::exists(to_pdf + QStringLiteral("/出力結果.txt")));

    QFile report(to_file + QStringLiteral("/出力結果.txt"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    auto decoder = QStringDecoder("Shift_JIS");
    const QString report_text = decoder(report.readAll());
    QStringList want;
    for (const QString& l : report_text.split(QStringLiteral("\r\n")))
        if (!l.trimmed().isEmpty()) want << squeeze(l);
    QVERIFY(want.size() > 50);

    const QStringList pages = pdf_pages(pdf);
    QVERIFY(pages.size() > 1);
    QStringList got;
    for (const QString& p : pages)
        for (const QString& l : p.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) got << squeeze(l);
    QCOMPARE(got, want);
    for (const page_boxes& b : pdf_boxes(pdf)) QVERIFY(b.width > b.height);
}

QTEST_MAIN(qt_print_test)
#include "qt_print_test.moc"
