// A module is used only when its table has the version of the program's
// list; otherwise loading fails with a sentence naming the file, the way a
// missing module does, and nothing is called through the table.
#include "common/errors.h"
#include "probemodule.h"

#include <QTest>

using zop::probe::ProbeModule;

class TestModules : public QObject {
    Q_OBJECT
private slots:
    void loading_data();
    void loading();
};

void TestModules::loading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    const QString expected = QString::number(ProbeModule::listVersion, 16).rightJustified(8, u'0');
    QTest::newRow("built from the same list") << "probe" << QString();
    QTest::newRow("built from another list")
        << "probestale"
        << QStringLiteral("O módulo libconfigsistema-probestale.so é de outra versão do programa e não pode ser "
                          "usado (tabela %1, esperada %2).")
               .arg(QString::number(zop::modules::versionOf("int probeAnswer(int question, int extra);"), 16)
                        .rightJustified(8, u'0'),
                    expected);
    QTest::newRow("missing") << "probeabsent"
                             << QStringLiteral("Não foi possível carregar o módulo libconfigsistema-probeabsent.so "
                                               "do programa: ");
}

void TestModules::loading()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    // Twice: a refused module stays refused.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString said;
        const ProbeModule* table = nullptr;
        try {
            table = &zop::modules::load<ProbeModule>(name.toUtf8().constData());
        } catch (const zop::Error& e) {
            said = e.text();
        }
        if (error.isEmpty()) {
            QCOMPARE(said, QString());
            QVERIFY(table);
            QCOMPARE(table->probeAnswer(41), 42);
        } else {
            QVERIFY(!table);
            QVERIFY2(said.startsWith(error), qPrintable(said));
        }
    }
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
