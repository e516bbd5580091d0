#include "nfesettings.h"

#include "common/printers.h"
#include "nfecodes.h"

namespace zop::screens::fiscal {

QString printerHint(const QStringList& texts)
{
    return printerProblem(texts.value(0));
}

QString ncmHint(const QStringList& texts)
{
    return ncmProblem(texts.value(0));
}

QString cscHint(const QStringList& texts)
{
    const QString csc = texts.value(0);
    const QString problem = cscProblem(csc);
    return problem.isEmpty() ? cscIdProblem(texts.value(1), csc) : problem;
}

} // namespace zop::screens::fiscal
