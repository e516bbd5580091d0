#pragma once

#include <QString>
#include <QVariant>

namespace zop::screens {

// A value converted from a control, ready to be written.
struct PendingValue {
    QString field;
    QVariant value;
};

} // namespace zop::screens
