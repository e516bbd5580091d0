#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Configuração do sistema"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Configuração do sistema"));
    window.show();
    return app.exec();
}
