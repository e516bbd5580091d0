#include "pixbindings.h"

#include "pixkeycheck.h"

namespace zop::screens::pix {

namespace {

using R = Rule;

// Stored time values not above 0 count as an hour; a typed 0 is refused
// rather than stored as an hour.
constexpr Floor anHour{1, 3600, true};
constexpr Range numberBox{0, 999999};

FieldDecl text(const char* label, const char* control, const char* column)
{
    return {label, {control, column, R::Text}};
}

// Shown as "*"; never named with its value in a message.
FieldDecl secret(const char* label, const char* control, const char* column)
{
    return {label, {control, column, R::Text, {.secret = true}}};
}

FieldDecl key(const char* control, const char* column)
{
    return text(keyLabel, control, column);
}

FieldDecl file(const char* label, const char* control, const char* column, const char* button,
               Direction direction = Direction::Both)
{
    return {label, {control, column, R::Text, {.direction = direction}}, Widget::Line, button};
}

// The shared key type: loaded by some pages ("" shows no choice), written by all.
FieldDecl keyType(const char* control)
{
    return {"Tipo Chave", {control, keyTypeField, R::Position, {.whenEmpty = "-1"}}, Widget::Combo, nullptr,
            keyTypeNames()};
}

FieldDecl keyTypeNotLoaded(const char* control)
{
    return {"Tipo Chave", {control, keyTypeField, R::Position, {.direction = Direction::SaveOnly}}, Widget::Combo,
            nullptr, keyTypeNames()};
}

} // namespace

const Bindings generalPage{
    {"cbxPSPAtual", "pix_psp_atual", R::PositionMinus1},
    {"seTimeout", "pix_TimeOut", R::WholeNumber, {.floor = anHour, .range = numberBox}},
    {"edtRecebedorNome", "pix_nomerecebedor", R::Text},
    {"edtRecebedorCEP", "pix_cep", R::Text},
    {"edtRecebedorCidade", "pix_cidade", R::Text},
    {"edtrecebedorUF", "pix_uf", R::Text, {.whenEmpty = "RS", .upperCase = true}},
    {"seCobrancaExpiracao", "pix_timeout_cobranca", R::WholeNumber, {.floor = anHour, .range = numberBox}},
    {"cbAutenticacaoManual", "pix_autenticacaomanual", R::BoolByValue},
    {"edtProxyHost", "pix_proxy_host", R::Text},
    {"seProxyPorta", "pix_proxy_porta", R::WholeNumber, {.range = numberBox}},
    {"edtProxyUser", "pix_proxy_usuario", R::Text},
    {"edtProxySenha", "pix_proxy_senha", R::Text, {.secret = true}},
    {"cbxqrcode", "pix_QRCode", R::Position},
    {"cbtela2", "tela2_pix", R::BoolByValue},
};

const std::vector<ProviderPage> providerPages{
    {"tabshipay", {"tabshipay", "Shipay", {
        text("Client ID", "edtShipayClientID", "Pix_PSPShipay_ClienteID"),
        secret("Secret Key", "edtShipaySecretKey", "pix_PSPShipay_SecretKey"),
        secret("Access Key", "edtShipayAccessKey", "pix_PSPShipay_AccessKey"),
    }}},
    {"tabbb", {"tabbb", "Banco Do Brasil", {
        key("edtBBChavePIX", "Pix_PSPBB_Chave"),
        keyType("cbxBBTipoChave"),
        text("Client ID", "edtBBClientID", "pix_PSPBB_ClienteID"),
        secret("Client Secret", "edtBBClientSecret", "pix_PSPBB_ClientSecret"),
        text("Developer Application Key", "edtBBDevAppKey", "pix_PSPBB_DevKey"),
        file("Arquivo PFX", "edBBArqPFX", "pix_PSPBB_arq_PFX", "btbuscaarqpfxBB"),
        secret("Senha Certificado", "edBBSenhaPFX", "pix_PSPBB_Senha"),
    }}},
    // Whichever inner page is visible, the save writes the same four columns;
    // the certificate file is shown, not written.
    {"tabitau", {"tsItauChave", "Chave e Client ID", {
        key("edtItauChavePIX", "Pix_PSPItau_chave"),
        text("Client ID", "edtItauClientID", "pix_PSPItau_ClientId"),
        secret("Client Secret", "edtItauClientSecret", "pix_PSPItau_ClientSecret"),
        keyTypeNotLoaded("cbxItauTipoChave"),
        file("Arquivo Certificado", "edtItauArqCertificado", "pix_PSPItau_arqCert", "sbItauAcharArqCertificado",
             Direction::LoadOnly),
    }}},
    {"tabsantander", {"tsSantanderCredenciais", "Credenciais", {
        key("edtSantanderChavePIX", "Pix_PSPSantander_chave"),
        text("Consumer Key", "edtSantanderConsumerKey", "pix_PSPSantander_ConsumerKey"),
        secret("Consumer Secret", "edtSantanderConsumerSecret", "pix_PSPSantander_ConsumerSecret"),
        file("Arquivo Certificado PFX", "edtSantanderArqCertificadoPFX", "pix_PSPSantander_arqPFX",
             "btbuscaarqpfxSantander"),
        secret("Senha Certificado", "edtSantanderSenhaCertificadoPFX", "pix_PSPSantander_senhaPFX"),
        keyType("cbSantanderTipoChave"),
    }}},
    {"tabsicredi", {"tsSicrediCredenciais", "Credenciais", {
        key("edSicrediChavePIX", "Pix_PSPSicredi_chave"),
        text("Client ID", "edSicrediClientID", "Pix_PSPSicredi_ClienteID"),
        secret("Client Secret", "edSicrediClientSecret", "Pix_PSPSicredi_ClientSecret"),
        file("Arquivo Chave Privada", "edSicrediArqChavePrivada", "Pix_PSPSicredi_arqchavePriv",
             "btbuscaarqchaveprivSicredi"),
        file("Arquivo Certificado (GERADO PELO SICREDI)", "edSicrediArqCertificado", "Pix_PSPSicredi_arqcert",
             "btbuscaarqcertificadoSicredi"),
        keyTypeNotLoaded("cbSicrediTipoChave"),
    }}},
    // No client secret.
    {"tabsicoob", {"tsSicoobCredenciais", "Credenciais", {
        key("edSicoobChavePIX", "Pix_PSPSicoob_chave"),
        text("Client ID", "edSicoobClientID", "Pix_PSPSicoob_ClienteID"),
        file("Arquivo Chave Privada", "edSicoobArqChavePrivada", "Pix_PSPSicoob_arqchavePriv",
             "btbuscaarqchaveprivSicoob"),
        file("Arquivo Certificado", "edSicoobArqCertificado", "Pix_PSPSicoob_arqcert", "btbuscaarqcertificadoSicoob"),
        keyTypeNotLoaded("cbSicoobTipoChave"),
    }}},
    {"tabpagseguro", {"tabpagseguro", "PagSeguro", {
        key("edPagSeguroChavePIX", "Pix_PSPPagSeguro_chave"),
        text("Client ID", "edPagSeguroClientID", "Pix_PSPPagSeguro_ClientID"),
        secret("Client Secret", "edPagSeguroClientSecret", "Pix_PSPPagSeguro_ClientSecret"),
        file("Arquivo Chave Privada", "edPagSeguroArqChavePrivada", "Pix_PSPPagSeguro_arqchavePriv",
             "btbuscaarqchaveprivPagSeguro"),
        file("Arquivo Certificado PEM", "edPagSeguroArqCertificado", "Pix_PSPPagSeguro_arqcert",
             "btbuscaarqcertificadoPagSeguro"),
        keyType("cbPagSeguroTipoChave"),
    }}},
    {"tabgerencianet", {"tabgerencianet", "GerenciaNet", {
        key("edGerenciaNetChavePIX", "Pix_PSPGerencia_chave"),
        text("Client ID", "edGerenciaNetClientID", "Pix_PSPGerencia_ClientID"),
        secret("Client Secret", "edGerenciaNetClientSecret", "Pix_PSPGerencia_ClientSecret"),
        file("Arquivo Certificado (P12 / PFX)", "edGerenciaNetArqPFX", "Pix_PSPGerencia_arqPFX",
             "btbuscaarqpfxgerenciaNet"),
        keyType("cbGerenciaNetTipoChave"),
    }}},
    {"tabbradesco", {"tabbradesco", "Bradesco", {
        key("edBradescoChavePIX", "Pix_PSPBradesco_chave"),
        text("Client Key", "edBradescoClientID", "Pix_PSPBradesco_ClientID"),
        secret("Client Secret", "edBradescoClientSecret", "Pix_PSPBradesco_ClientSecret"),
        file("Arquivo PFX", "edBradescoArqPFX", "Pix_PSPBradesco_arqPFX", "btbuscaarqpfxBradesco"),
        secret("Senha Certificado", "edBradescoSenhaPFX", "Pix_PSPBradesco_senhaPFX"),
        keyType("cbBradescoTipoChave"),
    }}},
    {"tabpixpdv", {"tabpixpdv", "PIX PDV", {
        text("CNPJ", "edPixPDVCNPJ", "Pix_PSPPixPdv_cnpj"),
        secret("Token", "edPixPDVToken", "Pix_PSPPixPdv_Token"),
        secret("Secret Key", "edPixPDVSecretKey", "Pix_PSPPixPdv_SecretKey"),
    }}},
    {"tabinter", {"tabinter", "Inter", {
        key("edInterChavePIX", "Pix_PSPInter_chave"),
        text("Client ID", "edInterClientID", "Pix_PSPInter_ClientId"),
        secret("Client Secret", "edInterClientSecret", "Pix_PSPInter_ClientSecret"),
        file("Arquivo Chave Privada", "edInterChavePrivada", "Pix_PSPInter_ChavePriv", "btbuscaarqchaveprivInter"),
        file("Arquivo Certificado PEM", "edInterCertificado", "Pix_PSPInter_Cert", "btbuscaarqcertificadoInter"),
        keyType("cbInterTipoChave"),
    }}},
    {"tabailos", {"tabailos", "Ailos", {
        key("edAilosChavePIX", "Pix_PSPAilos_chave"),
        text("Client ID", "edAilosClientID", "Pix_PSPAilos_ClientId"),
        secret("Client Secret", "edAilosClientSecret", "Pix_PSPAilos_ClientSecret"),
        file("Arquivo Chave Privada", "edAilosChavePrivada", "Pix_PSPAilos_ChavePriv", "btbuscaarqchaveprivAilos"),
        file("Arquivo Certificado crt", "edAilosCertificado", "Pix_PSPAilos_Cert", "btbuscaarqcertificadoAilos"),
        file("Arquivo Certificado Root", "edAilosCertificadoRoot", "Pix_PSPAilos_CertRoot",
             "btbuscaarqcertificadoRootAilos"),
        keyType("cbAilosTipoChave"),
    }}},
    // No key type; the fee is a number written with a point.
    {"tabmatera", {"tabmatera", "Matera", {
        key("edMateraChavePIX", "Pix_PSPMatera_chave"),
        secret("Client ID", "edMateraClientID", "Pix_PSPMatera_ClientId"),
        secret("Client Secret", "edMateraClientSecret", "Pix_PSPMatera_ClientSecret"),
        secret("Secret Key", "edMateraSecretKey", "Pix_PSPMatera_SecretKey"),
        text("Account Id", "edMateraAccountId", "Pix_PSPMatera_AccountId"),
        {"Mediator Fee", {"edMateraMediatorFee", "Pix_PSPMatera_MediatorFee", R::Number}},
        file("Arquivo Chave Privada", "edMateraArqChavePrivada", "Pix_PSPMatera_arqChavePriv",
             "btbuscaarqchaveprivMatera"),
        file("Arquivo Certificado", "edMateraArqCertificado", "Pix_PSPMatera_arqCert", "btbuscaarqcertificadoMatera"),
    }}},
    {"tabcielo", {"tabcielo", "Cielo", {
        key("edCieloChavePIX", "Pix_PSPCielo_chave"),
        text("Client ID", "edCieloClientID", "Pix_PSPCielo_ClientId"),
        secret("Client Secret", "edCieloClientSecret", "Pix_PSPCielo_ClientSecret"),
        keyType("cbCieloTipoChave"),
        file("Arquivo Chave Privada (.key)", "edCieloArqChavePrivada", "Pix_PSPCielo_ArqChavePriv",
             "btnbuscachaveprivcielo"),
        file("Arquivo Certificado PEM", "edCieloArqCertificado", "Pix_PSPCielo_ArqCert", "btnbuscacertcielo"),
    }}},
    {"tabmp", {"tabmp", "Mercado Pago", {
        key("edMercadoPago", "Pix_PSPMp_chave"),
        secret("Access Token", "edMercadoPagoAccessToken", "Pix_PSPMp_Token"),
        keyType("cbMercadoPagoTipoChave"),
    }}},
    {"tabgate", {"tabgate", "Gate2All", {
        text("AuthenticationApi", "edGate2AllAuthenticationApi", "Pix_PSPGate_Api"),
        secret("AuthenticationKey", "edGate2AllAuthenticationKey", "Pix_PSPGate_Key"),
    }}},
    {"Tabbanrisul", {"Tabbanrisul", "Banrisul", {
        key("edBanrisulChavePIX", "Pix_PSPBanri_chave"),
        text("Client ID", "edBanrisulClientID", "Pix_PSPBanri_ClientID"),
        secret("Client Secret", "edBanrisulClientSecret", "Pix_PSPBanri_ClientSecret"),
        file("Arquivo PFX", "edBanrisulArqPFX", "Pix_PSPBanri_arqPFX", "btbuscaarqpfxBanrisul"),
        secret("Senha Certificado", "edBanrisulSenhaPFX", "Pix_PSPBanri_senhaPFX"),
        keyType("cbBanrisulTipoChave"),
    }}},
};

const QStringList buttonsWithoutAction{
    QStringLiteral("btbuscaarqcertificadoInter"),
};

// The speed is stored as typed (the list takes other speeds); the fixed
// lists by position, with no choice for an empty field.
const Bindings pinPadPage{
    {"edt_porta_pinpad", "PINPAD_Porta", R::Text},
    {"cmbBaudRate", "PINPAD_Baud", R::WholeNumber, {.whenEmpty = "9600", .range = Range{50, 4000000}}},
    {"cmbDataBits", "PINPAD_DataBits", R::Position, {.whenEmpty = "-1"}},
    {"cmbParity", "PINPAD_Paridade", R::Position, {.whenEmpty = "-1"}},
    {"cmbStopBits", "PINPAD_Stop_bits", R::Position, {.whenEmpty = "-1"}},
    {"cmbHandShaking", "PINPAD_HandShake", R::Position, {.whenEmpty = "-1"}},
    {"chHardFlow", "PINPAD_HardFlow", R::BoolByValue},
    {"chSoftFlow", "PINPAD_SoftFlow", R::BoolByValue},
};

} // namespace zop::screens::pix
