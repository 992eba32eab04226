// The main window: its caption, controls and menus, the file choice, the
// log, and whole runs started from the Run menu with the questions answered
// in the program's message box.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "data/run_state.h"
#include "main_window.h"
#include "modal_answerer.h"
#include "output/progress_log.h"
#include "qt_platform.h"
#include "report_font.h"

using kanmo::gui::main_window;
using kanmo::gui::testing::modal_answerer;
using kanmo::gui::testing::press_button;

class main_window_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window_and_controls();
    void menus();
    void file_choice_and_cancel();
    void log_keeps_80_lines_and_follows_top_index();
    void exit_menu_ends_program_and_closes_version_dialog();
    void version_dialog_from_help();

    void run_answered_no_at_first_question();
    void run_without_data_file();
    void run_to_printer_without_printer();
    void run_early_error_keeps_report_file();
    void run_error_shows_cause_under_log();
    void whole_run_of_example();

private:
    // Starts the run from the menu with every box answered by the script
    // (Button1 once the script is used up); returns the exit status.  After
    // an error the window stays open with the cause under the log: the cause
    // is kept in cause_ and the program is ended through File > 管路網終了.
    int run_from_menu(main_window& w, QStringList script = {});

    QTemporaryDir* dir_ = nullptr;
    QString saved_cwd_;
    QStringList prompts_;
    QString cause_;
};

namespace {

QAction* action(QWidget& w, const char* name) {
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

QString label1(main_window& w) { return w.findChild<QLabel*>(QStringLiteral("Label1"))->text(); }

QListWidget* linelst(main_window& w) { return w.findChild<QListWidget*>(QStringLiteral("linelst")); }

QStringList log_lines(main_window& w) {
    QStringList out;
    QListWidget* l = linelst(w);
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The first section only: the report goes where the last field says; the
// file ends before the second section, so the run ends by an error.
QByteArray first_section_only(int rep_to_file) {
    return "*\r\n0,3,0,0,0,0,0,0,0,0,0," + QByteArray::number(rep_to_file) + "\r\n";
}

const QString k_report = QStringLiteral("出力結果.txt");

}  // namespace

void main_window_test::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void main_window_test::init() {
    dir_ = new QTemporaryDir;
    saved_cwd_ = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    prompts_.clear();
    cause_.clear();
}

void main_window_test::cleanup() {
    QDir::setCurrent(saved_cwd_);
    delete dir_;
    dir_ = nullptr;
}

int main_window_test::run_from_menu(main_window& w, QStringList script) {
    int status = -1;
    w.end_program = [&](int s) { status = s; };
    modal_answerer answerer([&](QWidget* box) {
        auto* label = box->findChild<QLabel*>(QStringLiteral("Label"));
        if (!label || box->objectName() != QStringLiteral("message_box")) return false;
        prompts_ << label->text();
        if (w.menuBar()->isEnabled()) prompts_ << QStringLiteral("<menus enabled during the run>");
        const QString button = script.isEmpty() ? QStringLiteral("Button1") : script.takeFirst();
        return press_button(box, button.toLatin1().constData());
    });
    action(w, "emenu_start")->trigger();
    if (answerer.timed_out()) qWarning("a message box was left unanswered");
    auto* cause = w.findChild<QLabel*>(QStringLiteral("cause_text"));
    if (status == -1 && cause && cause->isVisible()) {
        cause_ = cause->text();
        action(w, "fmenu_exit")->trigger();
    }
    return status;
}

void main_window_test::window_and_controls() {
    main_window w;
    w.show_main();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("管路網水理計算プログラム"));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    const Qt::WindowFlags f = w.windowFlags();
    QVERIFY(!(f & Qt::WindowCloseButtonHint));
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.data_file(), QStringLiteral("KGA.DAT"));
    QCOMPARE(label1(w), QStringLiteral("実行状況"));
    auto* label = w.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label->font().bold());
    QCOMPARE(label->frameShape(), QFrame::Box);

    QListWidget* l = linelst(w);
    QVERIFY(l);
    QCOMPARE(l->count(), 0);
    QCOMPARE(l->palette().color(QPalette::Base), QColor(0x44, 0x44, 0x44));
    QCOMPARE(l->palette().color(QPalette::Text), QColor(0xE0, 0xE0, 0xC0));
    // Twips at the screen's logical resolution: 15255 x 10605 twips.
    QCOMPARE(l->width(), qRound(15255 * l->logicalDpiX() / 1440.0));
    QCOMPARE(l->height(), qRound(10605 * l->logicalDpiY() / 1440.0));
    // The echo tables line up only if a full-width character is two columns.
    QVERIFY2(kanmo::gui::has_double_width(l->font(), l),
             qPrintable(QStringLiteral("log font %1 %2px")
                            .arg(QFontInfo(l->font()).family())
                            .arg(l->font().pixelSize())));
    QCOMPARE(l->font().pixelSize() % 2, 0);
}

void main_window_test::menus() {
    main_window w;
    const QList<QAction*> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    struct item {
        const char* name;
        QString text;
        bool separator;
    };
    const struct {
        const char* name;
        QString title;
        QList<item> items;
    } expected[] = {
        {"fmenu",
         QStringLiteral("ファイル"),
         {{"fmenu_open", QStringLiteral("ファイルを開く"), false},
          {"fmenu_l1", QString(), true},
          {"fmenu_exit", QStringLiteral("管路網終了"), false}}},
        {"emenu", QStringLiteral("実行"), {{"emenu_start", QStringLiteral("計算開始"), false}}},
        {"hmenu",
         QStringLiteral("ヘルプ"),
         {{"hmenu_l1", QString(), true},
          {"hmenu_ver", QStringLiteral("バージョン情報"), false}}},
    };
    for (int m = 0; m < 3; ++m) {
        QMenu* menu = bar[m]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QString::fromLatin1(expected[m].name));
        QCOMPARE(menu->title(), expected[m].title);
        const QList<QAction*> acts = menu->actions();
        QCOMPARE(acts.size(), expected[m].items.size());
        for (int i = 0; i < acts.size(); ++i) {
            QCOMPARE(acts[i]->objectName(), QString::fromLatin1(expected[m].items[i].name));
            QCOMPARE(acts[i]->isSeparator(), expected[m].items[i].separator);
            if (!acts[i]->isSeparator()) QCOMPARE(acts[i]->text(), expected[m].items[i].text);
        }
    }
}

void main_window_test::file_choice_and_cancel() {
    main_window w;
    w.show();
    write_bytes(QDir(dir_->path()).filePath(QStringLiteral("net.txt")), "x");
    const QString chosen = QDir(dir_->path()).filePath(QStringLiteral("net.txt"));

    QStringList filters;
    QString selected_filter;
    bool hidden_read_only = true;
    modal_answerer pick([&](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d) return false;
        filters = d->nameFilters();
        selected_filter = d->selectedNameFilter();
        hidden_read_only = !d->findChild<QCheckBox*>();
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen);
        QTimer::singleShot(0, d, &QDialog::accept);
        return true;
    });
    action(w, "fmenu_open")->trigger();
    QVERIFY(!pick.timed_out());
    QCOMPARE(filters, (QStringList{QStringLiteral("データ ファイル (*.dat)"),
                                   QStringLiteral("すべてのファイル (*.*)"),
                                   QStringLiteral("テキスト ファイル (*.txt)")}));
    QCOMPARE(selected_filter, filters.value(0));
    QVERIFY(hidden_read_only);
    // A text file is accepted as the data file: nothing checks it.
    QCOMPARE(w.data_file(), QFileInfo(chosen).absoluteFilePath());
    QCOMPARE(label1(w), QStringLiteral("実行状況        ") + w.data_file());

    modal_answerer cancel([&](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d) return false;
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QDir(dir_->path()).filePath(QStringLiteral("other.dat")));
        QTimer::singleShot(0, d, &QDialog::reject);
        return true;
    });
    action(w, "fmenu_open")->trigger();
    QVERIFY(!cancel.timed_out());
    QCOMPARE(w.data_file(), QFileInfo(chosen).absoluteFilePath());
    QCOMPARE(label1(w), QStringLiteral("実行状況        ") + w.data_file());
}

void main_window_test::log_keeps_80_lines_and_follows_top_index() {
    main_window w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QListWidget* l = linelst(w);
    // Room for 20 lines: the newest line is the 24th from the top, below the
    // view, until the list cannot scroll further.
    kanmo::gui::qt_platform plat(w);
    kanmo::run_state st(plat);
    mesout_line(st, "line 1");
    const int row = l->sizeHintForRow(0);
    QVERIFY(row > 0);
    l->setFixedHeight(row * 20 + 2 * l->frameWidth());
    for (int i = 2; i <= 100; ++i) {
        mesout_line(st, "line " + std::to_string(i));
        QCOMPARE(l->count(), std::min(i, 80));
        QCoreApplication::processEvents();
        const int top = l->verticalScrollBar()->value();
        const int expected = i > 23 ? int(st.log.top_index) : 0;
        QCOMPARE(top, std::min(expected, l->verticalScrollBar()->maximum()));
        if (i == 30) QCOMPARE(l->indexAt(QPoint(2, 2)).row(), 6);
    }
    QCOMPARE(l->item(0)->text(), QStringLiteral("line 21"));
    QCOMPARE(l->item(79)->text(), QStringLiteral("line 100"));
    // At its full height the list shows the newest line.
    l->setMinimumHeight(0);
    l->setMaximumHeight(QWIDGETSIZE_MAX);
    l->setGeometry(l->x(), l->y(), l->width(), qRound(10605 * l->logicalDpiY() / 1440.0));
    mesout_blank(st);
    QCoreApplication::processEvents();
    QVERIFY(l->viewport()->rect().contains(l->visualItemRect(l->item(79)).bottomLeft()));
    QCOMPARE(l->item(79)->text(), QString());
}

void main_window_test::exit_menu_ends_program_and_closes_version_dialog() {
    main_window w;
    w.show();
    action(w, "hmenu_ver")->trigger();
    QWidget* about = w.findChild<QWidget*>(QStringLiteral("about_dialog"));
    QVERIFY(about && about->isVisible());
    int status = -1;
    w.end_program = [&](int s) { status = s; };
    action(w, "fmenu_exit")->trigger();
    QCOMPARE(status, 0);

    // Ending the program closes the dialog as well as the window.  (The
    // event loop is left alone here: once left, no dialog of a later test
    // could run its own.)
    main_window w2;
    w2.show();
    action(w2, "hmenu_ver")->trigger();
    QPointer<QWidget> about2 = w2.findChild<QWidget*>(QStringLiteral("about_dialog"));
    QVERIFY(about2 && about2->isVisible());
    w2.end_program = [&](int s) {
        status = s;
        w2.close_windows();
    };
    status = -1;
    action(w2, "fmenu_exit")->trigger();
    QCOMPARE(status, 0);
    QTRY_VERIFY(about2.isNull() || !about2->isVisible());
    QVERIFY(!w2.isVisible());
}

void main_window_test::version_dialog_from_help() {
    main_window w;
    w.show();
    action(w, "hmenu_ver")->trigger();
    auto* about = w.findChild<QDialog*>(QStringLiteral("about_dialog"));
    QVERIFY(about && about->isVisible());
    QVERIFY(!about->isModal());
    // Shown again, it is the same dialog.
    action(w, "hmenu_ver")->trigger();
    QCOMPARE(w.findChildren<QDialog*>(QStringLiteral("about_dialog")).size(), 1);
    about->close();
}

void main_window_test::run_answered_no_at_first_question() {
    write_bytes(QStringLiteral("KGA.DAT"), first_section_only(1));
    main_window w;
    w.show();
    QCOMPARE(run_from_menu(w, {QStringLiteral("Button2")}), 2);
    QCOMPARE(prompts_, QStringList{QStringLiteral("処理を続行しますか。")});
    QVERIFY(!QFile::exists(k_report));
    const QStringList log = log_lines(w);
    QCOMPARE(log.size(), 6);
    QCOMPARE(log[1], QStringLiteral("                          水道プログラム  "));
    QVERIFY(log[4].startsWith(QStringLiteral("                          計算開始時間  ＝  ")));
}

void main_window_test::run_without_data_file() {
    main_window w;
    w.show();
    QCOMPARE(run_from_menu(w), 1);
    QCOMPARE(prompts_, QStringList{QStringLiteral("エラーが起こったため水理計算を終了します。")});
    QCOMPARE(log_lines(w).size(), 6);
    QVERIFY(!QFile::exists(k_report));
}

void main_window_test::run_to_printer_without_printer() {
    if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("this machine has a default printer");
    write_bytes(QStringLiteral("KGA.DAT"), first_section_only(0));
    main_window w;
    w.show();
    QCOMPARE(run_from_menu(w), 1);
    QCOMPARE(prompts_, (QStringList{QStringLiteral("処理を続行しますか。"),
                                    QStringLiteral("エラーが起こったため水理計算を終了します。")}));
    QVERIFY(!QFile::exists(k_report));
}

void main_window_test::run_early_error_keeps_report_file() {
    write_bytes(QStringLiteral("KGA.DAT"), first_section_only(1));
    main_window w;
    w.show();
    QCOMPARE(run_from_menu(w), 1);
    QCOMPARE(prompts_, (QStringList{QStringLiteral("処理を続行しますか。"),
                                    QStringLiteral("エラーが起こったため水理計算を終了します。")}));
    QVERIFY(QFile::exists(k_report));
}

// A run that ends by an error leaves the window open after the system's
// message, with the cause under the log, the Run menu spent and File >
// 管路網終了 ending the program with status 1.
void main_window_test::run_error_shows_cause_under_log() {
    write_bytes(QStringLiteral("KGA.DAT"), first_section_only(1) + "*\r\n0.001,5O,45,2,0,0\r\n");
    main_window w;
    w.show();
    auto* cause = w.findChild<QLabel*>(QStringLiteral("cause_text"));
    auto* head = w.findChild<QLabel*>(QStringLiteral("cause_head"));
    QVERIFY(cause && head);
    QVERIFY(!cause->isVisible() && !head->isVisible());

    int status = -1;
    w.end_program = [&](int s) { status = s; };
    modal_answerer answerer([&](QWidget* box) {
        if (box->objectName() != QStringLiteral("message_box")) return false;
        return press_button(box, "Button1");
    });
    action(w, "emenu_start")->trigger();
    QCOMPARE(status, -1);
    QVERIFY(cause->isVisible() && head->isVisible());
    QCOMPARE(head->text(), QStringLiteral("エラーの内容"));
    QCOMPARE(cause->text(),
             QStringLiteral("KGA.DAT:4: 2 項目目: 計算条件 2の高水位 HWL（m）が入るところに \"5O\" "
                            "があります。数値として読めません。"));
    QVERIFY(w.menuBar()->isEnabled());
    QVERIFY(!action(w, "emenu_start")->isEnabled());
    // Below the log, not over it.
    QVERIFY(cause->geometry().top() >= linelst(w)->geometry().bottom());

    action(w, "fmenu_exit")->trigger();
    QCOMPARE(status, 1);
}

// A whole run of the example from the Run menu with はい everywhere: it ends
// the program after the closing message, and leaves the same log and report
// file as the batch runner on the same data file.
void main_window_test::whole_run_of_example() {
    const QString example = QStringLiteral(KANMO_EXAMPLES "/KGA.DAT");
    if (!QFile::exists(example)) QSKIP("no example data file");
    QVERIFY(QFile::copy(example, QStringLiteral("KGA.DAT")));
    main_window w;
    w.show();
    QCOMPARE(run_from_menu(w), 0);
    QVERIFY(prompts_.size() >= 2);
    QCOMPARE(prompts_.first(), QStringLiteral("処理を続行しますか。"));
    QCOMPARE(prompts_.last(), QStringLiteral("水理計算を終了します。"));
    QVERIFY(QFile::exists(k_report));

    // The batch runner on the same file, in a folder of its own.
    QTemporaryDir cli_dir;
    QVERIFY(QFile::copy(example, cli_dir.filePath(QStringLiteral("KGA.DAT"))));
    QProcess cli;
    cli.setWorkingDirectory(cli_dir.path());
    cli.start(QStringLiteral(KANMO_CLI), {QStringLiteral("--yes"), QStringLiteral("KGA.DAT")});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    QStringList cli_log = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (cli_log.last().isEmpty()) cli_log.removeLast();
    QFile mine(k_report), theirs(cli_dir.filePath(k_report));
    QVERIFY(mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), theirs.readAll());

    // The log holds the newest 80 lines; the times differ from run to run.
    static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d$"));
    QStringList log = log_lines(w);
    QCOMPARE(log.size(), std::min<qsizetype>(80, cli_log.size()));
    cli_log = cli_log.mid(cli_log.size() - log.size());
    for (QString& l : log) l.replace(time, QStringLiteral("T"));
    for (QString& l : cli_log) l.replace(time, QStringLiteral("T"));
    QCOMPARE(log, cli_log);
    QCOMPARE(log[log.size() - 17], QStringLiteral("         計算終了時間   =  T"));
}

QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
