#pragma once

#include <QString>

// The form of the codes the NF-e and NFC-e settings hold, as hint texts:
// "" when the code is fine, otherwise what is wrong. They never stop a
// save; the settings keep the codes as typed.
namespace zop::screens::fiscal {

// The taxpayer's security code (CSC): at most 36 letters, digits and hyphens.
QString cscProblem(const QString& csc);
// Its identifier: 1 to 6 digits, needed once there is a CSC.
QString cscIdProblem(const QString& id, const QString& csc);
// An NCM code: 8 digits, or empty (no default).
QString ncmProblem(const QString& ncm);

} // namespace zop::screens::fiscal
