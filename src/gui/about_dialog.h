// about_dialog: the version dialog of Help > "バージョン情報": the program's
// title, version and description, and a button that starts the desktop's
// system-information program.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace kanmo::gui {

class about_dialog : public QDialog {
    Q_OBJECT
public:
    explicit about_dialog(QWidget* parent = nullptr);

    // System-information programs, tried in this order on PATH: on Linux
    // those the desktops ship (HardInfo, KDE's Info Center, the GNOME, MATE
    // and Xfce system monitors), on Windows its System Information.
    static QStringList sysinfo_programs();

public slots:
    // Starts the first system-information program found; when there is
    // none, or it cannot be started, says so in a message box.
    void start_sysinfo();

private:
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

// The application title shown in the dialog.
QString app_title();

}  // namespace kanmo::gui
