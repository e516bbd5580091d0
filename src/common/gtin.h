#pragma once

#include <QString>

// ".", "/" and "-" removed, 8, 12, 13 or 14 digits, last one the GS1 check digit.
bool validagtin(const QString& code);
