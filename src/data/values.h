#pragma once

#include "schema.h"

#include <QString>
#include <QVariant>

namespace zop::db {

// The text of a value: booleans "True"/"False", numbers with "," as the
// decimal separator, dates dd/MM/yyyy, and "" for null.
QString valueText(const QVariant& value, FieldType type);

// A text turned into a value of the field's type ("" is null). Strings are
// cut to the field's width and fixed ones padded with blanks. Throws
// zop::Error naming the text and the field when it is not such a value.
QVariant valueFromText(const QString& text, const FieldDef& field);

// A value as the engine returned it, made into the field's type.
QVariant normalized(const QVariant& value, FieldType type);

// A string value cut to the field's width and, when fixed, padded.
QString fitted(const QString& text, const FieldDef& field);

} // namespace zop::db
