// The floor of the start-up benchmark: a bare Qt Widgets program with a
// dialog of nine buttons, as the main menu is, and nothing else.
#include "baremenu.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog menu;
    zop::bench::buildBareMenu(menu);
    menu.show();
    return app.exec();
}
