#include "changelist.h"

#include "data/database.h"

#include <algorithm>

namespace zop::history {

QStringList headers()
{
    return {QStringLiteral("Quando"), QStringLiteral("Computador"), QStringLiteral("Terminal"),
            QStringLiteral("Operador"), QStringLiteral("Tela"), QStringLiteral("Campo"),
            QStringLiteral("Coluna"), QStringLiteral("Anterior"), QStringLiteral("Novo")};
}

QStringList rowTexts(const Change& c, TimeForm form)
{
    const QDateTime local = c.when.toLocalTime();
    const QString when = form == TimeForm::Screen ? local.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                  : local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
    return {when, c.host, c.terminal, c.operatorCode, c.screen, c.caption,
            c.table + QLatin1Char('.') + c.column, c.before, c.after};
}

bool matches(const Change& c, const Filter& f)
{
    if (!f.screen.isEmpty() && c.screen != f.screen)
        return false;
    if (!f.caption.isEmpty() && c.caption != f.caption)
        return false;
    if (!f.operatorCode.isEmpty() && c.operatorCode != f.operatorCode)
        return false;
    const QDate day = c.when.toLocalTime().date();
    if ((f.from.isValid() && day < f.from) || (f.to.isValid() && day > f.to))
        return false;
    if (f.text.isEmpty())
        return true;
    const QStringList texts = rowTexts(c, TimeForm::Screen);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const QString& t) { return t.contains(f.text, Qt::CaseInsensitive); });
}

std::vector<Change> allChanges(db::Database& terminal, db::Database* shop, const QDateTime& since)
{
    std::vector<Change> all = read(terminal, since);
    if (shop && shop != &terminal && shop->isOpen()) {
        std::vector<Change> more = read(*shop, since);
        all.insert(all.end(), more.begin(), more.end());
    }
    // Newest first; one save's changes keep the order they were made in.
    std::stable_sort(all.begin(), all.end(), [](const Change& a, const Change& b) { return a.when > b.when; });
    return all;
}

namespace {

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << csvField(f);
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

} // namespace

QString csv(const std::vector<Change>& changes)
{
    QString out = csvLine(headers());
    for (const Change& c : changes)
        out += csvLine(rowTexts(c, TimeForm::Iso));
    return out;
}

} // namespace zop::history
