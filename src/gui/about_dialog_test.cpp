// The version dialog: its texts, Enter and Escape, and the
// system-information button with and without such a program on PATH.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "about_dialog.h"
#include "modal_answerer.h"

using kanmo::gui::about_dialog;
using kanmo::gui::testing::modal_answerer;

// Each slot builds its own dialog; initTestCase turns on QStandardPaths test mode once, before any
// of them runs.
class about_dialog_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void texts();
    void keys_close_data();
    void keys_close();
    void sysinfo_missing_says_so();
    void sysinfo_found_is_started();
};

namespace {

// A missing label yields "<no name>" instead of a null dereference, so the QCOMPARE that follows
// fails and names the label it could not find.
QString label_text(QWidget& w, const char* name) {
    auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Sets PATH for the life of the object.
struct path_override {
    // Member initializers run before the constructor body, so saved holds PATH from before the
    // override, and the destructor puts that value back.
    QByteArray saved = qgetenv("PATH");
    explicit path_override(const QString& path) { qputenv("PATH", path.toLocal8Bit()); }
    ~path_override() { qputenv("PATH", saved); }
};

}  // namespace

void about_dialog_test::texts() {
    about_dialog dlg;
    const QString title = kanmo::gui::app_title();
    QVERIFY(!title.isEmpty());
    QCOMPARE(dlg.windowTitle(), title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(label_text(dlg, "lblTitle"), title);
    QCOMPARE(label_text(dlg, "lblVersion"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.0.0"));
    QCOMPARE(label_text(dlg, "lblDescription"),
             QStringLiteral("新規計画設計から、人口の増減による流量及び管口径の変更まで一人で短時"
                            "間に資料作成ができます。"));
    QCOMPARE(label_text(dlg, "lblDisclaimer"), QStringLiteral("警告: ..."));
    auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* sys = dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    QVERIFY(ok && sys);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(sys->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinMaxButtonsHint));
    // Equal minimum and maximum sizes leave the dialog with no room to be resized.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void about_dialog_test::keys_close_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void about_dialog_test::keys_close() {
    QFETCH(int, key);
    // With WA_DeleteOnClose a closed dialog may already be deleted; the QPointer then turns null,
    // which is why the final check accepts either a null pointer or a hidden dialog.
    QPointer<about_dialog> dlg = new about_dialog;
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QVERIFY(!dlg->isModal());
    QTest::keyClick(dlg, Qt::Key(key));
    QTRY_VERIFY(dlg.isNull() || !dlg->isVisible());
}

void about_dialog_test::sysinfo_missing_says_so() {
    QTemporaryDir empty;
    // PATH names only an empty temporary folder, so the dialog finds no system-information program
    // to start.
    path_override path(empty.path());
    about_dialog dlg;
    dlg.show();
    QString said;
    // The answerer is set up before the click because the message box is modal and the click does
    // not return until the box closes; the single-shot timer queues the Ok click so it runs inside
    // the box's own event loop.
    modal_answerer answerer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return false;
        said = box->text();
        QTimer::singleShot(0, box->button(QMessageBox::Ok), &QAbstractButton::click);
        return true;
    });
    dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    QVERIFY(!answerer.timed_out());
    QCOMPARE(said, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
    // The failure message does not close the version dialog.
    QVERIFY(dlg.isVisible());
}

void about_dialog_test::sysinfo_found_is_started() {
    QTemporaryDir bin;
    const QString marker = bin.filePath(QStringLiteral("started"));
    // A stand-in for a system-information program: leaves a mark when run.
    const QString prog = bin.filePath(about_dialog::sysinfo_programs().last());
    QFile f(prog);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toLocal8Bit());
    f.close();
    // Without owner-execute permission the script could not be started as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path_override path(bin.path() + QDir::listSeparator() + QStringLiteral("/bin") +
                       QDir::listSeparator() + QStringLiteral("/usr/bin"));
    about_dialog dlg;
    bool box_shown = false;
    // Any modal widget that appears here counts as a message box, so box_shown must stay false
    // when the program starts without a failure message.
    modal_answerer answerer([&](QWidget* w) {
        box_shown = true;
        w->close();
        return true;
    });
    dlg.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    // The program runs in a process of its own, so the test polls for the marker file for up to
    // 10000 ms while events are processed.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QVERIFY(!box_shown);
}

QTEST_MAIN(about_dialog_test)
#include "about_dialog_test.moc"
