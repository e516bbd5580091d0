#pragma once

// What the tests of the NF-e and NFC-e settings screens share: the shop's
// records written with plain SQL, the three places a save writes read
// back, a database that refuses or goes away under an open screen, the
// printers of this computer and the walk of a focus chain.

#include "support/roundtrip.h"
#include "support/shop.h"

#include "common/printers.h"
#include "data/schema.h"
#include "screens/framework/binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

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

inline void click(QWidget& form, const char* button)
{
    QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton);
}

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
// connection is cut; in a data folder another program holds the file locked.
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
            } else {
                const auto s = pgServer(shop.terminal.pgDatabase());
                db = QSqlDatabase::addDatabase("QPSQL", name_);
                db.setHostName(s.host);
                db.setPort(s.port);
                db.setUserName(s.user);
                db.setPassword(s.password);
                db.setDatabaseName(s.database);
            }
            if (!db.open())
                throw Error(db.lastError().text());
            QSqlQuery q(db);
            const bool done = shop.engine() == Engine::Sqlite
                ? q.exec("begin exclusive")
                : q.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                         "where datname = current_database() and pid <> pg_backend_pid()");
            if (!done)
                throw Error(q.lastError().text());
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
    }

private:
    QString name_;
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

} // namespace zop::test::nfe
