// Copying a terminal's settings to another through a file: a round trip
// between two working folders, secrets left out or sealed, every bad file
// leaving the target folder byte-identical, the comparison shown and
// ticked on the real dialog, and another terminal's change asked about.
#include "terminalcopyfixture.h"

#include "support/scriptedui.h"

#include "common/errors.h"
#include "screens/transfer/exportfile.h"
#include "screens/transfer/frmcopiaterminal.h"
#include "screens/transfer/terminaltransfer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <optional>

using namespace zop;
using namespace zop::test;
using namespace zop::screens::transfer;

namespace {

const QString termo = QStringLiteral("termo.txt");
// The CRLF line ends are deliberate content: the round trip compares bytes, so a newline
// conversion anywhere between the export and the import makes it fail.
const QByteArray termoA = QByteArrayLiteral("Termo do caixa A\r\nsegunda linha\r\n");
const QString passphrase = QStringLiteral("cavalo correto bateria");

// Looks a field up by source and name, since the same name could occur under two sources; case is
// ignored. The reference points into the vector passed in, so it stays good only while that vector
// is neither changed nor destroyed.
const Field& fieldOf(const std::vector<Field>& fields, Source source, const QString& name)
{
    for (const Field& f : fields)
        if (f.source == source && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    // Aborts the whole test program, which is why no return follows: a misspelt field name is a
    // mistake in the test, not a result to report.
    qFatal("no field %s", qPrintable(name));
}

// Gives a copy of an exported file with one entry added or replaced, the rest keeping its values.
// It is meant for files that parse: bytes that are not a JSON object would come back as an object
// holding just this group.
QByteArray withChange(const QByteArray& file, const QString& group, const QString& name, const QJsonValue& value)
{
    QJsonObject root = QJsonDocument::fromJson(file).object();
    // QJsonObject has value semantics, so the group taken out here is a copy; without the second
    // insert below, the change would be lost. A missing group starts out empty and is created by
    // that insert.
    QJsonObject entries = root.value(group).toObject();
    entries.insert(name, value);
    root.insert(group, entries);
    return QJsonDocument(root).toJson();
}

// Changes one column of the open terminal's own record and stores it at once. Reopening first
// makes the edit start from what is stored now, and post is what writes it.
void setPathValue(Tdm& data, const QString& name, const QVariant& value)
{
    auto& path = data.tblpath;
    path.close();
    path.open();
    path.edit();
    path.setValue(name, value);
    path.post();
}

} // namespace

// The tests share one export of terminal "a", made once in initTestCase in a plain and a sealed
// form. Each test that imports then builds its own terminal "b", so what one import writes does
// not reach the next test. The scripted ui_ collects alerts and errors and supplies queued
// answers, and cleanup empties it between runs.
class TstTerminalCopy : public QObject {
    Q_OBJECT

    ScriptedUi ui_;
    // Holds the export files apart from the terminals' folders, so they outlive terminal "a" and
    // writing a bad file here does not show up in a snapshot. The directory is removed with the
    // test object.
    QTemporaryDir files_;
    // Filled once and not changed afterwards, which keeps the references handed out by fieldOf
    // valid through a test.
    std::vector<Field> fields_;
    QByteArray plainExport_;  // terminal "a" without a passphrase
    QByteArray sealedExport_; // and with one
    // Kept as text because "a" is gone when the dialog test needs it: it is the incoming value
    // expected in the row of the "dados" field.
    QString dataFolderOfA_;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        put(path, bytes);
        return path;
    }

private slots:
    // Runs before every other test and before their _data functions, so those may build rows from
    // plainExport_ and sealedExport_. Terminal "a" is local and ends with this function; only the
    // field list, the two files with their bytes and the folder's path remain for the terminals
    // created later.
    void initTestCase()
    {
        CopyTerminal a;
        fields_ = terminalFields();
        // The samples must be stored before exporting. They are what later tests expect to find:
        // true for a boolean, 10 for an integer, 1.25 for a float, and the field's name between
        // "a:" and ";" for text, cut to the column's width.
        a.fill(fields_, 'a');
        a.setTerm(termo, termoA);
        dataFolderOfA_ = a.dataFolder();
        const QString plain = files_.filePath(QStringLiteral("a.json"));
        const QString sealed = files_.filePath(QStringLiteral("a-senha.json"));
        QVERIFY(exportTerminal(plain, QString()).isEmpty());
        QVERIFY(exportTerminal(sealed, passphrase).isEmpty());
        plainExport_ = bytesOf(plain);
        sealedExport_ = bytesOf(sealed);
    }

    // The list is the screens' own: captions as the screens show them,
    // secrets as their masked boxes, each field once.
    void fieldsComeFromTheScreens_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<bool>("identity");
        QTest::newRow("identifier") << int(Source::Terminal) << "idpdv1" << QStringLiteral("1º Identificador") << false << true;
        QTest::newRow("server password") << int(Source::Terminal) << "pw" << "Senha" << true << false;
        QTest::newRow("pin pad port") << int(Source::Terminal) << "PINPAD_Porta" << QString() << false << true;
        QTest::newRow("data folder") << int(Source::Terminal) << "dados" << QString() << false << true;
        QTest::newRow("pix secret") << int(Source::Terminal) << "pix_PSPBB_ClientSecret" << "Client Secret" << true << false;
        QTest::newRow("certificate password") << int(Source::Terminal) << "Senha_Certificado_PFX" << QString() << true << false;
        QTest::newRow("transmission") << int(Source::Transmission) << "TimeOut" << "TimeOut" << false << false;
        QTest::newRow("term text") << int(Source::TermText) << "termo.txt" << QString() << false << false;
    }

    // Checks the row's field first, then rules over the whole list, which are therefore repeated
    // for each row.
    void fieldsComeFromTheScreens()
    {
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, secret);
        QFETCH(bool, identity);
        const Field& f = fieldOf(fields_, Source(source), name);
        QVERIFY(!f.screen.isEmpty());
        // An empty caption in a row means its wording is not pinned down; the field must still
        // have some caption.
        if (!caption.isEmpty())
            QCOMPARE(f.caption, caption);
        QVERIFY(!f.caption.isEmpty());
        QCOMPARE(f.secret, secret);
        QCOMPARE(f.identity, identity);
        QStringList keys;
        QStringList unnamed;
        // Catches captions that are really control names, left when no label was found for a box.
        // The match is case-sensitive and allows no spaces: "edtsenha" would be reported, while
        // "Senha" and "Client Secret" pass.
        const QRegularExpression controlName(QStringLiteral("^(edt?|cbx?|cmb|rg|se|ch)[A-Za-z0-9_]+$"));
        for (const Field& each : fields_) {
            keys << valueKey(each);
            if (controlName.match(each.caption).hasMatch())
                unnamed << each.caption;
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
        // removeDuplicates returns how many entries it dropped, so 0 means that no two fields
        // share a key.
        QCOMPARE(keys.removeDuplicates(), qsizetype(0));
        // A floor rather than an exact count: it fails if a large part of the list disappears, yet
        // lets fields be added.
        QVERIFY(fields_.size() > 150);
    }

    // Field by field equal, except what identifies the terminal and, without
    // a passphrase, the secrets; the file is the owner's only and holds no
    // secret in clear.
    void roundTripBetweenTwoFolders_data()
    {
        QTest::addColumn<bool>("sealed");
        QTest::newRow("sem senha") << false;
        QTest::newRow("com senha") << true;
    }

    void roundTripBetweenTwoFolders()
    {
        QFETCH(bool, sealed);
        const QByteArray bytes = sealed ? sealedExport_ : plainExport_;
        // Looks for each secret's sample text in the raw bytes, in the sealed file too. Booleans
        // are skipped because their text, "true", occurs in the file for ordinary fields as well.
        for (const Field& f : fields_)
            if (f.secret && f.def->type != db::FieldType::Boolean)
                QVERIFY2(!bytes.contains(sample(f, 'a').toString().toUtf8()), qPrintable(f.name));
        const QString exported = files_.filePath(sealed ? QStringLiteral("a-senha.json") : QStringLiteral("a.json"));
        const auto mode = QFile::permissions(exported);
        QVERIFY(mode & QFileDevice::ReadOwner);
        // Masks out the read and write bits of the owner and requires nothing to be left, so any
        // execute, group or other bit fails. The User flags are masked too because Qt can report
        // the current user's access beside the owner's.
        QCOMPARE(mode & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                          | QFileDevice::WriteUser),
                 QFileDevice::Permissions());

        CopyTerminal b;
        b.fill(fields_, 'b');
        TerminalImport import(exported, sealed ? passphrase : QString());
        QVERIFY(import.unknownFields().isEmpty());
        import.apply([](const zop::screens::transfer::Change& c) { return !c.field.identity; });
        for (const Field& f : fields_) {
            // Term texts have no column to read back; the one used here is compared as a file
            // after the loop.
            if (f.source == Source::TermText)
                continue;
            // fill stores the real data folder here instead of a sample, so the general comparison
            // below would not fit. Importing must leave "b" pointing at its own folder.
            if (f.name == QLatin1String("dados")) {
                QCOMPARE(b.stored(f), b.dataFolder());
                continue;
            }
            // Tells whose sample must be found. "pw" is secret but not identity: it keeps b's
            // value in the plain run and takes a's in the sealed one. "idpdv1" is identity and
            // keeps b's value in both.
            const bool kept = f.identity || (f.secret && !sealed);
            // The name is joined to both sides so that a failure says which field differs.
            QCOMPARE(qPrintable(f.name + QLatin1Char('=') + b.stored(f)),
                     qPrintable(f.name + QLatin1Char('=') + textOf(f, sample(f, kept ? 'b' : 'a'))));
        }
        // "b" was given no term of its own, so the import must have created this file.
        QCOMPARE(b.term(termo), termoA);
    }

    // Each row gives the file's bytes, the passphrase typed and a piece of the message expected.
    // Rows about a single value expect its group and name, such as path.pix_uf, so the user can be
    // told which entry is wrong.
    void badFileLeavesTheFolderAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says");
        const QString path = QStringLiteral("path");
        QTest::newRow("não é uma exportação") << QByteArray("codigo;preco\n1;2,50\n") << QString() << "não é uma exportação";
        QTest::newRow("JSON de outra coisa") << QByteArray("{\"produtos\": []}") << QString() << "não é uma exportação";
        QTest::newRow("cortado") << plainExport_.left(plainExport_.size() / 2) << QString() << "cortado";
        QTest::newRow("tipo errado") << withChange(plainExport_, path, "TA_prevenda", "sim") << QString()
                                     << "path.TA_prevenda";
        QTest::newRow("inteiro com decimais") << withChange(plainExport_, path, "TA_formaoperacao", 1.5) << QString()
                                              << "path.TA_formaoperacao";
        QTest::newRow("mais largo que a coluna") << withChange(plainExport_, path, "pix_uf", "RSS") << QString()
                                                 << "path.pix_uf";
        QTest::newRow("segredo sem cifra") << withChange(plainExport_, path, "pw", "123") << QString() << "path.pw";
        QTest::newRow("senha errada") << sealedExport_ << QStringLiteral("outra senha") << "não confere";
        QTest::newRow("sem a senha") << sealedExport_ << QString() << "informe a senha";
        QByteArray changed = sealedExport_;
        // The search starts at "segredos" so that a "dados" entry standing before it is not hit.
        // The searched text is 10 characters long, so adding 12 lands on the third character of
        // the value, inside the sealed data. This relies on the file having one space after the
        // colon.
        const qsizetype at = changed.indexOf("\"dados\": \"", changed.indexOf("\"segredos\"")) + 12;
        // Writes A, or B where an A already stood, so the byte is certain to differ while the file
        // remains valid JSON; the refusal must then come from the sealed content, not from
        // parsing.
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        QTest::newRow("segredos alterados") << changed << passphrase << "não confere";
    }

    void badFileLeavesTheFolderAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, says);
        const QString bad = file(QStringLiteral("ruim.json"), bytes);
        CopyTerminal b;
        b.fill(fields_, 'b');
        // Differs from the exported term, so overwriting it would show in the snapshot.
        b.setTerm(termo, "Termo B\r\n");
        const auto before = b.snapshot();
        try {
            // Either the constructor or apply may refuse the file; both are in the try block.
            // Accepting every change gives a bad value the widest chance to be written.
            TerminalImport import(bad, typed);
            import.apply([](const zop::screens::transfer::Change&) { return true; });
            QFAIL("the file was taken");
        } catch (const Error& e) {
            QVERIFY2(e.text().contains(says), qPrintable(e.text()));
        }
        // Reached once the error has been caught: file names and bytes must all match, so a
        // leftover temporary file fails as well as a changed one.
        QCOMPARE(b.snapshot(), before);
    }

    // A newer version's fields are listed and left; the rest is imported.
    void newerVersionsFieldsAreListedAndIgnored()
    {
        QByteArray bytes = withChange(plainExport_, QStringLiteral("path"), "Campo_Futuro", 3);
        bytes = withChange(bytes, QStringLiteral("confnf"), "OutroAjuste", true);
        QJsonObject root = QJsonDocument::fromJson(bytes).object();
        // Raises the format number as well as adding the two unknown fields, so the test covers a
        // file that declares itself newer.
        root.insert(QStringLiteral("versao_formato"), 2);
        const QString newer = file(QStringLiteral("nova.json"), QJsonDocument(root).toJson());
        CopyTerminal b;
        b.fill(fields_, 'b');
        TerminalImport import(newer, QString());
        // The order counts in this comparison: the entry of path comes before that of confnf.
        QCOMPARE(import.unknownFields(), (QStringList{"path.Campo_Futuro", "confnf.OutroAjuste"}));
        import.apply([](const zop::screens::transfer::Change& c) { return !c.field.identity; });
        const Field& prevenda = fieldOf(fields_, Source::Terminal, "TA_prevenda");
        QCOMPARE(b.stored(prevenda), textOf(prevenda, sample(prevenda, 'a')));
    }

    // Only what differs is listed, by screen and caption, secrets masked;
    // unticked screens and identity fields not ticked in stay as they are.
    void comparisonOnTheDialog()
    {
        CopyTerminal b;
        // Filled with "a", the same samples as the export, so the differences are just the four
        // values changed below and the data folder, which belongs to each terminal.
        b.fill(fields_, 'a');
        b.setTerm(termo, termoA);
        const Field& prevenda = fieldOf(fields_, Source::Terminal, "TA_prevenda");
        const Field& id = fieldOf(fields_, Source::Terminal, "idpdv1");
        const Field& pw = fieldOf(fields_, Source::Terminal, "pw");
        const Field& timeout = fieldOf(fields_, Source::Transmission, "TimeOut");
        const Field& dados = fieldOf(fields_, Source::Terminal, "dados");
        setPathValue(b.dm(), prevenda.name, false);
        setPathValue(b.dm(), id.name, QStringLiteral("CAIXA 9"));
        setPathValue(b.dm(), pw.name, QStringLiteral("outra"));
        db::MemoryRecord conf = b.transmission().record();
        conf.setValue(timeout.name, 30000);
        b.transmission().write(conf);
        // Keeps the record in memory equal to what was just written to disk, as fill does.
        b.transmission().record() = conf;

        screens::transfer::Tfrmcopiaterminal dialog;
        dialog.show();
        dialog.findChild<QLineEdit*>("edtarquivo")->setText(files_.filePath(QStringLiteral("a-senha.json")));
        QTest::keyClicks(dialog.findChild<QLineEdit*>("edtsenha"), passphrase);
        dialog.findChild<QPushButton*>("btcomparar")->click();
        QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));

        auto* tree = dialog.findChild<QTreeWidget*>("trvcomparacao");
        QStringList shown;
        QTreeWidgetItem* idRow = nullptr;
        QTreeWidgetItem* pwScreen = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* screen = tree->topLevelItem(i);
            for (int j = 0; j < screen->childCount(); ++j) {
                QTreeWidgetItem* row = screen->child(j);
                // The bracketed number is the row's own tick: 0 unticked, 2 ticked, -1 when it has
                // no box. The flag has to be tested because checkState also answers "unchecked"
                // for a row without one.
                shown << QStringLiteral("%1 / %2: %3 -> %4 [%5]")
                             .arg(screen->text(0), row->text(0), row->text(1), row->text(2))
                             .arg(row->flags() & Qt::ItemIsUserCheckable ? int(row->checkState(0)) : -1);
                // Identity rows carry a note after the caption, hence the prefix match; the
                // password row has the bare caption.
                if (row->text(0).startsWith(id.caption))
                    idRow = row;
                if (row->text(0) == pw.caption)
                    pwScreen = screen;
            }
            QCOMPARE(screen->checkState(0), Qt::Checked);
        }
        // Both lists are sorted, so the order of screens and rows in the tree is not part of the
        // test.
        shown.sort();
        QStringList expected{
            QStringLiteral("%1 / %2: Não -> Sim [-1]").arg(prevenda.screen, prevenda.caption),
            QStringLiteral("%1 / %2 (identifica este terminal): CAIXA 9 -> %3 [0]")
                .arg(id.screen, id.caption, sample(id, 'a').toString()),
            QStringLiteral("%1 / %2: ••• -> ••• [-1]").arg(pw.screen, pw.caption),
            QStringLiteral("%1 / %2 (identifica este terminal): %3 -> %4 [0]")
                .arg(dados.screen, dados.caption, b.dataFolder(), dataFolderOfA_),
            QStringLiteral("%1 / %2: 30000 -> %3 [-1]").arg(timeout.screen, timeout.caption).arg(sample(timeout, 'a').toLongLong()),
        };
        expected.sort();
        QCOMPARE(shown.join(u'\n'), expected.join(u'\n'));

        QVERIFY(idRow && pwScreen);
        // Ticks one identity row in and one whole screen out. Of the five rows, "dados" stays
        // unticked and "pw" goes with its screen, which leaves the pre-sale flag, the identifier
        // and the timeout: the 3 fields the final message must count.
        idRow->setCheckState(0, Qt::Checked);
        pwScreen->setCheckState(0, Qt::Unchecked);
        dialog.findChild<QPushButton*>("btaplicar")->click();
        QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The stored text of a boolean is "True"; the "Sim" expected above is only how the dialog
        // shows it.
        QCOMPARE(b.stored(prevenda), QStringLiteral("True"));
        QCOMPARE(b.stored(id), sample(id, 'a').toString());
        QCOMPARE(b.stored(pw), QStringLiteral("outra"));
        QCOMPARE(b.stored(timeout), textOf(timeout, sample(timeout, 'a')));
        QVERIFY(ui_.alertMessages().last().contains(QStringLiteral("3 campos gravados")));
    }

    // What another terminal stored after the comparison is asked about;
    // keeping it writes nothing.
    void anotherTerminalsChangeIsAskedAbout()
    {
        CopyTerminal b;
        b.fill(fields_, 'b');
        const auto before = b.snapshot();
        // Must be built before the other connection writes, since the values current at this
        // moment are what apply compares against.
        TerminalImport import(files_.filePath(QStringLiteral("a.json")), QString());
        {
            // A named connection stands in for the other terminal, leaving the one used by "b"
            // alone. The block ends the lives of the database handle and the query before
            // removeDatabase, which Qt requires to be called with no handle still in use.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
            other.setDatabaseName(b.folder() + QStringLiteral("/") + Tdm::localDatabaseFile());
            QVERIFY(other.open());
            QSqlQuery q(other);
            // 7 is neither b's sample, 11, nor the incoming 10, so it can only be the other
            // terminal's value.
            QVERIFY(q.exec(QStringLiteral("update path set TA_formaoperacao = 7")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
        const auto changed = b.snapshot();
        // Queued before apply because the question is answered while apply runs; false declines
        // overwriting, and apply must then throw Cancelled.
        ui_.alertAnswers.enqueue(false);
        QVERIFY_THROWS_EXCEPTION(Cancelled, import.apply([](const zop::screens::transfer::Change&) { return true; }));
        QVERIFY(ui_.alertMessages().last().contains(QStringLiteral("path.TA_formaoperacao")));
        QCOMPARE(b.snapshot(), changed);
        // Shows that the direct update did reach the file; otherwise the comparison before it
        // would prove nothing about keeping the other terminal's value.
        QVERIFY(changed != before);
    }

    // Runs after every test row, failed ones included. Without it an old error would fail the next
    // isEmpty check, last() could find an earlier test's alert, and an unused answer would reply
    // to a later question.
    void cleanup()
    {
        ui_.alerts.clear();
        ui_.errors.clear();
        ui_.alertAnswers.clear();
    }
};

#include "support/testmain.h"
QTEST_MAIN(TstTerminalCopy)
#include "tst_terminalcopy.moc"
