#pragma once

#include <QString>
#include <QVariant>

namespace zop::db {

// Display texts of coded fields; a null or unknown code gives "".
QString descOperacao(const QVariant& code);  // etiq1.operacao
QString descFonte(const QVariant& code);     // etiq1.dado_fonte
QString nomeEvento(const QVariant& code);    // formas.evento
// confignf percentages: money format, a null value shown as 0.
QString moneyText(const QVariant& value);

} // namespace zop::db
