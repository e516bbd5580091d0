#include "databasebindings.h"

namespace zop::screens::database {

const Bindings location{
    {"edtdados", "dados", Rule::Text},
    {"cblocal", "local", Rule::BoolByText},
    {"edtipserver", "ipserver", Rule::Text},
    {"edtipserver", "hostserver", Rule::Text, {.direction = Direction::SaveOnly}},
    {"edtbancoserver", "banco", Rule::Text},
    {"edtusuarioserver", "user", Rule::Text},
    {"edtpwserver", "pw", Rule::Text, {.secret = true}},
};

const QStringList keyedEdits{
    QStringLiteral("edtdados"), QStringLiteral("edtipserver"), QStringLiteral("edtbancoserver"),
    QStringLiteral("edtusuarioserver"), QStringLiteral("edtpwserver"),
};

const QStringList focusOrder{
    QStringLiteral("edtdados"), QStringLiteral("cblocal"), QStringLiteral("edtipserver"),
    QStringLiteral("edtbancoserver"), QStringLiteral("edtusuarioserver"), QStringLiteral("edtpwserver"),
};

} // namespace zop::screens::database
