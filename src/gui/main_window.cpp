/*
 * Builds the main window with twip-based geometry, fonts from pick_font and named menu actions
 * wired to the slots. choose_file records the absolute path of the data file and shows it in
 * Label1. start_run wraps the window in a qt_platform and a run_state, calls run_calc, and turns
 * the outcome into an exit status for end_program. A failed run is the exception: it shows its
 * cause under the log and leaves the window open. During the run, show_log_line mirrors the run's
 * progress_log into the log_list. The version dialog is created on demand, held in a QPointer,
 * deleted when it closes, and closed by close_windows before the window itself.
 */
#include "main_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <cstdio>

#include "app/run.h"
#include "data/run_state.h"
#include "about_dialog.h"
#include "qt_platform.h"
#include "report_font.h"
#include "twips.h"

namespace kanmo::gui {

// ---- log_list ---------------------------------------------------------------

log_list::log_list(QWidget* parent) : QListWidget(parent) {
    // With per-item scrolling the scroll bar value is a row index, so set_top_index can pass row
    // numbers straight to it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Uniform item sizes let the view take each row's height from the first row instead of
    // measuring every item.
    setUniformItemSizes(true);
}

void log_list::set_top_index(int row) {
    top_ = row;
    // Like any list box, the view scrolls only as far as its last line allows.
    verticalScrollBar()->setValue(top_);
}

// The base class recomputes the scroll range after items or the size change, which can move the
// bar; setting top_ again afterwards restores the requested row, clamped by the scroll bar to its
// new maximum.
void log_list::updateGeometries() {
    QListWidget::updateGeometries();
    verticalScrollBar()->setValue(top_);
}

// ---- main_window --------------------------------------------------------------

main_window::main_window(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(QStringLiteral("管路網水理計算プログラム"));
    resize(twips_x(this, 15270), twips_y(this, 14340));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    setCentralWidget(body);

    label1_ = new QLabel(QStringLiteral("実行状況"), body);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(twips_rect(this, 2, 0, 15255, 375));
    label1_->setFrameShape(QFrame::Box);
    label1_->setLineWidth(1);
    font_request label_font;
    label_font.family = QStringLiteral("ＭＳ Ｐゴシック");
    label_font.fallbacks = gothic_fallbacks();
    label_font.points = 11.25;
    label_font.bold = true;
    label1_->setFont(pick_font(label_font, this));

    linelst_ = new log_list(body);
    linelst_->setObjectName(QStringLiteral("linelst"));
    // Twips are converted at the logical resolution: for example, 15255 twips at 96 dpi give 15255
    // * 96 / 1440 = 1017 px.
    linelst_->setGeometry(twips_rect(this, 2, 360, 15255, 10605));
    font_request log_font;
    log_font.family = QStringLiteral("ＭＳ 明朝");
    log_font.fallbacks = mincho_fallbacks();
    log_font.points = 14.25;
    // The test checks that this log font makes a full-width character exactly two columns wide,
    // which the echoed tables need in order to line up.
    log_font.columns = true;
    linelst_->setFont(pick_font(log_font, this));
    QPalette pal = linelst_->palette();
    pal.setColor(QPalette::Base, QColor(0x44, 0x44, 0x44));
    pal.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xC0));
    linelst_->setPalette(pal);
    linelst_->setAutoFillBackground(true);

    // The cause of a failed run, under the log (hidden until then).
    cause_head_ = new QLabel(QStringLiteral("エラーの内容"), body);
    cause_head_->setObjectName(QStringLiteral("cause_head"));
    // The log ends at 360 + 10605 = 10965 twips, so the heading at 11010 lies just below it, and
    // the text at 11010 + 375 = 11385 lies just below the heading.
    cause_head_->setGeometry(twips_rect(this, 2, 11010, 15255, 375));
    cause_head_->setFont(label1_->font());
    cause_head_->hide();
    cause_text_ = new QLabel(body);
    cause_text_->setObjectName(QStringLiteral("cause_text"));
    cause_text_->setGeometry(twips_rect(this, 2, 11385, 15255, 1500));
    cause_text_->setWordWrap(true);
    cause_text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cause_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps a cause that contains markup-like characters from being read as rich text.
    cause_text_->setTextFormat(Qt::PlainText);
    cause_text_->setFrameShape(QFrame::Box);
    font_request cause_font;
    cause_font.family = QStringLiteral("ＭＳ Ｐゴシック");
    cause_font.fallbacks = gothic_fallbacks();
    cause_font.points = 11.25;
    cause_text_->setFont(pick_font(cause_font, this));
    cause_text_->hide();

    auto add_menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // With separators not collapsible, a separator at the top of a menu stays visible, as the
        // Help menu needs.
        m->setSeparatorsCollapsible(false);
        return m;
    };
    auto add_item = [](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto add_line = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
    };

    QMenu* fmenu = add_menu("fmenu", QStringLiteral("ファイル"));
    connect(add_item(fmenu, "fmenu_open", QStringLiteral("ファイルを開く")), &QAction::triggered,
            this, &main_window::choose_file);
    add_line(fmenu, "fmenu_l1");
    connect(add_item(fmenu, "fmenu_exit", QStringLiteral("管路網終了")), &QAction::triggered,
            this, &main_window::exit_program);

    QMenu* emenu = add_menu("emenu", QStringLiteral("実行"));
    connect(add_item(emenu, "emenu_start", QStringLiteral("計算開始")), &QAction::triggered, this,
            &main_window::start_run);

    QMenu* hmenu = add_menu("hmenu", QStringLiteral("ヘルプ"));
    add_line(hmenu, "hmenu_l1");
    connect(add_item(hmenu, "hmenu_ver", QStringLiteral("バージョン情報")), &QAction::triggered,
            this, &main_window::show_about);

    // The windows are closed first and the event loop is left afterwards; tests assign their own
    // end_program in place of this one.
    end_program = [this](int status) {
        close_windows();
        QCoreApplication::exit(status);
    };
}

void main_window::show_main() {
    // The window takes the available screen area first, so that area is also its geometry once it
    // is no longer maximized.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    showMaximized();
}

void main_window::close_windows() {
    // The QPointer is null once the dialog has been closed and deleted, so the test skips a dialog
    // that is already gone.
    if (about_) about_->close();
    close();
}

void main_window::show_log_line(const progress_log& log, const QString& line) {
    // The log has already dropped its oldest line when it was full.
    const int held = static_cast<int>(log.lines.size());
    while (linelst_->count() > held - 1 && linelst_->count() > 0) delete linelst_->takeItem(0);
    linelst_->addItem(line);
    // Up to 23 lines the view stays at row 0; only after that does it follow the log's top_index.
    if (held > 23) linelst_->set_top_index(static_cast<int>(log.top_index));
}

void main_window::choose_file() {
    QFileDialog dlg(this);
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    // Qt's own dialog is used instead of the native one, so its child widgets, such as
    // fileNameEdit, can be reached by name.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is taken; the run finds out whether the file can be read.
    dlg.setFileMode(QFileDialog::AnyFile);
    // Names match their filter in upper and lower case alike ("KGA.DAT").
    dlg.setFilter(dlg.filter() & ~QDir::CaseSensitive);
    const QStringList filters{QStringLiteral("データ ファイル (*.dat)"),
                              QStringLiteral("すべてのファイル (*.*)"),
                              QStringLiteral("テキスト ファイル (*.txt)")};
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.front());
    // A cancel leaves both data_file_ and the label unchanged.
    if (dlg.exec() != QDialog::Accepted) return;
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return;
    data_file_ = QFileInfo(chosen.front()).absoluteFilePath();
    label1_->setText(QStringLiteral("実行状況        ") + data_file_);
}

// The status is 0 unless a failed run has set exit_status_ to 1.
void main_window::exit_program() { end_now(exit_status_); }

void main_window::show_cause(const QString& cause) {
    cause_text_->setText(cause);
    cause_head_->show();
    cause_text_->show();
}

void main_window::show_about() {
    // Only one dialog exists at a time: it is reused while it is open, and once it is closed it is
    // deleted, the QPointer turns null and the next call builds a new one.
    if (!about_) {
        about_ = new about_dialog(this);
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void main_window::start_run() {
    // The run can process events, so a second trigger could arrive while it runs; running_ turns
    // that trigger away.
    if (running_) return;
    running_ = true;
    // The run ends the program: the menus are not used again, also not while
    // the run lets the window system catch up once.
    menuBar()->setEnabled(false);
    qt_platform plat(*this);
    run_options opt;
    opt.data_file = data_file_.toStdString();
    run_state st(plat, opt);
    const run_outcome r = run_calc(st);
    int status = 0;
    switch (r.status) {
    case run_status::completed:
        status = 0;
        break;
    case run_status::failed:
        // After the system's message the window shows the cause under the
        // log and stays open for the engineer to read it; File > 管路網終了
        // ends the program.  The terminal, if any, gets the cause as well.
        std::fprintf(stderr, "kanmo: error: %s\n", r.cause.c_str());
        show_cause(QString::fromStdString(r.cause));
        exit_status_ = 1;
        // The menus come back so File > 管路網終了 can end the program, but 計算開始 stays disabled, so a
        // second run cannot start.
        menuBar()->setEnabled(true);
        if (auto* start = findChild<QAction*>(QStringLiteral("emenu_start")))
            start->setEnabled(false);
        return;
    case run_status::declined:
        status = 2;
        break;
    }
    end_now(status);
}

void main_window::end_now(int status) {
    // An empty end_program makes ending the program do nothing.
    if (end_program) end_program(status);
}

}  // namespace kanmo::gui
