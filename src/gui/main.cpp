// kanmo: the desktop program.  Opens the main window; the user picks the
// data file and starts the calculation from its menus.
#include <QApplication>

#include "frmAbout.h"
#include "mesoutfrm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kanmo::gui::app_title());
    kanmo::gui::mesoutfrm window;
    window.show_main();
    return QApplication::exec();
}
