#pragma once

#include <QString>

// Number texts in the Brazilian format ("," decimals, "." thousands).
// Fixed-width texts are 14 characters with blanks on the left.

// Money: two decimals, ABNT NBR 5891 rounding.
QString formatavalor(double x);
// Five decimals, ABNT NBR 5891 rounding.
QString formata5casas(double x);
// Weight: three decimals, halves away from zero.
QString formatapeso(double x);
// Typed money text to a number; keeps ",", "-" and digits. Throws zop::Error
// naming the text when what is left is not a number.
double valortexto(const QString& text);
// formatavalor(valortexto(text)).
QString ajustavalor(const QString& text);
// SQL literal with a point and five decimals, e.g. 1234.50000.
QString valorsql(double x);

namespace zop {
// ABNT NBR 5891 rounding to the given number of decimals, decided on the
// decimal value (9 decimals) rather than on binary noise.
double arredondaAbnt(double x, int decimals);
}
