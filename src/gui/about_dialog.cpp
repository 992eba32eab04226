/*
 * Builds a fixed-size about box with an icon, a title, the version, a description, an etched
 * separator line, a disclaimer, and OK and system-information buttons, all placed by twips-based
 * geometry. The title and version text come from build macros, with defaults when the build leaves
 * them out. The system-information button tries a per-platform list of programs in order. It
 * starts the first one found on PATH, and shows a message box when none is found or that start
 * fails.
 */
#include "about_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

#include "twips.h"

#ifndef KANMO_APP_TITLE
// Default title used when the build does not define its own.
#define KANMO_APP_TITLE "管路網"
#endif
#ifndef KANMO_VERSION_MAJOR
// Default version numbers, defined together only when the build gives no major number.
#define KANMO_VERSION_MAJOR 1
#define KANMO_VERSION_MINOR 0
#define KANMO_VERSION_PATCH 0
#endif

namespace kanmo::gui {

QString app_title() { return QStringLiteral(KANMO_APP_TITLE); }

QStringList about_dialog::sysinfo_programs() {
#ifdef Q_OS_WIN
    return {QStringLiteral("msinfo32")};
#else
    // Candidates tried in this order; the first one present on PATH wins.
    return {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"),
            QStringLiteral("xfce4-taskmanager")};
#endif
}

about_dialog::about_dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("about_dialog"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(twips_x(this, 5730), twips_y(this, 3555));

    // Every widget is created with the dialog as parent, so Qt deletes them with it.
    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(twips_rect(this, 240, 240, 540, 540));
    // Falls back to the style's computer icon when the window has no icon, including one inherited
    // from the application.
    const QIcon icon = windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : windowIcon();
    // The pixmap is cut to the label's size, so the label's geometry must be set before this line.
    picIcon->setPixmap(icon.pixmap(picIcon->size()));

    // The text is replaced by app_title() at the end of the constructor.
    lblTitle_ = new QLabel(QStringLiteral("管路網"), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setGeometry(twips_rect(this, 1050, 240, 3885, 480));
    QFont title_font = lblTitle_->font();
    title_font.setPointSizeF(title_font.pointSizeF() * 1.5);
    title_font.setBold(true);
    lblTitle_->setFont(title_font);

    // The text is replaced by the version built from the macros at the end of the constructor.
    lblVersion_ = new QLabel(QStringLiteral("Version 1.0"), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblVersion_->setGeometry(twips_rect(this, 1050, 780, 3885, 225));

    auto* lblDescription = new QLabel(
        QStringLiteral("新規計画設計から、人口の増減による流量及び管口径の変更まで一人で短時間に資"
                       "料作成ができます。"),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setGeometry(twips_rect(this, 1050, 1125, 3885, 1170));

    // The etched separator: a grey line with a white one just below it.
    auto* line_grey = new QFrame(this);
    line_grey->setObjectName(QStringLiteral("Line1"));
    // The line thickness is given in device pixels, not twips; the white line starts one pixel
    // lower so the two read as one etched rule.
    line_grey->setGeometry(twips_x(this, 84), twips_y(this, 2400), twips_x(this, 5225), 1);
    line_grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
    auto* line_white = new QFrame(this);
    line_white->setObjectName(QStringLiteral("Line1_white"));
    line_white->setGeometry(twips_x(this, 84), twips_y(this, 2400) + 1, twips_x(this, 5225), 2);
    line_white->setStyleSheet(QStringLiteral("background-color: #ffffff;"));

    auto* lblDisclaimer = new QLabel(QStringLiteral("警告: ..."), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setGeometry(twips_rect(this, 255, 2625, 3870, 825));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twips_rect(this, 4245, 2625, 1260, 345));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::close);

    cmdSysInfo_ = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo_->setGeometry(twips_rect(this, 4260, 3075, 1245, 345));
    connect(cmdSysInfo_, &QPushButton::clicked, this, &about_dialog::start_sysinfo);

    // What the dialog shows once loaded.
    setWindowTitle(app_title() + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    lblVersion_->setText(QStringLiteral("ﾊﾞｰｼﾞｮﾝ %1.%2.%3")
                             .arg(KANMO_VERSION_MAJOR)
                             .arg(KANMO_VERSION_MINOR)
                             .arg(KANMO_VERSION_PATCH));
    lblTitle_->setText(app_title());

    // Keyboard focus starts on OK, which is also the default button.
    cmdOK_->setFocus();
}

void about_dialog::start_sysinfo() {
    for (const QString& name : sysinfo_programs()) {
        // Looks along PATH with the system's own separator and, on Windows,
        // the endings of PATHEXT (msinfo32.exe).
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty()) continue;
        if (QProcess::startDetached(path, {})) return;
        // A program that is found but fails to start ends the search; later candidates are not
        // tried.
        break;
    }
    // Reached when no candidate is on PATH or the found one failed to start.
    QMessageBox box(QMessageBox::NoIcon, app_title(),
                    QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("sysinfo_unavailable"));
    box.exec();
}

}  // namespace kanmo::gui
