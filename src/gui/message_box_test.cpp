// The program's message box: its two layouts, its answers, and the run
// prompts that go through it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "app/run.h"
#include "data/run_state.h"
#include "main_window.h"
#include "modal_answerer.h"
#include "message_box.h"
#include "output/run_prompts.h"
#include "qt_platform.h"

using kanmo::gui::message_box;
using kanmo::gui::testing::modal_answerer;
using kanmo::gui::testing::press_button;

class message_box_test : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so building the main window and the run
    // state does not touch the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void layout_data();
    void layout();
    void answers_data();
    void answers();
    void escape_does_not_close_and_enter_answers_first_button();
    void closed_without_button_gives_no_answer();
    void long_message_fits();
    void prompts_of_a_run();
};

void message_box_test::layout_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("b1");
    QTest::addColumn<bool>("b2_shown");
    QTest::addColumn<QString>("b2");
    QTest::addColumn<int>("b1_left_units");
    QTest::newRow("style 4") << 4 << "はい" << true << "いいえ" << 720;
    // Style 0 hides the second button but keeps its built-in text, which this row still checks.
    QTest::newRow("style 0") << 0 << "ＯＫ" << false << "ｷｬﾝｾﾙ" << 1560;
    // A style other than 0 or 4 takes neither branch in the constructor, so the box keeps its
    // built-in texts, shows both buttons and leaves the first button at 360 units.
    QTest::newRow("other style keeps the design") << 1 << "OK" << true << "ｷｬﾝｾﾙ" << 360;
}

void message_box_test::layout() {
    QFETCH(int, style);
    QFETCH(QString, b1);
    QFETCH(bool, b2_shown);
    QFETCH(QString, b2);
    QFETCH(int, b1_left_units);
    message_box box(QStringLiteral("処理を続行しますか。"), style, QStringLiteral("水理計算"));
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("水理計算"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("処理を続行しますか。"));
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(label->width(), box.width());
    auto* button1 = box.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* button2 = box.findChild<QPushButton*>(QStringLiteral("Button2"));
    QVERIFY(button1 && button2);
    QCOMPARE(button1->text(), b1);
    QVERIFY(button1->isVisible());
    QCOMPARE(button2->isVisible(), b2_shown);
    QCOMPARE(button2->text(), b2);
    // Horizontal places are in the box's own scale: 4335 units span it.
    const double unit = box.width() / 4335.0;
    // For example, in a box 4335 pixels wide one unit is one pixel, so style 4 puts the first
    // button at x 720. The one-pixel tolerance covers the lround in the constructor.
    QVERIFY(std::abs(button1->x() - b1_left_units * unit) <= 1.0);
    if (b2_shown) QVERIFY(std::abs(button2->x() - 1920 * unit) <= 1.0);
    // The box's height is the larger of its design height and the buttons' bottom plus 8, so the
    // buttons end inside it.
    QVERIFY(button1->geometry().bottom() < box.height());
    // A fixed border without a close box.
    QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowMinMaxButtonsHint));
    // setFixedSize makes the minimum and maximum sizes equal, so the box cannot be resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
}

void message_box_test::answers_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("はい") << 4 << "Button1" << 6;
    QTest::newRow("いいえ") << 4 << "Button2" << 7;
    QTest::newRow("ＯＫ") << 0 << "Button1" << 6;
}

void message_box_test::answers() {
    QFETCH(int, style);
    QFETCH(QString, button);
    QFETCH(int, answer);
    QStringList seen;
    // The callback gets each modal window shown while msg_show runs. It records the window's name
    // and presses the row's button, so the check below demands exactly one box.
    modal_answerer answerer([&](QWidget* w) {
        seen << w->objectName();
        return press_button(w, button.toLatin1().constData());
    });
    const std::optional<int> got =
        message_box::msg_show(nullptr, QStringLiteral("text"), style, QStringLiteral("水理計算"));
    QVERIFY(!answerer.timed_out());
    QCOMPARE(seen, QStringList{QStringLiteral("message_box")});
    QVERIFY(got.has_value());
    QCOMPARE(*got, answer);
}

void message_box_test::escape_does_not_close_and_enter_answers_first_button() {
    message_box box(QStringLiteral("処理を続行しますか。"), 4, QStringLiteral("水理計算"));
    // open, unlike exec, returns at once, so the test can send keys while the box is shown.
    box.open();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // keyPressEvent swallows Escape, so the box stays open with no answer instead of being
    // rejected.
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QVERIFY(!box.answer().has_value());
    // Return triggers the default button, which the constructor sets to Button1, so the box
    // answers 6 and accepts.
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.answer(), std::optional<int>(6));
}

void message_box_test::closed_without_button_gives_no_answer() {
    modal_answerer answerer([](QWidget* w) {
        // The close is queued so that the dialog's loop is running when it happens. Closing
        // without a button leaves answer_ unset, so msg_show returns nullopt.
        QTimer::singleShot(0, w, &QWidget::close);
        return true;
    });
    QCOMPARE(message_box::msg_show(nullptr, QStringLiteral("x"), 4, QStringLiteral("水理計算")),
             std::optional<int>());
}

void message_box_test::long_message_fits() {
    const QString text = QStringLiteral("エラーが起こったため水理計算を終了します。");
    message_box box(text, 0, QStringLiteral("水理計算"));
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label"));
    // The constructor widens the box to the text's advance plus two 240-twip margins, and the
    // label spans the box, so this holds for any font.
    QVERIFY(label->fontMetrics().horizontalAdvance(text) < label->width());
}

// The prompts of a run go through the box: their texts, styles and answers.
void message_box_test::prompts_of_a_run() {
    kanmo::gui::main_window window;
    kanmo::gui::qt_platform plat(window);
    kanmo::run_state st(plat);
    struct shown {
        QString title, text, b1;
        bool b2;
    };
    QList<shown> boxes;
    // Each prompt takes one button name, in order. The first three prompts press Button1, and the
    // second ask_continue presses Button2.
    QStringList script{"Button1", "Button1", "Button1", "Button2"};
    modal_answerer answerer([&](QWidget* w) {
        auto* b1 = w->findChild<QPushButton*>(QStringLiteral("Button1"));
        auto* b2 = w->findChild<QPushButton*>(QStringLiteral("Button2"));
        // Records each box before pressing, because the box closes once a button is pressed.
        boxes.push_back({w->windowTitle(), w->findChild<QLabel*>(QStringLiteral("Label"))->text(),
                         b1->text(), b2->isVisible()});
        return press_button(w, script.takeFirst().toLatin1().constData());
    });
    kanmo::say_done(st);
    kanmo::die_error_end(st);
    kanmo::ask_continue(st);
    QCOMPARE(st.msg.msg_result, 6);
    bool declined = false;
    // Answering いいえ (7) makes ask_continue throw run_declined instead of returning.
    try {
        kanmo::ask_continue(st);
    } catch (const kanmo::run_declined&) {
        declined = true;
    }
    QVERIFY(declined);
    QCOMPARE(st.msg.msg_result, 7);
    // Exactly four boxes, one for each scripted press.
    QCOMPARE(boxes.size(), 4);
    const QString title = QStringLiteral("水理計算");
    QCOMPARE(boxes[0].text, QStringLiteral("水理計算を終了します。"));
    QCOMPARE(boxes[0].b1, QStringLiteral("ＯＫ"));
    QVERIFY(!boxes[0].b2);
    QCOMPARE(boxes[1].text, QStringLiteral("エラーが起こったため水理計算を終了します。"));
    QVERIFY(!boxes[1].b2);
    QCOMPARE(boxes[2].text, QStringLiteral("処理を続行しますか。"));
    QCOMPARE(boxes[2].b1, QStringLiteral("はい"));
    QVERIFY(boxes[2].b2);
    for (const shown& b : boxes) QCOMPARE(b.title, title);
}

// QTEST_MAIN creates the application the widgets need and runs each slot, feeding rows from the
// matching _data slot.
QTEST_MAIN(message_box_test)
#include "message_box_test.moc"
