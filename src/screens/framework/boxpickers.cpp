#include "boxpickers.h"

#include "common/pickers.h"

namespace zop::screens {

std::optional<QString> pickFolder(const QString& current)
{
    return buscapasta(current);
}

} // namespace zop::screens
