#pragma once

#include <QString>
#include <QStringList>

// The PIX key types in the central bank's order. Their position in this
// list is what the provider pages store as the key type.
namespace zop::screens::pix {

enum class KeyType { Cpf, Cnpj, Phone, Email, Random };

const QStringList& keyTypeNames();

// What is wrong with a key typed for the key type at `type` (a list
// position), in words for the operator; empty when the key looks right,
// when it is empty or when no type is chosen. The check only informs: a
// key that fails it can still be saved.
QString keyProblem(int type, const QString& key);

// The pieces, for whoever needs them alone.
bool cpfDigitsMatch(const QString& digits);  // 11 digits
bool cnpjDigitsMatch(const QString& cnpj);   // 12 digits or capitals, then 2 digits

} // namespace zop::screens::pix
