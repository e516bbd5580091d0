// The floor of the start-up benchmark: a bare Qt Widgets program with a
// dialog of nine buttons, as the main menu is, and nothing else.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog menu;
    menu.setWindowTitle(QStringLiteral("Menu"));
    auto* layout = new QVBoxLayout(&menu);
    for (int i = 1; i <= 9; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("Botão %1").arg(i), &menu));
    menu.show();
    return app.exec();
}
