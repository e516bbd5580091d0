#pragma once

// What the tests of the NF-e and NFC-e settings screens share: the shop's
// records written with plain SQL, the three places a save writes read
// back, a database that refuses or goes away under an open screen, the
// printers of this computer, the walk of a focus chain, and the tests
// both screens pass alike (SharedScreenTests).

#include "support/roundtrip.h"
#include "support/shop.h"

#include "common/printers.h"
#include "data/schema.h"
#include "screens/framework/binding.h"
#include "screens/framework/screen.h"
#include "screens/registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <functional>
#include <memory>

namespace zop::test::nfe {

// The printers of this computer as the tests see them; no printing system is asked.
inline const QStringList installedPrinterNames{"PDF", "Laser Balcão"};

struct TestPrinters {
    TestPrinters()
    {
        setPrinterSource({[] { return installedPrinterNames; }, [] { return QStringLiteral("PDF"); }});
    }
    ~TestPrinters() { setPrinterSource({}); }
};

// Pasted as an operator pastes: through the clipboard, past the key filters.
inline void paste(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->selectAll();
    edit->paste();
}

// Every column of `path`, `sistema` and `confignf`.
inline QVariantMap stored(Shop& shop)
{
    QVariantMap all = snapshot(shop.dm().dbdados, {"path"});
    all.insert(snapshot(shop.dm().dbdadosbd, {"sistema", "confignf"}));
    return all;
}

// One record of a system table with the given columns.
inline void insertRecord(Shop& shop, const QString& table, const QVariantMap& values)
{
    QStringList marks(values.size(), QStringLiteral("?"));
    shop.systemSql(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(table, values.keys().join(','), marks.join(',')),
                   values.values());
}

// A column of the one record of a system table.
inline QVariant systemValue(Shop& shop, const QString& table, const QString& column)
{
    QSqlQuery q = shop.dm().dbdadosbd.run(QStringLiteral("select %1 from %2").arg(column, table));
    return q.next() ? q.value(0) : QVariant();
}

// Every update of confignf refused by the database itself.
inline void refuseConfignfUpdates(Shop& shop)
{
    if (shop.engine() == Engine::Sqlite) {
        shop.systemSql("create trigger recusa before update on confignf "
                       "begin select raise(abort, 'confignf recusado'); end");
        return;
    }
    shop.systemSql("create function recusa() returns trigger language plpgsql as "
                   "'begin raise exception ''confignf recusado''; end'");
    shop.systemSql("create trigger recusa before update on confignf for each row execute function recusa()");
}

// The system database out of reach while a screen is open: on a server the
// connection is cut and the database takes no new one (a save connects
// again to a server that answers); in a data folder another program holds
// the file locked.
class SystemDatabaseDown {
public:
    explicit SystemDatabaseDown(Shop& shop)
        : name_(QStringLiteral("nfe_down_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        {
            QSqlDatabase db;
            if (shop.engine() == Engine::Sqlite) {
                db = QSqlDatabase::addDatabase("QSQLITE", name_);
                db.setDatabaseName(QDir(shop.terminal.dataFolder()).filePath(Tdm::systemDatabaseFile()));
                if (!db.open())
                    throw Error(db.lastError().text());
            } else {
                db = pgConnection(name_, shop.terminal.pgDatabase());
            }
            QSqlQuery q(db);
            const bool done = shop.engine() == Engine::Sqlite
                ? q.exec("begin exclusive")
                : q.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                         "where datname = current_database() and pid <> pg_backend_pid()");
            if (!done)
                throw Error(q.lastError().text());
        }
        if (shop.engine() == Engine::Postgres) {
            database_ = shop.terminal.pgDatabase();
            pgSuperuser(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(database_));
        }
    }
    ~SystemDatabaseDown()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen() && db.driverName() == "QSQLITE")
                QSqlQuery(db).exec("rollback");
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        if (!database_.isEmpty())
            pgSuperuser(QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(database_));
    }

private:
    QString name_;
    QString database_;
};

// The controls that take the focus, in the order Tab visits them from
// `first`; a radio button counts as its group.
inline QStringList focusChain(QWidget& form, QWidget* first)
{
    QStringList names;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&form) && w->isEnabled() && !w->focusProxy()) {
            const QString name = qobject_cast<QRadioButton*>(w) ? w->parentWidget()->objectName() : w->objectName();
            if (names.isEmpty() || names.last() != name)
                names << name;
        }
        w = w->nextInFocusChain();
    } while (w && w != first);
    return names;
}

// Texts that would change what a spliced statement does.
inline const QStringList hostileTexts{
    "O'Brien",
    "aspas \"duplas\"",
    "x'; drop table confignf; --",
    "1;2;3",
    "' or '1'='1",
    "\\'; select 1; --",
};

// A box whose text a save writes as it stands, and where: table.column.
struct QuotedBox {
    const char* control;
    const char* table;
    const char* column;
    bool capitals; // upper-case box
};

// The width of a text column, as the schema declares it.
inline int columnWidth(const QuotedBox& box)
{
    return db::tableDef(QString::fromLatin1(box.table)).field(QString::fromLatin1(box.column))->width;
}


inline QRadioButton* radio(QWidget& form, const char* group, int index)
{
    return child<QRadioButton>(form, qPrintable(QString("%1_%2").arg(group).arg(index)));
}

// The position checked in a radio group; -1 when none.
inline int checkedRadio(QWidget& form, const char* group)
{
    const auto buttons = child<QGroupBox>(form, group)->findChildren<QRadioButton*>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

inline QStringList items(QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// The texts of the labels that name a control.
inline QStringList labelsOf(QWidget& form, const char* control)
{
    QStringList found;
    for (auto* l : form.findChildren<QLabel*>())
        if (l->buddy() == form.findChild<QWidget*>(control))
            found << l->text();
    return found;
}

using Captions = QList<QPair<const char*, const char*>>;
using TextLists = QList<QPair<const char*, QStringList>>;

// The controls of a form as documented: their captions, items and typing limits.
struct DocumentedControls {
    const char* windowTitle;
    const char* heading;
    Captions labels;       // control, caption of the label that names it
    Captions checkBoxes;   // check box, caption
    Captions frames;       // group box, title
    Captions buttons;      // button, caption
    TextLists radioGroups; // group, title then items
    TextLists lists;       // combo box (kept to its items), items
    QList<QPair<const char*, int>> typingLimits;
};

inline void compareControls(QWidget& form, const DocumentedControls& d)
{
    QCOMPARE(form.windowTitle(), QString(d.windowTitle));
    QCOMPARE(child<QLabel>(form, "lbtitulo")->text(), QString(d.heading));
    for (const auto& [control, text] : d.labels)
        QCOMPARE(labelsOf(form, control), QStringList{text});
    for (const auto& [control, text] : d.checkBoxes)
        QCOMPARE(child<QCheckBox>(form, control)->text(), QString(text));
    for (const auto& [control, text] : d.frames)
        QCOMPARE(child<QGroupBox>(form, control)->title(), QString(text));
    for (const auto& [control, text] : d.buttons)
        QCOMPARE(child<QPushButton>(form, control)->text(), QString(text));
    for (const auto& [group, texts] : d.radioGroups) {
        QStringList shown{child<QGroupBox>(form, group)->title()};
        for (auto* r : child<QGroupBox>(form, group)->findChildren<QRadioButton*>())
            shown << r->text();
        QCOMPARE(shown, texts);
    }
    for (const auto& [list, texts] : d.lists) {
        QCOMPARE(items(child<QComboBox>(form, list)), texts);
        QVERIFY2(!child<QComboBox>(form, list)->isEditable(), list);
    }
    for (const auto& [control, limit] : d.typingLimits)
        QVERIFY2(screens::typingLimit(*child<QLineEdit>(form, control)) == limit, control);
}

// A change an operator makes, and where a save puts it.
struct Change {
    const char* box;
    QString text;
    const char* table;
    const char* column;
    QVariant stored;
};

inline QVariant storedValue(Shop& shop, const Change& c)
{
    return QString(c.table) == "path" ? shop.pathValue(c.column) : systemValue(shop, c.table, c.column);
}

struct BadValue {
    const char* name;
    const char* box;
    const char* text;
    const char* label; // UTF-8
};

// What the tests shared by both screens need to know of a screen; each
// test keeps its own copy of the documented facts.
struct ScreenFacts {
    const char* name; // in the registry
    const char* menuButton;
    const char* menuCaption;
    std::function<std::unique_ptr<screens::Screen>()> create;
    QStringList pathColumns;     // in the order the screen binds them
    QString counterColumn;       // of sistema
    QStringList confignfColumns; // in the order of the statement
    QList<QuotedBox> quotedBoxes;
    void (*fillShop)(Shop&);
    QList<Change> changes;   // one to each of the three places
    QList<BadValue> badValues;
    QStringList escapeBoxes; // boxes where Esc leaves
};

// A filled shop, what it holds, and the screen open with the operator's changes.
struct ChangedScreen {
    ChangedScreen(Engine engine, const ScreenFacts& facts) : shop(engine)
    {
        facts.fillShop(shop);
        before = stored(shop);
        form = facts.create();
        form->show();
        for (const Change& c : facts.changes)
            edit(*form, c.box)->setText(c.text);
    }
    // Nothing written since the screen opened.
    QStringList changedSinceOpened() { return changedColumns(before, stored(shop)); }

    Shop shop;
    QVariantMap before;
    std::unique_ptr<screens::Screen> form;
};

// The tests both screens pass alike. A screen's test class derives from it
// with the facts of its screen and adds its own.
class SharedScreenTests : public QObject {
    Q_OBJECT
public:
    explicit SharedScreenTests(const ScreenFacts& facts) : facts_(facts) {}

private:
    std::unique_ptr<screens::Screen> shown()
    {
        auto form = facts_.create();
        form->show();
        return form;
    }

    const ScreenFacts& facts_;
    TestPrinters printers_;

private slots:
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " left open"));
    }

    void openedByItsMenuButton()
    {
        Shop shop(Engine::Sqlite);
        const auto& entry = screens::screenEntry(facts_.name);
        QVERIFY(entry.menu);
        QCOMPARE(QString(entry.menu->control), QString(facts_.menuButton));
        QCOMPARE(QString::fromUtf8(entry.menu->caption), QString(facts_.menuCaption));
        QVERIFY(entry.menu->guarded);
        QString shown;
        shop.ui.modalHandlers.enqueue([&](QDialog& screen) {
            shown = screen.metaObject()->className();
            click(screen, "btvolta");
        });
        QVERIFY(!screens::openScreen(facts_.name, nullptr));
        QCOMPARE(shown, QString("zop::screens::") + facts_.name);
    }

    // Every control bound for saving gets another value: exactly the
    // documented columns change.
    void everyBoundColumnRoundTrips_data()
    {
        addEngineRows();
    }

    void everyBoundColumnRoundTrips()
    {
        QFETCH(Engine, engine);
        Shop shop(engine);
        facts_.fillShop(shop);
        QStringList expected{"sistema." + facts_.counterColumn.toLower()};
        for (const QString& c : facts_.confignfColumns)
            expected << "confignf." + c.toLower();
        for (const QString& c : facts_.pathColumns)
            expected << "path." + c.toLower();
        expected.sort();

        const auto form = shown();
        const QVariantMap before = stored(shop);
        fillEveryBoundControl(*form);
        click(*form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(changedColumns(before, stored(shop)), expected);
    }

    // The statements set their columns in the documented order.
    void statementColumnsInDocumentedOrder()
    {
        Shop shop(Engine::Sqlite);
        const auto form = facts_.create();
        const auto binders = form->binders();
        QCOMPARE(binders.size(), std::size_t(3));
        auto names = [](const screens::Binder* b) {
            QStringList list;
            for (const auto& v : b->collect())
                list << v.field;
            return list;
        };
        QCOMPARE(QString(binders[0]->table().name), QString("path"));
        QCOMPARE(names(binders[0]), facts_.pathColumns);
        QCOMPARE(QString(binders[1]->table().name), QString("sistema"));
        QCOMPARE(names(binders[1]), QStringList{facts_.counterColumn});
        QCOMPARE(QString(binders[2]->table().name), QString("confignf"));
        QCOMPARE(names(binders[2]), facts_.confignfColumns);
    }

    // Pasted texts reach the records as they stand (in capitals where the
    // box keeps capitals), whatever quotes and SQL they hold; a text longer
    // than its column is cut to the column.
    void hostileTextsStoredAsTheyStand_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("longerThanColumn");
        for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
            for (const QString& t : hostileTexts)
                QTest::newRow(qPrintable(engineName(e) + ": " + t)) << e << t << false;
            QTest::newRow(qPrintable(engineName(e) + ": longer than its column"))
                << e << QString("ab'c;\"d").repeated(40) << true;
        }
    }

    void hostileTextsStoredAsTheyStand()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, text);
        QFETCH(bool, longerThanColumn);
        Shop shop(engine);
        facts_.fillShop(shop);
        const QVariant counter = systemValue(shop, "sistema", facts_.counterColumn);
        const auto form = shown();
        QHash<QString, QString> expected;
        for (const QuotedBox& box : facts_.quotedBoxes) {
            auto* e = edit(*form, box.control);
            QString t = text;
            if (longerThanColumn) {
                e->setText(t);
                t = t.left(columnWidth(box));
            } else {
                t = t.left(screens::typingLimit(*e));
                paste(e, t);
            }
            expected.insert(box.control, box.capitals ? t.toUpper() : t);
        }
        click(*form, "btsalvacli");
        QVERIFY2(shop.ui.errors.isEmpty(), qPrintable(shop.ui.errors.join("; ")));
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const QVariantMap path = shop.path();
        const QVariantMap confignf = shop.confignf();
        QCOMPARE(confignf.value("#rows").toInt(), 1);
        for (const QuotedBox& box : facts_.quotedBoxes) {
            const QString got = (QString(box.table) == "path" ? path : confignf).value(QString(box.column).toLower()).toString();
            QVERIFY2(got == expected.value(box.control), qPrintable(QString("%1: %2").arg(box.control, got)));
        }
        QCOMPARE(systemValue(shop, "sistema", facts_.counterColumn), counter);
    }

    // A value that cannot be stored stops the save before anything is
    // written, names its box, and leaves the screen open with what was typed.
    void badValueWritesNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const BadValue& c : facts_.badValues)
                QTest::newRow(qPrintable(engineName(e) + ": " + c.name))
                    << e << QString(c.box) << QString(c.text) << QString::fromUtf8(c.label);
    }

    void badValueWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, label);
        ChangedScreen t(engine, facts_);
        // Set as a paste would, past the key filters.
        edit(*t.form, qPrintable(box))->setText(text);
        click(*t.form, "btsalvacli");

        QCOMPARE(t.shop.ui.errors.size(), 1);
        QVERIFY2(t.shop.ui.errors[0].startsWith(label + ": "), qPrintable(t.shop.ui.errors[0]));
        QVERIFY(t.form->isVisible());
        QCOMPARE(edit(*t.form, qPrintable(box))->text(), text);
        QCOMPARE(t.changedSinceOpened(), QStringList());
        click(*t.form, "btvolta");
    }

    // The counter and the defaults change together: a refusal of confignf
    // takes the counter back, and this terminal's record is not written.
    // Once the database takes it, the same screen saves what it shows.
    void refusedStatementLeavesTheShopAsItWas_data()
    {
        addEngineRows();
    }

    void refusedStatementLeavesTheShopAsItWas()
    {
        QFETCH(Engine, engine);
        ChangedScreen t(engine, facts_);
        refuseConfignfUpdates(t.shop);
        click(*t.form, "btsalvacli");

        QCOMPARE(t.shop.ui.errors.size(), 1);
        QVERIFY2(t.shop.ui.errors[0].contains("confignf recusado"), qPrintable(t.shop.ui.errors[0]));
        QVERIFY(t.form->isVisible());
        QCOMPARE(t.changedSinceOpened(), QStringList());

        t.shop.systemSql(engine == Engine::Sqlite ? "drop trigger recusa" : "drop trigger recusa on confignf");
        click(*t.form, "btsalvacli");
        QCOMPARE(t.shop.ui.errors.size(), 1);
        QCOMPARE(t.form->result(), int(QDialog::Accepted));
        for (const Change& c : facts_.changes)
            QCOMPARE(storedValue(t.shop, c).toString(), c.stored.toString());
    }

    // The system database out of reach between load and save: a clear
    // error, nothing half-written, the screen still open.
    void systemDatabaseDownBetweenLoadAndSave_data()
    {
        addEngineRows();
    }

    void systemDatabaseDownBetweenLoadAndSave()
    {
        QFETCH(Engine, engine);
        ChangedScreen t(engine, facts_);
        {
            SystemDatabaseDown down(t.shop);
            click(*t.form, "btsalvacli");
        }
        QCOMPARE(t.shop.ui.errors.size(), 1);
        QVERIFY(!t.shop.ui.errors[0].trimmed().isEmpty());
        QVERIFY(t.form->isVisible());
        for (const Change& c : facts_.changes)
            QCOMPARE(edit(*t.form, c.box)->text(), c.text);
        // The next opening connects again, as the menu does.
        QVERIFY(t.shop.dm().conectabd());
        QCOMPARE(t.changedSinceOpened(), QStringList());
        click(*t.form, "btvolta");
    }

    // Leaving, by the button or by Esc in a box, asks first and, the changes
    // dropped, writes nothing.
    void leavingWritesNothing_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("how");
        for (Engine e : {Engine::Sqlite, Engine::Postgres})
            for (const QString& how : QStringList{"btvolta"} + facts_.escapeBoxes)
                QTest::newRow(qPrintable(engineName(e) + ": " + how)) << e << how;
    }

    void leavingWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, how);
        ChangedScreen t(engine, facts_);
        t.shop.ui.alertAnswers.clear();
        t.shop.ui.alertAnswers << true;
        if (how == "btvolta")
            click(*t.form, "btvolta");
        else
            QTest::keyClick(edit(*t.form, qPrintable(how)), Qt::Key_Escape);
        QCOMPARE(t.shop.ui.alerts.size(), 1);
        QVERIFY(t.shop.ui.alerts[0].message.startsWith(QStringLiteral("Descartar as alterações?")));
        QVERIFY(!t.form->isVisible());
        QCOMPARE(t.form->result(), int(QDialog::Rejected));
        QCOMPARE(t.changedSinceOpened(), QStringList());
    }
};

} // namespace zop::test::nfe
