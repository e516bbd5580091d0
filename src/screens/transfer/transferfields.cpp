#include "transferfields.h"

#include "data/schema.h"
#include "data/transmissionsettings.h"
#include "screens/framework/screen.h"
#include "screens/framework/store.h"
#include "screens/registry.h"
#include "screens/terminal/terminalbindings.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

namespace zop::screens::transfer {

namespace {

// Left out of an import unless ticked: what a shop's terminals do not share.
const QStringList identityColumns{
    // the terminal's number and names on receipts and at the TEF service
    "idpdv1", "idpdv2", "idpdv3", "idpdv4", "paygo_codTerminal",
    // serial ports
    "Balanca_Checkout_porta", "PINPAD_Porta", "paygo_portaPinPad",
    // printers and their models
    "NFCE_Nome_impressora_padrao", "NFe_Nome_Impressora", "TA_Nome_Impressora_80mm", "OS_Nome_Impressora_80mm",
    "TA_Impressora_modelo", "OS_Impressora_modelo", "NFCE_Modelo_de_Impressora_ESC_POS",
    // folders of this computer
    "dados", "TEF_Pasta_Integrar",
};

QString withoutAccelerator(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

bool holds(QLayoutItem& item, const QWidget& control)
{
    if (item.widget() == &control)
        return true;
    if (const QLayout* inner = item.layout())
        for (int i = 0; i < inner->count(); ++i)
            if (holds(*inner->itemAt(i), control))
                return true;
    return false;
}

// The label in front of the control (beside it in a grid or form row, or
// just above it in a column), for a form whose labels name no buddy.
const QLabel* labelBefore(const QLayout& layout, const QWidget& control)
{
    auto* widget = const_cast<QWidget*>(&control);
    if (auto* grid = qobject_cast<const QGridLayout*>(&layout)) {
        if (const int at = grid->indexOf(widget); at >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            const QLayoutItem* before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            return before ? qobject_cast<const QLabel*>(before->widget()) : nullptr;
        }
    }
    if (auto* form = qobject_cast<const QFormLayout*>(&layout))
        if (const QWidget* label = form->labelForField(widget))
            return qobject_cast<const QLabel*>(label);
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (!holds(*item, control))
            continue;
        if (const QLayout* inner = item->layout())
            if (const QLabel* found = labelBefore(*inner, control))
                return found;
        return i > 0 ? qobject_cast<const QLabel*>(layout.itemAt(i - 1)->widget()) : nullptr;
    }
    return nullptr;
}

// Boxes without labels in a titled group (the lines of a text): the
// group's title and the line's number.
QString groupLine(const QWidget& control)
{
    const auto* group = qobject_cast<const QGroupBox*>(control.parentWidget());
    if (!group || group->title().isEmpty())
        return {};
    const auto boxes = group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int line = 0;
    for (const QWidget* w : boxes)
        if (w->metaObject() == control.metaObject()) {
            ++line;
            if (w == &control)
                return QStringLiteral("%1, linha %2").arg(withoutAccelerator(group->title())).arg(line);
        }
    return {};
}

// A check box or radio group carries its own caption; a box, its label's.
QString captionOf(const QWidget& control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(&control); button && !button->text().isEmpty())
        return withoutAccelerator(button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(&control); group && !group->title().isEmpty())
        return withoutAccelerator(group->title());
    const QString named = boxName(control);
    if (named != control.objectName())
        return named;
    const QWidget* parent = control.parentWidget();
    const QLabel* before = parent && parent->layout() ? labelBefore(*parent->layout(), control) : nullptr;
    if (before && !before->text().isEmpty())
        return withoutAccelerator(before->text());
    const QString line = groupLine(control);
    return line.isEmpty() ? named : line;
}

std::optional<Source> sourceOf(const db::TableDef& table)
{
    if (&table == &transmissionLayout())
        return Source::Transmission;
    if (QLatin1String(table.name) == QLatin1String("path"))
        return Source::Terminal;
    return std::nullopt; // the shop's tables are shared, not this terminal's
}

} // namespace

QString sourceKey(Source source)
{
    switch (source) {
    case Source::Terminal:
        return QStringLiteral("path");
    case Source::Transmission:
        return QStringLiteral("confnf");
    case Source::TermText:
        return QStringLiteral("termos");
    }
    return {};
}

bool identifiesTerminal(Source source, const QString& name)
{
    return source == Source::Terminal && identityColumns.contains(name, Qt::CaseInsensitive);
}

std::vector<Field> terminalFields()
{
    std::vector<Field> fields;
    QSet<QString> seen;
    for (const ScreenEntry& entry : allScreens()) {
        const std::unique_ptr<Screen> screen = entry.create(nullptr);
        const QString title = screen->windowTitle();
        for (const Binder* binder : screen->binders()) {
            binder->build(); // a page made when first shown is made now, to read its captions
            const std::optional<Source> source = sourceOf(binder->table());
            if (!source)
                continue;
            for (const Binding& b : binder->bindings()) {
                const db::FieldDef* def = binder->table().field(QString::fromLatin1(b.field));
                if (!def || !def->stored())
                    continue;
                const QString name = QLatin1String(def->name);
                if (seen.contains(sourceKey(*source) + QLatin1Char('.') + name.toLower()))
                    continue;
                seen.insert(sourceKey(*source) + QLatin1Char('.') + name.toLower());
                const auto* control = screen->findChild<QWidget*>(QLatin1String(b.control));
                fields.push_back({title, control ? captionOf(*control) : QLatin1String(b.control), *source, name, def,
                                  b.with.secret, identifiesTerminal(*source, name)});
            }
        }
        // The term texts are files, not fields: listed where their boxes are.
        for (const terminal::TermText& text : terminal::termTexts) {
            const auto* box = screen->findChild<QWidget*>(QLatin1String(text.control));
            const QString name = QLatin1String(text.fileName);
            if (!box || seen.contains(sourceKey(Source::TermText) + QLatin1Char('.') + name))
                continue;
            seen.insert(sourceKey(Source::TermText) + QLatin1Char('.') + name);
            fields.push_back({title, boxName(*box), Source::TermText, name, nullptr, false, false});
        }
    }
    return fields;
}

} // namespace zop::screens::transfer
