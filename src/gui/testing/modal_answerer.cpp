/*
 * Polls for modal widgets every 20 ms from construction until destruction. The deadline counts
 * from the constructor.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace kanmo::gui::testing {

modal_answerer::modal_answerer(handler h, int deadline_ms)
    : handler_(std::move(h)), deadline_ms_(deadline_ms) {
    clock_.start();
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &modal_answerer::poll);
    timer_.start();
}

modal_answerer::~modal_answerer() { timer_.stop(); }

void modal_answerer::poll() {
    QWidget* w = QApplication::activeModalWidget();
    // Past the deadline, the handler is no longer called; each poll that finds a modal widget
    // closes it and records the timeout.
    if (clock_.elapsed() > deadline_ms_) {
        if (w) {
            timed_out_ = true;
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
        }
        return;
    }
    // last_ is a QPointer, so it becomes null once its widget is deleted. A handler returning
    // false leaves last_ unchanged, so the same widget is offered again on the next poll.
    if (!w || !w->isVisible() || w == last_) return;
    if (handler_(w)) last_ = w;
}

bool press_button(QWidget* dialog, const char* object_name) {
    auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(object_name));
    if (!b || !b->isVisible()) return false;
    // The button is the timer's context, so the click is dropped if the button is destroyed first.
    QTimer::singleShot(0, b, &QAbstractButton::click);
    return true;
}

}  // namespace kanmo::gui::testing
