#include "databasebindings.h"

#include "screens/framework/boxpickers.h"

namespace zop::screens::database {

namespace {
// Every edit: focus colour, navigation keys; Enter, Esc and " never reach the text.
constexpr BoxKeys edit{.highlight = true, .navigate = true, .swallow = enterEscDoubleQuote};
// The server port: digits only.
constexpr BoxKeys port{.highlight = true, .navigate = true, .swallow = enterEscDoubleQuote, .filter = CharFilter::Digits};
} // namespace

const Bindings location{
    {"edtdados", "dados", Rule::Text, {.keys = edit, .picker = {"btbuscabanco", pickFolder}}},
    {"cblocal", "local", Rule::BoolByText},
    {"edtipserver", "ipserver", Rule::Text, {.keys = edit}},
    {"edtipserver", "hostserver", Rule::Text, {.direction = Direction::SaveOnly}},
    {"edtbancoserver", "banco", Rule::Text, {.keys = edit}},
    {"edtusuarioserver", "user", Rule::Text, {.keys = edit}},
    {"edtpwserver", "pw", Rule::Text, {.secret = true, .keys = edit}},
    // PostgreSQL's own port when the terminal has none yet.
    {"edtportaserver", "portabanco", Rule::WholeNumber,
     {.whenEmpty = defaultServerPort, .range = Range{1, 65535}, .maxLength = 5, .keys = port}},
};

const QStringList focusOrder{
    QStringLiteral("edtdados"), QStringLiteral("cblocal"), QStringLiteral("edtipserver"),
    QStringLiteral("edtbancoserver"), QStringLiteral("edtusuarioserver"), QStringLiteral("edtpwserver"),
    QStringLiteral("edtportaserver"), QStringLiteral("bttestar"),
};

} // namespace zop::screens::database
