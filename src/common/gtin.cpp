#include "gtin.h"

bool validagtin(const QString& code)
{
    QString digits = code;
    digits.remove(u'.').remove(u'/').remove(u'-');
    const auto n = digits.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return false;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    // GS1: from the right, not counting the check digit, weights 3, 1, 3, ...
    int sum = 0;
    for (qsizetype i = n - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += (digits[i].unicode() - u'0') * weight;
    const int check = (10 - sum % 10) % 10;
    return digits[n - 1].unicode() - u'0' == check;
}
