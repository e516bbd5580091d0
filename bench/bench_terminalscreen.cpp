// What an operator waits for most: from pressing "Terminal de Atendimento e
// vendas" on the menu to the terminal screen shown and loaded (connect,
// login lookup, the screen's load), on a data folder and on the PostgreSQL
// server, against the floor of a bare connection to the same database and
// a one-row select. In server mode the term texts come from a test file
// service on a loopback address of its own. The typing of the login is
// done by script, at once. A second line compares with the same floor plus
// dialogs of as many controls of the same Qt classes, built bare.
//   bench_terminalscreen [runs]
#include "app/frmprinc.h"
#include "app/frmsenha.h"
#include "common/errors.h"
#include "data/provisioning.h"
#include "floors.h"
#include "pairs.h"
#include "support/fileservice/fileservice.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>
#include <vector>
#include <QTest>

using namespace zop;
using namespace zop::test;

namespace {

const QString serviceAddress = QStringLiteral("127.16.0.16");

// The Qt classes of a dialog's controls, counted: each control by the Qt
// class it is built on.
using Controls = std::map<QByteArray, int>;

Controls controlsOf(const QDialog& dialog)
{
    Controls out;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const QMetaObject* m = w->metaObject();
        while (m && !QByteArray(m->className()).startsWith('Q'))
            m = m->superClass();
        ++out[m->className()];
    }
    return out;
}

QWidget* bareControl(const QByteArray& qtClass, QWidget* parent)
{
    if (qtClass == "QLineEdit")
        return new QLineEdit(QStringLiteral("texto"), parent);
    if (qtClass == "QCheckBox")
        return new QCheckBox(QStringLiteral("Opção"), parent);
    if (qtClass == "QRadioButton")
        return new QRadioButton(QStringLiteral("Opção"), parent);
    if (qtClass == "QComboBox") {
        auto* c = new QComboBox(parent);
        c->addItems({QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
        return c;
    }
    if (qtClass == "QPushButton")
        return new QPushButton(QStringLiteral("Botão"), parent);
    if (qtClass == "QLabel")
        return new QLabel(QStringLiteral("Rótulo"), parent);
    if (qtClass == "QGroupBox")
        return new QGroupBox(QStringLiteral("Grupo"), parent);
    if (qtClass == "QPlainTextEdit")
        return new QPlainTextEdit(parent);
    if (qtClass == "QTabWidget")
        return new QTabWidget(parent);
    return new QWidget(parent); // the rest: frames, pages, views' parts
}

// The other floor: the bare connection and select, then dialogs of the same
// controls (by Qt class and number) built bare, shown and closed, as the
// login and the screen are. What remains above it is the screen's own work.
double bareScreensMs(TestTerminal& t, Engine engine, const std::vector<Controls>& dialogs)
{
    QElapsedTimer clock;
    clock.start();
    bench::bareConnectAndSelectMs(t, engine);
    for (const Controls& controls : dialogs) {
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        for (const auto& [qtClass, count] : controls)
            for (int i = 0; i < count; ++i)
                layout->addWidget(bareControl(qtClass, &d));
        d.show();
        d.hide();
    }
    return clock.nsecsElapsed() / 1e6;
}

double pressToScreenMs(ScriptedUi& ui, Tfrmprinc& menu, std::vector<Controls>* seen = nullptr)
{
    double shownAt = -1;
    QElapsedTimer clock;
    ui.modalHandlers.enqueue([seen](QDialog& d) {
        if (seen)
            seen->push_back(controlsOf(d));
        auto& login = static_cast<Tfrmsenha&>(d);
        login.edtuser()->setText(QStringLiteral("ADM"));
        login.edtsenha()->setText(QStringLiteral("S3NHA"));
        QTest::keyClick(login.edtsenha(), Qt::Key_Return);
    });
    ui.modalHandlers.enqueue([&](QDialog& screen) {
        shownAt = clock.nsecsElapsed() / 1e6; // shown: it loaded when it was shown
        if (seen)
            seen->push_back(controlsOf(screen));
        screen.reject();
    });
    clock.start();
    menu.button(QStringLiteral("btta"))->click();
    if (shownAt < 0)
        throw Error(QStringLiteral("the terminal screen did not open: %1").arg(ui.alertMessages().join(u'\n')));
    return shownAt;
}

void measure(Engine engine, const char* what, int runs)
{
    ScriptedUi ui;
    TestTerminal t;
    t.connectFresh(engine);
    db::createFirstOperator(t.dm().dbdadosbd, QStringLiteral("ADM"), QStringLiteral("Dona"), QStringLiteral("S3NHA"));
    std::unique_ptr<FileService> service;
    if (engine == Engine::Postgres) {
        service = std::make_unique<FileService>(serviceAddress);
        if (!service->listening())
            throw Error(QStringLiteral("the test file service cannot listen on %1").arg(serviceAddress));
        t.setPath({{QStringLiteral("hostserver"), serviceAddress}});
    } else {
        QDir(t.dataFolder()).mkpath(QStringLiteral("documentos"));
    }
    Tfrmprinc menu;
    std::vector<Controls> dialogs;
    pressToScreenMs(ui, menu, &dialogs); // also warms what a first opening loads once
    const auto p = bench::pairwise(
        runs, [&] { return pressToScreenMs(ui, menu); }, [&] { return bench::bareConnectAndSelectMs(t, engine); });
    bench::printPairs(what, "ms", p, 1.5);
    int controls = 0;
    for (const Controls& c : dialogs)
        for (const auto& [qtClass, count] : c)
            controls += count;
    const auto q = bench::pairwise(
        runs, [&] { return pressToScreenMs(ui, menu); }, [&] { return bareScreensMs(t, engine, dialogs); });
    const QString against = QStringLiteral("  same, against %1 bare controls").arg(controls);
    bench::printPairs(qPrintable(against), "ms", q, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    try {
        measure(Engine::Sqlite, "menu button to terminal screen, data folder", runs);
        measure(Engine::Postgres, "menu button to terminal screen, PostgreSQL", runs);
    } catch (const std::exception& e) {
        std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
