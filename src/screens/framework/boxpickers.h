#pragma once

#include <QString>
#include <optional>

namespace zop::screens {

// Pickers that a binding row can name for its box (Options::picker).
std::optional<QString> pickFolder(const QString& current);

} // namespace zop::screens
