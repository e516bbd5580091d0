/*
 * Holds the fiscal screens' boxes as data: each row ties a box name to a field name, a rule for
 * converting the value, and options such as key handling, range or length. The first three tables
 * cover transmission, and the other four cover the issuer. The lists at the end name issuer boxes
 * again for idle colour, retyping and focus. Boxes are linked by text only, so a renamed box has
 * to be changed in each table and list that names it.
 */
#include "fiscalbindings.h"

#include "common/pickers.h"

#include <limits>

namespace zop::screens::fiscal {

using R = Rule;

namespace {
// A box read as "0" followed by its text: a minus sign makes no number.
constexpr Range wholeBox{0, std::numeric_limits<qint32>::max()};

// The issuer's boxes. The certificate's serial number and file only
// navigate: they keep the idle colour.
constexpr BoxKeys navigating{.navigate = true};
// Swallows and filters nothing, unlike the two sets below; the tax amount uses it.
constexpr BoxKeys highlighted{.highlight = true, .navigate = true};
constexpr BoxKeys enterOrQuoteSwallowed{.highlight = true, .navigate = true, .swallow = enterEscQuote};
constexpr BoxKeys issuerDigits{.highlight = true, .navigate = true, .filter = CharFilter::Digits};

// Given to the picker of edtcertificado_arquivo, with btbuscacertpfx as its button; the one filter
// entry shows both .pfx and .p12 files.
std::optional<QString> pickCertificateFile(const QString& current)
{
    return buscaarquivo(current, QStringLiteral("Certificado digital (PFX)|*.pfx;*.p12"));
}
} // namespace

// All four libraries are marked mustChoose; the protocol list below is not, so a stored value
// unknown to it can remain.
const Bindings transmissionLibraries{
    {"cbSSLCryptLib", "SSLCryptLib", R::Position, {.mustChoose = true}},
    {"cbSSLHttpLib", "SSLHttpLib", R::Position, {.mustChoose = true}},
    {"cbSSLXmlSignLib", "SSLXmlSignLib", R::Position, {.mustChoose = true}},
    {"cbSSLLib", "SSLLib", R::Position, {.mustChoose = true}},
};

// A protocol the list does not hold is kept as stored, as in every list.
const Bindings transmissionTls{
    {"cbtls", "NFCE_NFE_TLS_Protocolo", R::Position},
};

// The numbers share wholeBox, 0 to 2147483647, so 0 is accepted and 2147483648 lies outside.
const Bindings transmissionTimings{
    {"edtaguardaconsultaret", "AguardarConsultaRet", R::WholeNumber, {.range = wholeBox}},
    {"cbajustaaguardaconsultaret", "AjustaAguardaConsultaRet", R::BoolByText},
    {"edtintervalotentativas", "IntervaloTentativas", R::WholeNumber, {.range = wholeBox}},
    {"edttentativas", "Tentativas", R::WholeNumber, {.range = wholeBox}},
    {"edttimeout", "TimeOut", R::WholeNumber, {.range = wholeBox}},
    {"edtqtde", "retentativas", R::WholeNumber, {.range = wholeBox}},
};

const Bindings issuerRegime{
    {"cbcrt", "crt", R::Position, {.mustChoose = true}},
};

// The password row sets no keys, so it has neither the highlight nor the navigation of the file
// row above it.
const Bindings certificateAccess{
    {"rgtipocert", "tipo_certificado", R::Position},
    {"edtcertificado_arquivo", "Pasta_arquivo_PFX", R::Text,
     {.keys = navigating, .picker = {"btbuscacertpfx", pickCertificateFile}}},
    {"edtsenha", "Senha_Certificado_PFX", R::Text, {.secret = true, .maxLength = 20}},
};

// The name cbtls also stands in transmissionTls, with another field and another rule, so these two
// tables must not be bound to the same form. The mail port is Text with a digit filter: letters
// are kept out, but no range is checked here.
const Bindings issuerSettings{
    {"edtserie_certificado_nfe", "serie", R::Text, {.keys = navigating}},
    {"edtemail", "email_nf", R::Text, {.maxLength = 100, .keys = enterOrQuoteSwallowed}},
    {"edtSmtpHost", "smtp_host", R::Text, {.keys = enterOrQuoteSwallowed}},
    {"edtSmtpPort", "smtp_porta", R::Text, {.keys = issuerDigits}},
    {"edtSmtpUser", "smtp_user", R::Text, {.keys = enterOrQuoteSwallowed}},
    {"edtSmtpPass", "smtp_senha", R::Text, {.secret = true, .keys = enterOrQuoteSwallowed}},
    {"edtcc", "smtp_cc", R::Text, {.keys = enterOrQuoteSwallowed}},
    {"cbEmailSSL", "smtp_ssl", R::BoolByText},
    {"cbtls", "smtp_tls", R::BoolByText},
    {"cbenviar", "smtp_enviar", R::BoolByText},
    {"edthostncm", "IBPT_HOST_Atualizar_NCM", R::Text, {.maxLength = 100, .keys = enterOrQuoteSwallowed}},
    {"cbresp_tecnico", "NFCE_Informar_Responsavel_Tecnico", R::BoolByText},
    {"edtloginpayer", "PAYER_login", R::Text, {.keys = enterOrQuoteSwallowed}},
    {"edtsenhapayer", "PAYER_Senha", R::Text, {.secret = true, .keys = enterOrQuoteSwallowed}},
    {"cbambiente", "operacao", R::Position, {.mustChoose = true}},
    // Its plain text until the box is first left, then money.
    {"edttrib_nacionais", "tributos_nacionais", R::Number, {.maxLength = 8, .keys = highlighted}},
};

// The only switch in these tables that uses BoolByValue; the others use BoolByText, so copying a
// row from above would change how the field is stored.
const Bindings taxReform{
    {"cb_reformatrib2026", "aliqfixasreformatrib2026", R::BoolByValue},
};

// The same three boxes whose rows lack the highlight; a change to one of those rows has to be
// matched here.
const QStringList issuerIdle{
    "edtserie_certificado_nfe", "edtcertificado_arquivo", "edtsenha",
};

// All three are rows of issuerSettings.
const QStringList issuerRetypeTaxes{"edtemail", "edttrib_nacionais", "edthostncm"};

// Holds every box of the four issuer tables, plus the buttons btsalvacli, btvolta and btconfig,
// which have no binding. The order is independent of the tables: edtsenhapayer comes before
// edtloginpayer here, but after it in issuerSettings.
const QStringList issuerFocusOrder{
    "edtSmtpHost", "edtSmtpPort", "edtemail", "edtSmtpUser", "edtSmtpPass", "edtcc",
    "cbEmailSSL", "cbtls", "cbenviar", "edthostncm", "btsalvacli", "btvolta",
    "cbcrt", "cbambiente", "edttrib_nacionais", "btconfig", "rgtipocert",
    "edtserie_certificado_nfe", "edtcertificado_arquivo", "edtsenha",
    "cbresp_tecnico", "edtsenhapayer", "edtloginpayer", "cb_reformatrib2026",
};

} // namespace zop::screens::fiscal
