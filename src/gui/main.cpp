// kanmo: the desktop program.  Opens the main window; the user picks the
// data file and starts the calculation from its menus.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "about_dialog.h"
#include "main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kanmo::gui::app_title());
    // Every text of the program is Japanese; the platform's own dialogs (the
    // file dialog, the system message box) speak Japanese too where Qt's
    // translations are installed.
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_texts);
    kanmo::gui::main_window window;
    window.show_main();
    return QApplication::exec();
}
