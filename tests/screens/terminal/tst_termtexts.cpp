// The terminal screen's term texts under faults, on a folder database (the
// data folder) and on a database server (the test file service on
// loopback): a file that could not be read is never written over, a file
// that could not be written is said, an oversized text is refused, and an
// accented text reaches the server only as the operator chooses.
#include "support/shop.h"

#include "common/texts.h"
#include "data/fileexchange.h"
#include "screens/terminal/frmterminal.h"
#include "support/http/httppeer.h"
#include "termsread.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zop;
using namespace zop::test;
using zop::screens::Tfrmterminal;

namespace {

const QString termo = QStringLiteral("termo.txt");
const QString orcamentos = QStringLiteral("termo_orcamentos.txt");
const QString termoBox = QStringLiteral("Termo de Compromisso para vendas a prazo");
constexpr int termLimit = 64 * 1024;

// Each term box, its file, the line that marks it and its button.
struct TermBox {
    const char* edit;
    QString file;
    const char* note;
    const char* retype;
};
const QList<TermBox> termBoxes{
    {"edttermo", termo, "lbtermo_aviso", "bttermo_novo"},
    {"edt_orcamentos", orcamentos, "lborcamentos_aviso", "btorcamentos_novo"},
};

// A shop whose terminal has saved once: a stored record and term texts on
// the route and, on a server installation, in this computer's copy.
void storedShop(Shop& shop)
{
    shop.addCashAndExchange();
    shop.addConfignf(false);
    shop.terminal.setPath({{"idpdv1", "GUARDADO"}, {"TA_formatroco", "Dinheiro"}, {"TA_formatroca", "Troca"}});
    shop.putTermText(termo, "Prometo pagar\r\nem 30 dias\r\n");
    shop.putTermText(orcamentos, "Validade 10 dias\r\n");
    if (shop.engine() == Engine::Postgres)
        for (const QString& file : {termo, orcamentos}) {
            QFile f(shop.localFile(file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("copia local\r\n");
        }
}

// Term files as they are now, on the route and on this computer.
QStringList termFiles(const Shop& shop, const QStringList& files = {termo, orcamentos})
{
    QStringList out;
    for (const QString& file : files)
        out << shop.routeText(file) << shop.localText(file) << QString::number(QFileInfo(shop.localFile(file)).isDir());
    return out;
}

QStringList writesSent(const Shop& shop)
{
    QStringList out;
    if (shop.service)
        for (const QString& d : shop.service->documents())
            if (d.contains("ENVIO"))
                out << pegatag("arquivo", d);
    return out;
}

// Faults of the file service or of the local file, on and off.
enum class Fault { None, SlowService, ErrorStatus, HttpError, ServiceDown, UnreadableFile, FilePastTheCap, FileIsAFolder };

void setFault(Shop& shop, Fault fault)
{
    FileService::Options o;
    switch (fault) {
    case Fault::SlowService:
        // The bounds are 0.5 s of silence: the service answers after 1.5 s.
        fileservice::setExchangeBounds(500, 500, 1000);
        o.delayMs = 1500;
        break;
    case Fault::ErrorStatus:
        o.refuse = true;
        break;
    case Fault::HttpError:
        o.httpStatus = 500;
        break;
    case Fault::ServiceDown:
        shop.service.reset();
        return;
    case Fault::UnreadableFile:
        // A folder where the file should be cannot be read as one.
        QVERIFY(QFile::remove(shop.localFile(termo)));
        QVERIFY(QDir().mkdir(shop.localFile(termo)));
        return;
    case Fault::FilePastTheCap:
        QVERIFY(QFile::resize(shop.localFile(termo), maxSharedTextBytes + 1));
        return;
    case Fault::FileIsAFolder:
        QVERIFY(QDir().mkpath(shop.localFile(termo)));
        return;
    case Fault::None:
        break;
    }
    if (!shop.service)
        shop.service = std::make_unique<FileService>(Shop::serviceAddress());
    shop.service->setOptions(o);
}

void mend(Shop& shop)
{
    fileservice::setExchangeBounds(5000, 5000, 10000);
    if (shop.engine() == Engine::Postgres)
        setFault(shop, Fault::None);
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstTermTexts : public QObject {
    Q_OBJECT

private:
    static void addFaultRows(const QList<QPair<Fault, QString>>& postgres, const QList<QPair<Fault, QString>>& sqlite)
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        for (const auto& [fault, reason] : postgres)
            QTest::newRow(qPrintable("PostgreSQL: " + reason)) << Engine::Postgres << fault << reason;
        for (const auto& [fault, reason] : sqlite)
            QTest::newRow(qPrintable("SQLite: " + reason)) << Engine::Sqlite << fault << reason;
    }

    static const QList<QPair<Fault, QString>>& serviceFaults()
    {
        static const QList<QPair<Fault, QString>> faults{
            {Fault::SlowService, "não respondeu a tempo"},
            {Fault::ErrorStatus, "recusou"},
            {Fault::HttpError, "erro HTTP 500"},
            {Fault::ServiceDown, "Não foi possível falar com o serviço"},
        };
        return faults;
    }

private slots:
    void cleanup() { fileservice::setExchangeBounds(5000, 5000, 10000); }

    // The shop's term is never overwritten with nothing: a file that could
    // not be read is marked on its box, the rest of the screen loads, and a
    // save (of a check box) leaves the file as it is, here and on the server.
    void unreadTermIsMarkedAndLeftAlone_data()
    {
        addFaultRows(serviceFaults(), {{Fault::UnreadableFile, "Não foi possível ler o arquivo"},
                                       {Fault::FilePastTheCap, "aceitos"}});
    }

    void unreadTermIsMarkedAndLeftAlone()
    {
        QFETCH(Engine, engine);
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        Shop shop(engine);
        storedShop(shop);
        setFault(shop, fault);
        const QStringList filesBefore = fault == Fault::ServiceDown ? QStringList() : termFiles(shop);
        // A local fault reaches termo.txt only; the service fails both.
        const int unread = engine == Engine::Postgres ? 2 : 1;

        Tfrmterminal form;
        QVERIFY(showRead(form));
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QVERIFY(shop.ui.alerts.isEmpty());
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("GUARDADO"));
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentText(), QString("Dinheiro"));
        QCOMPARE(child<QComboBox>(form, "cbformatroca")->currentText(), QString("Troca"));
        for (int i = 0; i < termBoxes.size(); ++i) {
            const TermBox& t = termBoxes[i];
            auto* box = child<QPlainTextEdit>(form, t.edit);
            auto* note = form.findChild<QLabel*>(t.note);
            auto* retype = form.findChild<QPushButton*>(t.retype);
            QVERIFY2(note && retype, t.note);
            if (i < unread) {
                QVERIFY2(box->isReadOnly(), t.edit);
                QCOMPARE(box->toPlainText(), QString());
                QVERIFY2(note->isVisibleTo(&form), t.note);
                QVERIFY2(note->text().contains(t.file) && note->text().contains(reason), qPrintable(note->text()));
                QVERIFY(retype->isVisibleTo(&form));
                QCOMPARE(retype->text(), QString("Digitar novo texto"));
            } else {
                QVERIFY(!box->isReadOnly());
                QCOMPARE(box->toPlainText(), QString("Validade 10 dias"));
                QVERIFY(!note->isVisibleTo(&form));
                QVERIFY(!retype->isVisibleTo(&form));
            }
        }

        mend(shop);
        child<QCheckBox>(form, "cbprevenda")->setChecked(true);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(shop.pathValue("TA_prevenda").toBool());
        if (fault == Fault::ServiceDown) {
            // A service started anew holds nothing: it was sent nothing.
            QVERIFY(writesSent(shop).isEmpty());
            QCOMPARE(shop.localText(termo), QString("copia local\r\n"));
            QCOMPARE(shop.localText(orcamentos), QString("copia local\r\n"));
        } else {
            QCOMPARE(termFiles(shop), filesBefore);
            QVERIFY(!writesSent(shop).contains(termo));
        }
    }

    // The operator may replace a file that could not be read with a new text.
    void newTextReplacesTheUnreadFile_data()
    {
        addFaultRows({{Fault::ErrorStatus, "recusou"}}, {{Fault::FilePastTheCap, "aceitos"}});
    }

    void newTextReplacesTheUnreadFile()
    {
        QFETCH(Engine, engine);
        QFETCH(Fault, fault);
        Shop shop(engine);
        storedShop(shop);
        setFault(shop, fault);

        Tfrmterminal form;
        QVERIFY(showRead(form));
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* box = child<QPlainTextEdit>(form, "edttermo");
        QVERIFY(box->isReadOnly());
        click(form, "bttermo_novo");
        QVERIFY(!box->isReadOnly());
        QVERIFY(!child<QPushButton>(form, "bttermo_novo")->isVisibleTo(&form));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, "Novo termo");

        mend(shop);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.routeText(termo), QString("Novo termo\r\n"));
        QCOMPARE(shop.localText(termo), QString("Novo termo\r\n"));
    }

    // A term text that could not be written is said, after the database
    // settings were stored; the screen stays open, and a second save once
    // the fault is gone writes it.
    void termThatCouldNotBeWrittenIsSaid_data()
    {
        addFaultRows(serviceFaults(), {{Fault::FileIsAFolder, "termo.txt"}});
    }

    void termThatCouldNotBeWrittenIsSaid()
    {
        QFETCH(Engine, engine);
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        Shop shop(engine);
        storedShop(shop);
        if (engine == Engine::Sqlite)
            QVERIFY(QFile::remove(shop.localFile(termo)));

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        child<QPlainTextEdit>(form, "edttermo")->setPlainText("Novo termo");
        setFault(shop, fault);
        click(form, "btsalvar");

        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QVERIFY(form.isVisible());
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(shop.ui.alerts.size(), 1);
        const QString said = shop.ui.alerts[0].message;
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        QVERIFY2(said.contains("configurações foram gravadas"), qPrintable(said));
        QVERIFY2(said.contains(termo) && said.contains(reason), qPrintable(said));
        QCOMPARE(shop.ui.beeps, 1);
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("NOVO"));
        QVERIFY(shop.confignf().value("ta_lancar_turno_detalhado").toBool());
        QCOMPARE(child<QPlainTextEdit>(form, "edttermo")->toPlainText(), QString("Novo termo"));

        mend(shop);
        if (fault == Fault::FileIsAFolder)
            QVERIFY(QDir().rmdir(shop.localFile(termo)));
        click(form, "btsalvar");
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.ui.alerts.size(), 1);
        QCOMPARE(shop.routeText(termo), QString("Novo termo\r\n"));
        QCOMPARE(shop.localText(termo), QString("Novo termo\r\n"));
    }

    // A paste that would make a term text longer than 64 KB is refused with
    // a message instead of freezing the window; a paste that fits, also by
    // replacing the selection, goes in.
    void pastePastTheLimitIsRefused_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("pasted");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a line") << 0 << false << 100 << true;
        QTest::newRow("up to the limit") << 0 << false << termLimit - 2 << true; // CR LF of its one line
        QTest::newRow("a megabyte") << 0 << false << 1024 * 1024 << false;
        QTest::newRow("one past the limit") << 0 << false << termLimit - 1 << false;
        QTest::newRow("added to a long text") << 40000 << false << 30000 << false;
        QTest::newRow("in place of a long text") << 40000 << true << 60000 << true;
    }

    void pastePastTheLimitIsRefused()
    {
        QFETCH(int, before);
        QFETCH(bool, selectAll);
        QFETCH(int, pasted);
        QFETCH(bool, taken);
        Shop shop(Engine::Sqlite);
        storedShop(shop);
        Tfrmterminal form;
        QVERIFY(showRead(form));
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* box = child<QPlainTextEdit>(form, "edttermo");
        box->setPlainText(QString(before, u'a'));
        box->setFocus();
        if (selectAll)
            box->selectAll();
        else
            box->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(QString(pasted, u'b'));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);

        if (taken) {
            QVERIFY(shop.ui.alerts.isEmpty());
            QCOMPARE(box->toPlainText().size(), (selectAll ? 0 : before) + pasted);
            return;
        }
        QCOMPARE(box->toPlainText(), QString(before, u'a'));
        QCOMPARE(shop.ui.alerts.size(), 1);
        QVERIFY2(shop.ui.alerts[0].message.contains(termoBox), qPrintable(shop.ui.alerts[0].message));
        QCOMPARE(shop.ui.beeps, 1);
    }

    // A term file too long to edit here loads under the same rule: the box
    // says so and a save leaves the file alone. One at the limit loads.
    void termFileTooLongIsLeftAlone_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("lines"); // of 16 characters with CR LF
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            QTest::newRow(qPrintable(engineName(e) + ": at the limit")) << e << termLimit / 16;
            QTest::newRow(qPrintable(engineName(e) + ": past it")) << e << termLimit / 16 + 1;
        }
    }

    void termFileTooLongIsLeftAlone()
    {
        QFETCH(Engine, engine);
        QFETCH(int, lines);
        Shop shop(engine);
        storedShop(shop);
        const QString text = QString("linha do termo\r\n").repeated(lines);
        shop.putTermText(termo, text);
        const QStringList filesBefore = termFiles(shop, {termo});

        Tfrmterminal form;
        QVERIFY(showRead(form));
        auto* box = child<QPlainTextEdit>(form, "edttermo");
        auto* note = form.findChild<QLabel*>("lbtermo_aviso");
        QVERIFY(note);
        const bool fits = text.size() <= termLimit;
        QCOMPARE(box->isReadOnly(), !fits);
        QCOMPARE(note->isVisibleTo(&form), !fits);
        if (fits) {
            QCOMPARE(box->toPlainText().size(), text.size() - lines - 1);
        } else {
            QCOMPARE(box->toPlainText(), QString());
            QVERIFY2(note->text().contains(QString::number(text.size())) && note->text().contains("edita aqui"),
                     qPrintable(note->text()));
        }

        child<QCheckBox>(form, "cbprevenda")->setChecked(true);
        click(form, "btsalvar");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(shop.pathValue("TA_prevenda").toBool());
        if (fits) {
            QCOMPARE(shop.routeText(termo), text);
        } else {
            QCOMPARE(termFiles(shop, {termo}), filesBefore);
            QVERIFY(!writesSent(shop).contains(termo));
        }
    }

    // A lone surrogate in a term box is refused before any write, naming the box.
    void loneSurrogateInATermBoxIsRefused_data()
    {
        addEngineRows();
    }

    void loneSurrogateInATermBoxIsRefused()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        storedShop(shop);
        const QVariantMap pathBefore = shop.path();
        const QStringList filesBefore = termFiles(shop);

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QPlainTextEdit>(form, "edttermo")->setPlainText(QString("Termo ") + QChar(0xD83D) + "x");
        click(form, "btsalvar");

        QCOMPARE(shop.ui.errors.size(), 1);
        QVERIFY2(shop.ui.errors[0].contains(termoBox) && shop.ui.errors[0].contains("caractere inválido"),
                 qPrintable(shop.ui.errors[0]));
        QVERIFY(shop.ui.alerts.isEmpty());
        QVERIFY(form.isVisible());
        QCOMPARE(shop.path(), pathBefore);
        QCOMPARE(termFiles(shop), filesBefore);
        QVERIFY(writesSent(shop).isEmpty());
    }

    // On a server the settings are saved whatever the term text holds; for
    // a text the file service cannot carry whole the operator is asked,
    // before anything is written, to send it with those characters replaced
    // or to leave the server's copy as it is. This computer's copy keeps the
    // text whole. In a data folder the text is written whole, unasked.
    void accentedTermText_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("onRoute");
        const QString whole = "Declaração de dívida\r\n";
        QTest::newRow("PostgreSQL: sent replaced") << Engine::Postgres << true << "Declaracao de divida\r\n";
        QTest::newRow("PostgreSQL: server's copy kept") << Engine::Postgres << false << "Prometo pagar\r\nem 30 dias\r\n";
        QTest::newRow("SQLite: written whole") << Engine::Sqlite << false << whole;
    }

    void accentedTermText()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, replace);
        QFETCH(QString, onRoute);
        Shop shop(engine);
        storedShop(shop);
        QStringList writtenWhenAsked;
        shop.ui.onAlert = [&](const ScriptedUi::Alert&) {
            writtenWhenAsked << shop.pathValue("idpdv1").toString()
                             << QString::number(shop.confignf().value("ta_lancar_turno_detalhado").toBool())
                             << writesSent(shop);
        };
        shop.ui.alertAnswers.enqueue(replace);

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        child<QPlainTextEdit>(form, "edttermo")->setPlainText("Declaração de dívida");
        click(form, "btsalvar");

        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(shop.pathValue("idpdv1").toString(), QString("NOVO"));
        QVERIFY(shop.confignf().value("ta_lancar_turno_detalhado").toBool());
        if (engine == Engine::Postgres) {
            QCOMPARE(shop.ui.alerts.size(), 1);
            const QString question = shop.ui.alerts[0].message;
            QCOMPARE(shop.ui.alerts[0].kind, 1);
            for (const char* listed : {"termo.txt", "\"ç\" por \"c\"", "\"ã\" por \"a\"", "\"í\" por \"i\""})
                QVERIFY2(question.contains(QString::fromUtf8(listed)), qPrintable(question));
            QCOMPARE(writtenWhenAsked, QStringList({"GUARDADO", "0"}));
            QCOMPARE(shop.localText(termo), QString("Declaração de dívida\r\n"));
        } else {
            QVERIFY(shop.ui.alerts.isEmpty());
        }
        QCOMPARE(shop.routeText(termo), onRoute);
        QCOMPARE(shop.routeText(orcamentos), QString("Validade 10 dias\r\n"));
    }

    // A text holding a closing tag of the request documents, as typed or once
    // its characters are replaced, is never sent cut: the save is refused
    // before anything is written, and nobody is asked to replace anything.
    void termWithAClosingTagIsNeverSentCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("localCopy");
        QTest::newRow("as typed") << QString("Declaração </texto> fim") << true;
        // Without a copy here, nothing else stops the fullwidth slash first.
        QTest::newRow("once replaced") << QString("Declaração <\uFF0Ftexto> fim") << false;
    }

    void termWithAClosingTagIsNeverSentCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, localCopy);
        Shop shop(Engine::Postgres);
        storedShop(shop);
        if (!localCopy)
            QVERIFY(QDir(shop.terminal.dataFolder() + "/documentos").removeRecursively());
        const QVariantMap pathBefore = shop.path();
        const QStringList filesBefore = termFiles(shop);

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QPlainTextEdit>(form, "edttermo")->setPlainText(text);
        click(form, "btsalvar");

        QCOMPARE(shop.ui.alerts.size(), 1);
        QCOMPARE(shop.ui.alerts[0].kind, 0);
        QVERIFY2(shop.ui.alerts[0].message.contains("</texto>"), qPrintable(shop.ui.alerts[0].message));
        QVERIFY(form.isVisible());
        QCOMPARE(shop.path(), pathBefore);
        QCOMPARE(termFiles(shop), filesBefore);
        QVERIFY(writesSent(shop).isEmpty());
    }

    // A character that the local file's code page cannot hold is found
    // before the first write, in a data folder and in this computer's copy
    // on a server installation.
    void characterOutsideTheCodePageIsFoundFirst_data()
    {
        addEngineRows();
    }

    void characterOutsideTheCodePageIsFoundFirst()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        storedShop(shop);
        const QVariantMap pathBefore = shop.path();
        const QVariantMap confignfBefore = shop.confignf();
        const QStringList filesBefore = termFiles(shop);
        shop.ui.alertAnswers.enqueue(true); // were it asked to replace, yes

        Tfrmterminal form;
        QVERIFY(showRead(form));
        child<QLineEdit>(form, "edtid1")->setText("NOVO");
        child<QCheckBox>(form, "cblctofechamento")->setChecked(true);
        child<QPlainTextEdit>(form, "edt_orcamentos")->setPlainText("Taxa \u0101 combinar");
        click(form, "btsalvar");

        QCOMPARE(shop.ui.alerts.size(), 1);
        const QString said = shop.ui.alerts[0].message;
        QVERIFY2(said.contains(orcamentos) && said.contains("Windows-1252") && said.contains("\u0101"), qPrintable(said));
        QVERIFY(form.isVisible());
        QCOMPARE(shop.path(), pathBefore);
        QCOMPARE(shop.confignf(), confignfBefore);
        QCOMPARE(termFiles(shop), filesBefore);
        QVERIFY(writesSent(shop).isEmpty());
    }

    // A file service that takes the connection and never answers holds
    // neither the window nor the operator: the screen shows its settings
    // while both terms are asked for side by side, its thread stays free,
    // and both boxes are marked once one bound has passed, not one each.
    void silentServiceHoldsNothing()
    {
        Shop shop(Engine::Postgres);
        storedShop(shop);
        shop.service.reset();
        QAtomicInt asked = 0;
        HttpPeer silent(Shop::serviceAddress(), fileservice::port, [&](const QByteArray&) {
            asked.ref();
            HttpPeer::Answer a;
            a.stall = true;
            return a;
        });
        QVERIFY(silent.listening());
        constexpr int bound = 3000;
        fileservice::setExchangeBounds(bound, bound, 2 * bound);

        QElapsedTimer clock;
        clock.start();
        Tfrmterminal form;
        form.show();
        QVERIFY(form.isVisible());
        QVERIFY(form.readingTerms());
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("GUARDADO"));
        QCOMPARE(child<QComboBox>(form, "cbformatroco")->currentText(), QString("Dinheiro"));
        for (const TermBox& t : termBoxes) {
            QVERIFY2(child<QPlainTextEdit>(form, t.edit)->isReadOnly(), t.edit);
            const QString note = child<QLabel>(form, t.note)->text();
            QVERIFY2(note.contains(t.file) && note.contains("Lendo"), qPrintable(note));
        }
        // Both requests wait on the service at once, and meanwhile the
        // window's events, a timer's and a typed key's, are handled.
        QTRY_COMPARE_WITH_TIMEOUT(asked.loadRelaxed(), 2, bound);
        bool ticked = false;
        QTimer::singleShot(10, &form, [&] { ticked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ticked, bound);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(child<QLineEdit>(form, "edtid1"), Qt::Key_End);
        QTest::keyClicks(child<QLineEdit>(form, "edtid1"), "X");
        QVERIFY(form.readingTerms());
        QCOMPARE(child<QLineEdit>(form, "edtid1")->text(), QString("GUARDADOX"));

        QVERIFY(QTest::qWaitFor([&] { return !form.readingTerms(); }, 4 * bound));
        QVERIFY2(clock.elapsed() < 2 * bound, qPrintable(QString::number(clock.elapsed())));
        for (const TermBox& t : termBoxes) {
            QVERIFY2(child<QPlainTextEdit>(form, t.edit)->isReadOnly(), t.edit);
            const QString note = child<QLabel>(form, t.note)->text();
            QVERIFY2(note.contains(t.file) && note.contains("não respondeu a tempo"), qPrintable(note));
            QVERIFY(child<QPushButton>(form, t.retype)->isVisibleTo(&form));
        }
        QCOMPARE(asked.loadRelaxed(), 2);
        QVERIFY(shop.ui.alerts.isEmpty());
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
    }

    // A save pressed while the terms are still being read waits for the
    // reads to end: the settings are written, a term that was read is
    // written back as it was, and one the service never gave stays as it is.
    void saveWhileTermsAreReadWaits_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("service answering late") << true;
        QTest::newRow("service silent") << false;
    }

    void saveWhileTermsAreReadWaits()
    {
        QFETCH(bool, answers);
        Shop shop(Engine::Postgres);
        storedShop(shop);
        std::unique_ptr<HttpPeer> silent;
        constexpr int bound = 1500;
        fileservice::setExchangeBounds(bound, bound, 2 * bound);
        if (answers) {
            FileService::Options o;
            o.delayMs = bound / 3;
            shop.service->setOptions(o);
        } else {
            shop.service.reset();
            silent = std::make_unique<HttpPeer>(Shop::serviceAddress(), fileservice::port, [](const QByteArray&) {
                HttpPeer::Answer a;
                a.stall = true;
                return a;
            });
            QVERIFY(silent->listening());
        }

        Tfrmterminal form;
        form.show();
        QVERIFY(form.readingTerms());
        child<QCheckBox>(form, "cbprevenda")->setChecked(true);
        click(form, "btsalvar");

        QVERIFY(!form.readingTerms());
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QVERIFY(shop.ui.alerts.isEmpty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(shop.pathValue("TA_prevenda").toBool());
        if (answers) {
            QCOMPARE(writesSent(shop), QStringList({termo, orcamentos}));
            QCOMPARE(shop.routeText(termo), QString("Prometo pagar\r\nem 30 dias\r\n"));
            QCOMPARE(shop.localText(termo), QString("Prometo pagar\r\nem 30 dias\r\n"));
        } else {
            for (const TermBox& t : termBoxes) {
                const QString note = child<QLabel>(form, t.note)->text();
                QVERIFY2(note.contains("não respondeu a tempo"), qPrintable(note));
            }
            QCOMPARE(shop.localText(termo), QString("copia local\r\n"));
            QCOMPARE(shop.localText(orcamentos), QString("copia local\r\n"));
        }
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstTermTexts)
#include "tst_termtexts.moc"
