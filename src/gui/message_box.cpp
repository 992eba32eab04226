#include "message_box.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "twips.h"

namespace kanmo::gui {

namespace {

// The box is 3405 x 1155 twips.  Horizontal positions are in the box's own
// scale, in which 4335 units span its width; vertical ones are in twips.
constexpr double k_width_twips = 3405;
constexpr double k_height_twips = 1155;
constexpr double k_scale_units = 4335;

}  // namespace

message_box::message_box(const QString& text, int style, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("message_box"));
    setWindowTitle(QStringLiteral("水理計算"));
    setModal(true);

    label_ = new QLabel(QStringLiteral("Label"), this);
    label_->setObjectName(QStringLiteral("Label"));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    button1_ = new QPushButton(QStringLiteral("OK"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button2_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    connect(button1_, &QPushButton::clicked, this, [this] { press(6); });
    connect(button2_, &QPushButton::clicked, this, [this] { press(7); });

    setWindowTitle(title);
    label_->setText(text);
    double button1_left = 360;
    if (style == 4) {
        button1_left = 720;
        button2_->show();
        button1_->setText(QStringLiteral("はい"));
        button2_->setText(QStringLiteral("いいえ"));
    } else if (style == 0) {
        button1_left = 1560;
        button2_->hide();
        button1_->setText(QStringLiteral("ＯＫ"));
    }

    // The box grows with a message wider than its design width, so that the
    // whole line shows; the buttons keep their places in the box's scale.
    const int text_px = QFontMetrics(label_->font()).horizontalAdvance(text);
    const int w = std::max(twips_x(this, k_width_twips), text_px + 2 * twips_x(this, 240));
    const double unit = w / k_scale_units;
    auto x = [unit](double units) { return static_cast<int>(std::lround(units * unit)); };
    const int label_h = std::max(twips_y(this, 375), QFontMetrics(label_->font()).height() + 4);
    label_->setGeometry(0, twips_y(this, 120), w, label_h);
    const int button_h = std::max(twips_y(this, 375), button1_->sizeHint().height());
    const int button_w = std::max(x(867), button1_->fontMetrics().horizontalAdvance(
                                              QStringLiteral("いいえ")) + 12);
    const int button_top = std::max(twips_y(this, 720), label_->geometry().bottom() + 8);
    button1_->setGeometry(x(button1_left), button_top, button_w, button_h);
    button2_->setGeometry(x(1920), button_top, button_w, button_h);
    const int h = std::max(twips_y(this, k_height_twips), button_top + button_h + 8);
    setFixedSize(w, h);

    button1_->setDefault(true);
    button1_->setFocus();
}

void message_box::press(int answer) {
    answer_ = answer;
    accept();
}

void message_box::keyPressEvent(QKeyEvent* e) {
    // Escape would close the box without a button: the run waits for one.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

std::optional<int> message_box::msg_show(QWidget* parent, const QString& text, int style,
                                     const QString& title) {
    message_box box(text, style, title, parent);
    box.exec();
    return box.answer();
}

}  // namespace kanmo::gui
