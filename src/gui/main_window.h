// main_window: the program's main window.  A status label with the chosen
// data file, the progress log below it, and the menus: File (choose the data
// file, end the program), Run (start the calculation), Help (the version
// dialog).  One run per program start: the program ends when the run ends,
// except after an error: then the window shows the cause under the log
// (エラーの内容) and stays open until File > 管路網終了.
#pragma once

#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace kanmo {
struct progress_log;
}

namespace kanmo::gui {

class about_dialog;

// The list box of the log.  It keeps the first visible line the log asks
// for, also when the list lays its items out later than the line was added.
class log_list : public QListWidget {
    Q_OBJECT
public:
    explicit log_list(QWidget* parent = nullptr);
    void set_top_index(int row);
    int top_index() const { return top_; }

protected:
    void updateGeometries() override;

private:
    int top_ = 0;
};

class main_window : public QMainWindow {
    Q_OBJECT
public:
    explicit main_window(QWidget* parent = nullptr);

    // The data file of the run: "KGA.DAT" in the working folder until one is
    // chosen.
    const QString& data_file() const { return data_file_; }

    // Ends the program with an exit status (0 completed or left through the
    // menu, 1 ended by an error, 2 ended by いいえ).  By default it closes
    // every window and leaves the event loop; tests replace it.
    std::function<void(int)> end_program;

    // Shows the cause of a failed run under the log.
    void show_cause(const QString& cause);

    // Shows the log as the run holds it after a line was added.
    void show_log_line(const progress_log& log, const QString& line);

    // Opens the window maximized.
    void show_main();

    // Closes the version dialog and the window (the first half of ending the
    // program; leaving the event loop is the second).
    void close_windows();

public slots:
    void choose_file();   // File > "ファイルを開く"
    void exit_program();  // File > "管路網終了"
    void start_run();     // Run > "計算開始"
    void show_about();    // Help > "バージョン情報"

private:
    void end_now(int status);

    QLabel* label1_;
    log_list* linelst_;
    QLabel* cause_head_;
    QLabel* cause_text_;
    int exit_status_ = 0;  // the status File > 管路網終了 ends the program with
    QString data_file_ = QStringLiteral("KGA.DAT");
    QPointer<about_dialog> about_;
    bool running_ = false;
};

}  // namespace kanmo::gui
