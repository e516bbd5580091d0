#include "fiscalbindings.h"

#include <limits>

namespace zop::screens::fiscal {

using R = Rule;

namespace {
// A box read as "0" followed by its text: a minus sign makes no number.
constexpr Range wholeBox{0, std::numeric_limits<qint32>::max()};
} // namespace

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

const Bindings certificateAccess{
    {"rgtipocert", "tipo_certificado", R::Position},
    {"edtcertificado_arquivo", "Pasta_arquivo_PFX", R::Text},
    {"edtsenha", "Senha_Certificado_PFX", R::Text, {.secret = true, .maxLength = 20}},
};

const Bindings issuerSettings{
    {"edtserie_certificado_nfe", "serie", R::Text},
    {"edtemail", "email_nf", R::Text, {.maxLength = 100}},
    {"edtSmtpHost", "smtp_host", R::Text},
    {"edtSmtpPort", "smtp_porta", R::Text},
    {"edtSmtpUser", "smtp_user", R::Text},
    {"edtSmtpPass", "smtp_senha", R::Text, {.secret = true}},
    {"edtcc", "smtp_cc", R::Text},
    {"cbEmailSSL", "smtp_ssl", R::BoolByText},
    {"cbtls", "smtp_tls", R::BoolByText},
    {"cbenviar", "smtp_enviar", R::BoolByText},
    {"edthostncm", "IBPT_HOST_Atualizar_NCM", R::Text, {.maxLength = 100}},
    {"cbresp_tecnico", "NFCE_Informar_Responsavel_Tecnico", R::BoolByText},
    {"edtloginpayer", "PAYER_login", R::Text},
    {"edtsenhapayer", "PAYER_Senha", R::Text, {.secret = true}},
    {"cbambiente", "operacao", R::Position, {.mustChoose = true}},
    // Its plain text until the box is first left, then money.
    {"edttrib_nacionais", "tributos_nacionais", R::Number, {.maxLength = 8}},
};

const Bindings taxReform{
    {"cb_reformatrib2026", "aliqfixasreformatrib2026", R::BoolByValue},
};

const QStringList issuerHighlighted{
    "edtemail", "edttrib_nacionais", "edthostncm", "edtSmtpHost", "edtSmtpPort",
    "edtSmtpUser", "edtSmtpPass", "edtcc", "edtloginpayer", "edtsenhapayer",
};

const QStringList issuerIdle{
    "edtserie_certificado_nfe", "edtcertificado_arquivo", "edtsenha",
};

const QStringList issuerNavigating = issuerHighlighted + QStringList{"edtserie_certificado_nfe", "edtcertificado_arquivo"};

const QStringList issuerQuoteFiltered{
    "edtemail", "edtSmtpHost", "edtSmtpUser", "edtSmtpPass", "edtcc", "edthostncm", "edtloginpayer", "edtsenhapayer",
};

const QStringList issuerDigitsOnly{"edtSmtpPort"};

const QStringList issuerRetypeTaxes{"edtemail", "edttrib_nacionais", "edthostncm"};

const QStringList issuerFocusOrder{
    "edtSmtpHost", "edtSmtpPort", "edtemail", "edtSmtpUser", "edtSmtpPass", "edtcc",
    "cbEmailSSL", "cbtls", "cbenviar", "edthostncm", "btsalvacli", "btvolta",
    "cbcrt", "cbambiente", "edttrib_nacionais", "btconfig", "rgtipocert",
    "edtserie_certificado_nfe", "edtcertificado_arquivo", "edtsenha",
    "cbresp_tecnico", "edtsenhapayer", "edtloginpayer", "cb_reformatrib2026",
};

} // namespace zop::screens::fiscal
