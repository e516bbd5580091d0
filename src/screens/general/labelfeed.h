#pragma once

#include "common/labelpreview/labelmodel.h"

#include <QList>
#include <QString>
#include <functional>

namespace zop::db {
class RecordSet;
class RecordView;
}

// What the label preview draws, read from the stored records: the layout
// from `etiquetas`, its elements from `etiq1`, the names of database fields
// from the catalogue `etiq2`. Numbers are read as the screens read them
// ("0" in front of the text, so an empty field is 0 and a text is 0).
namespace zop::screens::labels {

// The text of a field of one record, by name.
using FieldText = std::function<QString(const QString& field)>;

labelpreview::LabelLayout previewLayout(const FieldText& etiquetas);
labelpreview::LabelLayout previewLayout(const db::RecordView& etiquetas);
labelpreview::LabelElement previewElement(const FieldText& etiq1, const QString& catalogueName);
// Every visible record of `etiq1` in order, each with its field's name from
// the catalogue (the lookup field `dado_nome_campo`).
QList<labelpreview::LabelElement> previewElements(const db::RecordSet& etiq1);

// `etiq2`.`dado` of a catalogue entry; empty when there is none.
QString catalogueName(const db::RecordSet& etiq2, qint64 codigo);

} // namespace zop::screens::labels
