// Test helper: answers modal dialogs while a test waits on them.
//
// A timer polls QApplication::activeModalWidget(); each modal widget it finds
// is handed to the handler once, which presses a button (or returns false to
// leave it for a later poll).  The answerer stops at its destruction, so a
// test's boxes are never answered by another test's script, and after a
// deadline it closes whatever modal widget is still open, so that a box left
// unanswered fails the test instead of hanging it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kanmo::gui::testing {

class modal_answerer : public QObject {
    Q_OBJECT
public:
    using handler = std::function<bool(QWidget* modal)>;

    explicit modal_answerer(handler h, int deadline_ms = 30000);
    ~modal_answerer() override;

    // Whether the deadline passed with a modal widget still open.
    bool timed_out() const { return timed_out_; }

private:
    void poll();

    handler handler_;
    QTimer timer_;
    QElapsedTimer clock_;
    int deadline_ms_;
    bool timed_out_ = false;
    QPointer<QWidget> last_;
};

// Presses the button of a QDialog's child with that object name (clicked on
// the next turn of the event loop, so the handler returns first).
bool press_button(QWidget* dialog, const char* object_name);

}  // namespace kanmo::gui::testing
