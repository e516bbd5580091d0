#include "binding.h"

#include "common/errors.h"
#include "common/numbers.h"
#include "common/texts.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "data/tabledataset.h"
#include "data/values.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace zop::screens {

namespace {

// Radio groups are either a QButtonGroup or a group box of radio buttons.
QList<QAbstractButton*> radioButtons(QObject* o)
{
    if (auto* g = qobject_cast<QButtonGroup*>(o))
        return g->buttons();
    QList<QAbstractButton*> list;
    for (auto* r : o->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        list << r;
    return list;
}

int positionOf(QObject* o)
{
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentIndex();
    const auto buttons = radioButtons(o);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

void setPosition(QObject* o, qint64 index)
{
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        c->setCurrentIndex(index >= 0 && index < c->count() ? int(index) : -1);
        return;
    }
    const auto buttons = radioButtons(o);
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == index);
        buttons[i]->setAutoExclusive(true);
    }
}

QString textOf(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(o))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(o))
        return QString::number(s->value());
    throw Error(QStringLiteral("O controle %1 não tem texto").arg(o->objectName()));
}

void setTextOf(QObject* o, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        showText(*e, text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(o))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(o))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(o))
        c->setCurrentText(text);
    else if (auto* s = qobject_cast<QSpinBox*>(o))
        s->setValue(int(wholeNumber(text)));
    else
        throw Error(QStringLiteral("O controle %1 não tem texto").arg(o->objectName()));
}

QAbstractButton* checkBox(QObject* o)
{
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b)
        throw Error(QStringLiteral("O controle %1 não é uma caixa de seleção").arg(o->objectName()));
    return b;
}

QComboBox* list(QObject* o)
{
    auto* c = qobject_cast<QComboBox*>(o);
    if (!c)
        throw Error(QStringLiteral("O controle %1 não é uma lista").arg(o->objectName()));
    return c;
}

// A stored position: "0" + text, except that a stored "no choice" (a
// negative number, which "0" + text cannot read) gives no choice again.
qint64 storedPosition(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
    }
    return wholeNumber(t);
}

const char* typedLimitProperty = "zopTypedLimit";

} // namespace

int chosenEntry(const QComboBox& list)
{
    const QString shown = list.currentText();
    const int selected = list.currentIndex();
    if (selected >= 0 && list.itemText(selected) == shown)
        return selected;
    for (int i = list.count() - 1; i >= 0; --i)
        if (list.itemText(i).toUpper() == shown.toUpper())
            return i;
    return -1;
}

void chooseEntry(QComboBox& list, const QString& text)
{
    int found = -1;
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).toUpper() == text.toUpper())
            found = i;
    list.setCurrentIndex(found);
    if (found < 0 && list.isEditable())
        list.setEditText(QString());
}

QString linesText(const QString& plainText)
{
    if (plainText.isEmpty())
        return {};
    QString t = plainText;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    QString out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        out += line + QLatin1String("\r\n");
    return out;
}

QString plainFromLines(const QString& lines)
{
    QString t = lines;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

void showText(QLineEdit& edit, const QString& text)
{
    QVariant limit = edit.property(typedLimitProperty);
    if (!limit.isValid()) {
        limit = edit.maxLength();
        edit.setProperty(typedLimitProperty, limit);
    }
    edit.setMaxLength(std::max(limit.toInt(), int(text.size())));
    edit.setText(text);
}

qint64 wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = (QStringLiteral("0") + text.trimmed()).toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return n;
}

Binder::Binder(QWidget& form, const db::TableDef& table, Bindings bindings)
    : form_(form), table_(table), bindings_(std::move(bindings))
{
}

QObject* Binder::control(const Binding& b) const
{
    const QLatin1String name(b.control);
    if (auto* w = form_.findChild<QWidget*>(name))
        return w;
    if (auto* group = form_.findChild<QButtonGroup*>(name))
        return group;
    throw Error(QStringLiteral("Controle não encontrado: %1").arg(name));
}

QStringList Binder::problems() const
{
    QStringList list;
    for (const Binding& b : bindings_) {
        const QLatin1String name(b.control);
        if (!form_.findChild<QWidget*>(name) && !form_.findChild<QButtonGroup*>(name))
            list << QStringLiteral("control %1").arg(name);
        const db::FieldDef* f = table_.field(QString::fromLatin1(b.field));
        if (!f || !f->stored())
            list << QStringLiteral("field %1.%2").arg(QLatin1String(table_.name), QLatin1String(b.field));
    }
    return list;
}

void Binder::load(const db::RecordSet& record) const
{
    for (const Binding& b : bindings_) {
        QObject* c = control(b);
        const QString field = QLatin1String(b.field);
        switch (b.rule) {
        case Rule::Text:
            setTextOf(c, record.fieldText(field));
            break;
        case Rule::BoolByText:
            checkBox(c)->setChecked(everdadeiro(record.fieldText(field)));
            break;
        case Rule::BoolByValue:
            checkBox(c)->setChecked(record.asBoolean(field));
            break;
        case Rule::Position:
            setPosition(c, storedPosition(record.fieldText(field)));
            break;
        case Rule::PositionPlus1:
            setPosition(c, storedPosition(record.fieldText(field)) - 1);
            break;
        case Rule::PositionMinus1:
            setPosition(c, storedPosition(record.fieldText(field)) + 1);
            break;
        case Rule::ListEntry:
            chooseEntry(*list(c), record.fieldText(field));
            break;
        case Rule::WholeNumber:
            setTextOf(c, QString::number(wholeNumber(record.fieldText(field))));
            break;
        case Rule::Money:
            setTextOf(c, formatavalor(record.asFloat(field)));
            break;
        }
    }
}

std::vector<PendingValue> Binder::collect() const
{
    std::vector<PendingValue> out;
    for (const Binding& b : bindings_) {
        QObject* c = control(b);
        const db::FieldDef* f = table_.field(QString::fromLatin1(b.field));
        if (!f)
            throw Error(QStringLiteral("Campo não encontrado: %1").arg(QLatin1String(b.field)));
        QVariant v;
        try {
            switch (b.rule) {
            case Rule::Text:
                v = db::valueFromText(textOf(c), *f);
                break;
            case Rule::BoolByText:
            case Rule::BoolByValue:
                v = checkBox(c)->isChecked();
                break;
            case Rule::Position:
                v = positionOf(c);
                break;
            case Rule::PositionPlus1:
                v = positionOf(c) + 1;
                break;
            case Rule::PositionMinus1:
                v = positionOf(c) - 1;
                break;
            case Rule::ListEntry: {
                const QComboBox* l = list(c);
                const int chosen = chosenEntry(*l);
                v = db::valueFromText(chosen >= 0 ? l->itemText(chosen) : l->currentText(), *f);
                break;
            }
            case Rule::WholeNumber:
                v = db::valueFromText(QString::number(wholeNumber(textOf(c))), *f);
                break;
            case Rule::Money:
                v = valortexto(textOf(c));
                break;
            }
        } catch (const Error& e) {
            throw Error(QStringLiteral("%1: %2").arg(QLatin1String(f->name), e.text()));
        }
        out.push_back({QLatin1String(f->name), v});
    }
    return out;
}

void Binder::apply(db::TableDataset& table, const std::vector<PendingValue>& values)
{
    for (const PendingValue& p : values)
        table.setValue(p.field, p.value);
}

void Binder::write(db::TableDataset& table, const std::vector<PendingValue>& values)
{
    table.edit();
    try {
        apply(table, values);
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
}

void Binder::save(db::TableDataset& table) const
{
    write(table, collect());
}

} // namespace zop::screens
