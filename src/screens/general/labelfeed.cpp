/*
 * Turns stored label records into the plain structures the preview draws. Fields are reached
 * through a function from name to text, so the same conversion serves a single record view and a
 * row of a record set. Bad numbers become 0 instead of stopping the preview.
 */
#include "labelfeed.h"

#include "common/texts.h"
#include "data/recordset.h"

#include <limits>

namespace zop::screens::labels {

namespace {

using labelpreview::LabelElement;
using labelpreview::LabelLayout;

// "0" + text as a whole number; a stored -1 (a list with no choice) stays -1.
int number(const QString& text)
{
    // An empty text becomes "0", and "12" becomes "012", still 12. A negative skips the prefix,
    // since "0-1" would not parse. "abc" and 3000000000, which is beyond int, both give 0.
    bool ok = false;
    const QString t = text.trimmed();
    const qint64 n = t.startsWith(QLatin1Char('-')) ? t.toLongLong(&ok) : (QStringLiteral("0") + t).toLongLong(&ok);
    return ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : 0;
}

// The function keeps a reference to the records and a copy of the position, so it must not outlive
// the record set.
FieldText rowOf(const db::RecordSet& records, int position)
{
    return [&records, position](const QString& field) { return records.textAt(position, field); };
}

} // namespace

LabelLayout previewLayout(const FieldText& etiquetas)
{
    auto n = [&](const char* field) { return number(etiquetas(QLatin1String(field))); };
    return LabelLayout{.ETQ_Unidade = n("ETQ_Unidade"),
                       .ETQ_DPI = n("ETQ_DPI"),
                       .ETQ_Largura = n("ETQ_Largura"),
                       .ETQ_Altura = n("ETQ_Altura")};
}

LabelLayout previewLayout(const db::RecordView& etiquetas)
{
    return previewLayout([&etiquetas](const QString& field) { return etiquetas.fieldText(field); });
}

// The catalogue name is passed in because the caller decides where it comes from; for stored rows
// it is the lookup field.
LabelElement previewElement(const FieldText& etiq1, const QString& catalogueName)
{
    auto n = [&](const char* field) { return number(etiq1(QLatin1String(field))); };
    return LabelElement{
        .operacao = n("operacao"),
        .Orientacao = n("Orientacao"),
        .Horizontal = n("Horizontal"),
        .Vertical = n("Vertical"),
        .fonte = etiq1(QStringLiteral("fonte")),
        .SubFonte = n("SubFonte"),
        .MultiplicadorH = n("MultiplicadorH"),
        .MultiplicadorV = n("MultiplicadorV"),
        .ImprimirReverso = everdadeiro(etiq1(QStringLiteral("ImprimirReverso"))),
        .TipoBarras = n("TipoBarras"),
        .LarguraBarraLarga = n("LarguraBarraLarga"),
        .LarguraBarraFina = n("LarguraBarraFina"),
        .AlturaCodBarras = n("AlturaCodBarras"),
        .ExibeCodigo = n("ExibeCodigo"),
        .EspessuraVertical = n("EspessuraVertical"),
        .EspessuraHorizontal = n("EspessuraHorizontal"),
        .Altura = n("Altura"),
        .Largura = n("Largura"),
        .LarguraModulo = n("LarguraModulo"),
        .ErrorLevel = n("ErrorLevel"),
        .Tipo = n("Tipo"),
        .texto = labelpreview::elementText(n("dado_fonte"), etiq1(QStringLiteral("dado_literal")), catalogueName),
    };
}

QList<LabelElement> previewElements(const db::RecordSet& etiq1)
{
    QList<LabelElement> elements;
    for (int i = 0; i < etiq1.recordCount(); ++i) {
        const FieldText row = rowOf(etiq1, i);
        elements << previewElement(row, row(QStringLiteral("dado_nome_campo")));
    }
    return elements;
}

// Codes are compared as numbers, so a stored "007" matches 7, and the first match wins.
QString catalogueName(const db::RecordSet& etiq2, qint64 codigo)
{
    for (int i = 0; i < etiq2.recordCount(); ++i)
        if (number(etiq2.textAt(i, QStringLiteral("codigo"))) == codigo)
            return etiq2.textAt(i, QStringLiteral("dado"));
    return {};
}

} // namespace zop::screens::labels
