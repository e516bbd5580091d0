#include "roundtrip.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zop::test {

namespace {

QString otherText(const QString& current, const screens::Binding& b, int n)
{
    using screens::Rule;
    switch (b.rule) {
    case Rule::WholeNumber: {
        bool ok = false;
        const qint64 now = (QStringLiteral("0") + current.trimmed()).toLongLong(&ok);
        qint64 next = ok ? now + 1 : 1;
        if (b.with.floor && next < b.with.floor->below)
            next = b.with.floor->below + 1;
        return QString::number(next);
    }
    case Rule::Number:
    case Rule::Money:
    case Rule::Decimal:
        return current.trimmed() == QStringLiteral("12,5") ? QStringLiteral("13,5") : QStringLiteral("12,5");
    default:
        break;
    }
    const QString mine = QStringLiteral("Z%1").arg(n);
    return current == mine ? mine + QLatin1Char('X') : mine;
}

} // namespace

QVariantMap snapshot(db::Database& database, const QStringList& tables)
{
    QVariantMap values;
    for (const QString& table : tables) {
        QSqlQuery q = database.run(QStringLiteral("select * from %1").arg(table));
        QList<QVariantMap> rows;
        while (q.next()) {
            QVariantMap row;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                row.insert(r.fieldName(i).toLower(), q.value(i));
            rows << row;
        }
        for (int i = 0; i < rows.size(); ++i)
            for (auto it = rows[i].begin(); it != rows[i].end(); ++it) {
                QString key = table.toLower() + QLatin1Char('.') + it.key();
                if (rows.size() > 1)
                    key += QStringLiteral("#%1").arg(i);
                values.insert(key, it.value());
            }
        values.insert(table.toLower() + QStringLiteral(".#rows"), rows.size());
    }
    return values;
}

void fillEveryBoundControl(const screens::Screen& screen, const QStringList& skip)
{
    int n = 0;
    for (const screens::Binder* binder : screen.binders())
        for (const screens::Binding& b : binder->bindings()) {
            const QLatin1String name(b.control);
            if (!b.saves() || skip.contains(name))
                continue;
            ++n;
            QObject* c = screen.findChild<QWidget*>(name);
            if (!c)
                c = screen.findChild<QButtonGroup*>(name);
            if (auto* edit = qobject_cast<QLineEdit*>(c)) {
                QString t = otherText(edit->text(), b, n);
                edit->setText(b.with.upperCase ? t.toUpper() : t);
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
                memo->setPlainText(otherText(memo->toPlainText(), b, n));
            } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
                spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1);
            } else if (auto* list = qobject_cast<QComboBox*>(c)) {
                if (list->count() > 0)
                    list->setCurrentIndex((list->currentIndex() + 1) % list->count());
            } else if (auto* check = qobject_cast<QAbstractButton*>(c); check && check->isCheckable()) {
                check->setChecked(!check->isChecked());
            } else if (c) {
                const auto buttons = screens::radioButtons(c);
                int at = -1;
                for (int i = 0; i < buttons.size(); ++i)
                    if (buttons[i]->isChecked())
                        at = i;
                if (!buttons.isEmpty())
                    buttons[(at + 1) % buttons.size()]->setChecked(true);
            }
        }
}

QStringList changedColumns(const QVariantMap& before, const QVariantMap& after)
{
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key();
    changed.sort();
    return changed;
}

} // namespace zop::test
