// message_box: the program's own modal message box.  Style 0 has one button
// "ＯＫ"; style 4 has "はい" and "いいえ".  The first button answers 6, the
// second 7.  It has no close box, and Escape does not close it: the run waits
// for a button.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace kanmo::gui {

class message_box : public QDialog {
    Q_OBJECT
public:
    message_box(const QString& text, int style, const QString& title, QWidget* parent = nullptr);

    // 6 or 7 after a button was pressed; nullopt when the box was closed
    // some other way.
    std::optional<int> answer() const { return answer_; }

    // Shows a box modally and returns its answer when it closes.
    static std::optional<int> msg_show(QWidget* parent, const QString& text, int style,
                                       const QString& title);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void press(int answer);

    QLabel* label_;
    QPushButton* button1_;
    QPushButton* button2_;
    std::optional<int> answer_;
};

}  // namespace kanmo::gui
