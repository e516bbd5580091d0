#include "pixkeycheck.h"

#include <QRegularExpression>

namespace zop::screens::pix {

namespace {

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

bool allSame(const QString& text)
{
    return !text.isEmpty() && text.count(text.front()) == text.size();
}

// Check digit of modulus 11 over values weighted from the right.
int mod11(const QList<int>& values, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        sum += values[i] * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

// A CNPJ character's value: digits as themselves; the letters of the
// alphanumeric CNPJ by their code minus that of "0", as the Receita counts them.
int cnpjValue(QChar c)
{
    return c.unicode() - u'0';
}

QString cpfProblem(const QString& key)
{
    if (!allDigits(key))
        return QStringLiteral("CPF: digite só os 11 números, sem pontos nem traço");
    if (key.size() != 11)
        return QStringLiteral("CPF: são 11 números; há %1").arg(key.size());
    if (!cpfDigitsMatch(key))
        return QStringLiteral("CPF inválido: os dígitos verificadores não conferem");
    return {};
}

QString cnpjProblem(const QString& key)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]*$"));
    if (!shape.match(key).hasMatch())
        return QStringLiteral("CNPJ: digite só os 14 caracteres, sem pontos, barra nem traço");
    if (key.size() != 14)
        return QStringLiteral("CNPJ: são 14 caracteres; há %1").arg(key.size());
    if (!cnpjDigitsMatch(key))
        return QStringLiteral("CNPJ inválido: os dígitos verificadores não conferem");
    return {};
}

QString phoneProblem(const QString& key)
{
    if (!key.startsWith(QLatin1String("+55")))
        return QStringLiteral("Telefone: comece com +55, depois o DDD e o número");
    const QString rest = key.mid(3);
    if (!allDigits(rest))
        return QStringLiteral("Telefone: depois de +55 vêm só números, sem espaços nem traços");
    if (rest.size() != 10 && rest.size() != 11)
        return QStringLiteral("Telefone: depois de +55 vêm o DDD e o número, 10 ou 11 números; há %1").arg(rest.size());
    if (rest.front() == u'0')
        return QStringLiteral("Telefone: o DDD não começa com 0");
    return {};
}

// The central bank's directory takes e-mail keys of at most 77 characters.
QString emailProblem(const QString& key)
{
    if (key.size() > 77)
        return QStringLiteral("E-mail: no máximo 77 caracteres; há %1").arg(key.size());
    const qsizetype at = key.indexOf(u'@');
    if (at <= 0 || at != key.lastIndexOf(u'@') || at == key.size() - 1)
        return QStringLiteral("E-mail: é preciso um nome, um só @ e o domínio");
    static const QRegularExpression local(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+$"));
    if (!local.match(key.left(at)).hasMatch())
        return QStringLiteral("E-mail: o nome antes do @ tem caracteres não aceitos");
    static const QRegularExpression domain(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (!domain.match(key.mid(at + 1)).hasMatch())
        return QStringLiteral("E-mail: o domínio depois do @ não é válido");
    return {};
}

QString randomProblem(const QString& key)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    if (!uuid.match(key).hasMatch())
        return QStringLiteral("Chave aleatória: 32 caracteres de 0 a 9 e a a f, em grupos de 8-4-4-4-12 separados por traço");
    return {};
}

} // namespace

const QStringList& keyTypeNames()
{
    static const QStringList names{
        QStringLiteral("CPF"),
        QStringLiteral("CNPJ"),
        QStringLiteral("Telefone"),
        QStringLiteral("E-mail"),
        QStringLiteral("Chave aleatória"),
    };
    return names;
}

bool cpfDigitsMatch(const QString& digits)
{
    if (digits.size() != 11 || !allDigits(digits) || allSame(digits))
        return false;
    QList<int> v;
    for (QChar c : digits)
        v << c.digitValue();
    const int first = mod11(v.mid(0, 9), 11);
    const int second = mod11(v.mid(0, 9) << first, 11);
    return v[9] == first && v[10] == second;
}

bool cnpjDigitsMatch(const QString& cnpj)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (!shape.match(cnpj).hasMatch() || allSame(cnpj))
        return false;
    QList<int> v;
    for (QChar c : cnpj.left(12))
        v << cnpjValue(c);
    const int first = mod11(v, 9);
    const int second = mod11(QList<int>(v) << first, 9);
    return cnpj[12].digitValue() == first && cnpj[13].digitValue() == second;
}

QString keyProblem(int type, const QString& key)
{
    if (key.isEmpty())
        return {};
    switch (type) {
    case int(KeyType::Cpf):
        return cpfProblem(key);
    case int(KeyType::Cnpj):
        return cnpjProblem(key);
    case int(KeyType::Phone):
        return phoneProblem(key);
    case int(KeyType::Email):
        return emailProblem(key);
    case int(KeyType::Random):
        return randomProblem(key);
    default:
        return {};
    }
}

} // namespace zop::screens::pix
