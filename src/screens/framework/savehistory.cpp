#include "savehistory.h"

#include "binding.h"
#include "controls.h"
#include "shownstate.h"
#include "store.h"

#include "common/errors.h"
#include "data/database.h"
#include "data/history/author.h"
#include "data/history/changelog.h"
#include "data/schema.h"
#include "data/values.h"

#include <QButtonGroup>
#include <QLineEdit>

#include <algorithm>

namespace zop::screens {

namespace {

// How the window names a bound control, and whether its value is a secret.
struct FieldSource {
    QString caption;
    bool secret = false;
};

QHash<QString, FieldSource> sourcesOf(const std::vector<const Binder*>& binders, const Store* store)
{
    QHash<QString, FieldSource> sources;
    for (const Binder* b : binders) {
        if (&b->store() != store)
            continue;
        for (const Binding& row : b->bindings()) {
            if (!row.saves())
                continue;
            QObject* control = b->form().findChild<QWidget*>(QLatin1String(row.control));
            if (!control)
                control = b->form().findChild<QButtonGroup*>(QLatin1String(row.control));
            const auto* edit = qobject_cast<const QLineEdit*>(control);
            const bool secret = row.with.secret || (edit && edit->echoMode() != QLineEdit::Normal);
            const QString field = QString::fromLatin1(row.field).toLower();
            FieldSource& s = sources[field];
            if (s.caption.isEmpty())
                s.caption = captionOf(control);
            s.secret = s.secret || secret;
        }
    }
    return sources;
}

QString screenOf(const std::vector<const Binder*>& binders, const Store* store)
{
    for (const Binder* b : binders)
        if (&b->store() == store)
            if (const QWidget* window = b->form().window()) {
                // The screen's name, not the mark of changes it shows while saving them.
                const QString title = titleWithoutUnsavedMark(*window);
                return title.isEmpty() ? window->objectName() : title;
            }
    return {};
}

QString shownText(const QString& text, const db::FieldDef* f)
{
    if (!f || !f->fixed)
        return text;
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// Where the history of a store's changes is kept; none without a terminal
// (no data module: nobody's settings file).
db::Database* historyOf(Store* store)
{
    db::Database* own = store->database();
    if (own && store->table().scope == db::Scope::System && history::hasTable(*own))
        return own;
    if (own && store->table().scope == db::Scope::Local)
        return own;
    db::Database* terminal = history::terminalDatabase();
    if (terminal && !terminal->isOpen())
        throw Error(QStringLiteral("O histórico de alterações não pode ser gravado: o banco de dados do terminal não está aberto. Nada foi gravado."));
    return terminal;
}

void addOnce(std::vector<db::Database*>& list, db::Database* d)
{
    if (d && std::find(list.begin(), list.end(), d) == list.end())
        list.push_back(d);
}

} // namespace

namespace {

// The changes a store's values make to what it holds now; none for a value
// equal to the stored one.
std::vector<history::Change> changesOf(const std::vector<const Binder*>& binders, Store* store,
                                       const std::vector<PendingValue>& values, const QDateTime& when)
{
    QStringList fields;
    for (const PendingValue& v : values)
        if (!fields.contains(v.field, Qt::CaseInsensitive))
            fields << v.field;
    const QHash<QString, QString> before = store->storedTexts(fields);
    const QHash<QString, FieldSource> sources = sourcesOf(binders, store);
    const QString screen = screenOf(binders, store);
    const history::Author author = history::currentAuthor();
    const db::TableDef& table = store->table();
    QHash<QString, QString> after; // the last value of a field bound twice counts
    for (const PendingValue& v : values) {
        const db::FieldDef* f = table.field(v.field);
        after.insert(v.field.toLower(), f ? db::valueText(db::normalized(v.value, f->type), f->type) : v.value.toString());
    }
    std::vector<history::Change> list;
    for (const QString& field : fields) {
        const QString key = field.toLower();
        const QString old = before.value(key);
        const QString next = after.value(key);
        if (old == next)
            continue;
        const db::FieldDef* f = table.field(field);
        const FieldSource source = sources.value(key);
        history::Change c;
        c.when = when;
        c.terminal = author.terminal;
        c.host = author.host;
        c.operatorCode = author.operatorCode;
        c.screen = screen;
        c.caption = source.caption.isEmpty() ? field : source.caption;
        c.table = QLatin1String(table.name);
        c.column = f ? QLatin1String(f->name) : field;
        c.before = source.secret ? QString() : shownText(old, f);
        c.after = source.secret ? history::secretChange : shownText(next, f);
        list.push_back(std::move(c));
    }
    return list;
}

} // namespace

bool writeWithHistory(const std::vector<const Binder*>& binders, const StoreWrites& writes,
                      db::Database* transaction, const std::function<void()>& action)
{
    std::vector<db::Database*> sinks;
    bool anyValue = false;
    for (const auto& [store, values] : writes) {
        sinks.push_back(values.empty() ? nullptr : historyOf(store));
        anyValue = anyValue || !values.empty();
    }
    if (!anyValue && !transaction) {
        for (const auto& [store, values] : writes)
            store->write(values);
        if (action)
            action();
        return true;
    }

    // The transactions the step needs; the terminal's own commits last, so
    // that a shop's refusal at its commit leaves no history behind.
    std::vector<db::Database*> databases;
    addOnce(databases, transaction);
    for (const auto& w : writes)
        addOnce(databases, w.first->database());
    for (db::Database* sink : sinks)
        addOnce(databases, sink);
    db::Database* terminal = history::terminalDatabase();
    std::stable_partition(databases.begin(), databases.end(), [terminal](db::Database* d) { return d != terminal; });

    std::vector<db::Database*> started;
    std::vector<Store*> written;
    try {
        for (db::Database* d : databases) {
            d->startTransaction();
            started.push_back(d);
        }
        // Held from here to the commit: a save committed since the check is
        // asked about, never written over.
        QStringList changed;
        for (const auto& [store, values] : writes) {
            QStringList fields;
            for (const PendingValue& v : values)
                fields << v.field;
            changed << store->changedSinceCheck(fields);
        }
        if (!changed.isEmpty()) {
            for (auto it = started.rbegin(); it != started.rend(); ++it)
                (*it)->rollback();
            return false;
        }
        // Each store's changes are judged by what it holds right before its
        // write, as this transaction sees it, and recorded right after.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (std::size_t i = 0; i < writes.size(); ++i) {
            Store* store = writes[i].first;
            const std::vector<PendingValue>& values = writes[i].second;
            const std::vector<history::Change> changes =
                values.empty() || !sinks[i] ? std::vector<history::Change>() : changesOf(binders, store, values, now);
            store->write(values);
            written.push_back(store);
            if (!changes.empty())
                history::append(*sinks[i], changes);
        }
        if (action)
            action();
        for (db::Database* d : databases)
            d->commitForced();
        return true;
    } catch (...) {
        for (auto it = started.rbegin(); it != started.rend(); ++it) {
            try {
                (*it)->rollback();
            } catch (...) {
                // the refusal that got us here is the one worth showing
            }
        }
        // What they wrote was undone: they read the stored values again. A
        // store whose own write was refused has already put its record back.
        if (!started.empty())
            for (Store* s : written)
                s->forget();
        throw;
    }
}

} // namespace zop::screens
