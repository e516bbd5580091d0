#include "authorizers.h"

#include <algorithm>
#include <iterator>

namespace zop::sefaz {

namespace {

// The authorizers and their service-status addresses, as the public lists
// give them: the Portal Nacional da NF-e, "Relação de Serviços Web"
// (https://www.nfe.fazenda.gov.br/portal/webServices.aspx for production,
// https://hom.nfe.fazenda.gov.br/portal/webServices.aspx for homologation),
// and, for NFC-e, the same list's NFC-e part with the states' own NFC-e
// pages (SEFAZ/SP "NFC-e - WebServices", SVRS "NFC-e - Serviços Web").
// Own authorizers serve their state; the virtual ones (SVRS, SEFAZ Virtual
// do Rio Grande do Sul; SVAN, SEFAZ Virtual do Ambiente Nacional) serve the
// states that have none. When a state moves, a shop may point
// "SEFAZ/StatusServico_<UF>" in the settings file at the new address until
// this table follows.
constexpr StatusService statusServices[] = {
    // NF-e (model 55)
    {"AM", Model::NFe, "https://nfe.sefaz.am.gov.br/services2/services/NfeStatusServico4",
     "https://homnfe.sefaz.am.gov.br/services2/services/NfeStatusServico4"},
    {"BA", Model::NFe, "https://nfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx",
     "https://hnfe.sefaz.ba.gov.br/webservices/NFeStatusServico4/NFeStatusServico4.asmx"},
    {"GO", Model::NFe, "https://nfe.sefaz.go.gov.br/nfe/services/NFeStatusServico4",
     "https://homolog.sefaz.go.gov.br/nfe/services/NFeStatusServico4"},
    {"MG", Model::NFe, "https://nfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4",
     "https://hnfe.fazenda.mg.gov.br/nfe2/services/NFeStatusServico4"},
    {"MS", Model::NFe, "https://nfe.sefaz.ms.gov.br/ws/NFeStatusServico4",
     "https://hom.nfe.sefaz.ms.gov.br/ws/NFeStatusServico4"},
    {"MT", Model::NFe, "https://nfe.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico4",
     "https://homologacao.sefaz.mt.gov.br/nfews/v2/services/NfeStatusServico4"},
    {"PE", Model::NFe, "https://nfe.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4",
     "https://nfehomolog.sefaz.pe.gov.br/nfe-service/services/NFeStatusServico4"},
    {"PR", Model::NFe, "https://nfe.sefa.pr.gov.br/nfe/NFeStatusServico4",
     "https://homologacao.nfe.sefa.pr.gov.br/nfe/NFeStatusServico4"},
    {"RS", Model::NFe, "https://nfe.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
     "https://nfe-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
    {"SP", Model::NFe, "https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx",
     "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"},
    {"SVAN", Model::NFe, "https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx",
     "https://hom.sefazvirtual.fazenda.gov.br/NFeStatusServico4/NFeStatusServico4.asmx"},
    {"SVRS", Model::NFe, "https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
     "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
    // NFC-e (model 65)
    {"AM", Model::NFCe, "https://nfce.sefaz.am.gov.br/nfce-services/services/NfeStatusServico4",
     "https://homnfce.sefaz.am.gov.br/nfce-services/services/NfeStatusServico4"},
    {"CE", Model::NFCe, "https://nfce.sefaz.ce.gov.br/nfce4/services/NFeStatusServico4",
     "https://nfceh.sefaz.ce.gov.br/nfce4/services/NFeStatusServico4"},
    {"GO", Model::NFCe, "https://nfe.sefaz.go.gov.br/nfe/services/NFeStatusServico4",
     "https://homolog.sefaz.go.gov.br/nfe/services/NFeStatusServico4"},
    {"MG", Model::NFCe, "https://nfce.fazenda.mg.gov.br/nfce/services/NFeStatusServico4",
     "https://hnfce.fazenda.mg.gov.br/nfce/services/NFeStatusServico4"},
    {"MS", Model::NFCe, "https://nfce.sefaz.ms.gov.br/ws/NFeStatusServico4",
     "https://hom.nfce.sefaz.ms.gov.br/ws/NFeStatusServico4"},
    {"MT", Model::NFCe, "https://nfce.sefaz.mt.gov.br/nfcews/services/NfeStatusServico4",
     "https://homologacao.sefaz.mt.gov.br/nfcews/services/NfeStatusServico4"},
    {"PR", Model::NFCe, "https://nfce.sefa.pr.gov.br/nfce/NFeStatusServico4",
     "https://homologacao.nfce.sefa.pr.gov.br/nfce/NFeStatusServico4"},
    {"RS", Model::NFCe, "https://nfce.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
     "https://nfce-homologacao.sefazrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
    {"SP", Model::NFCe, "https://nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx",
     "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"},
    {"SVRS", Model::NFCe, "https://nfce.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx",
     "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx"},
};

// Who authorizes each state's NF-e and NFC-e, from the same lists.
constexpr State states[] = {
    {"AC", 12, "SVRS", "SVRS"}, {"AL", 27, "SVRS", "SVRS"}, {"AM", 13, "AM", "AM"},
    {"AP", 16, "SVRS", "SVRS"}, {"BA", 29, "BA", "SVRS"},   {"CE", 23, "SVRS", "CE"},
    {"DF", 53, "SVRS", "SVRS"}, {"ES", 32, "SVRS", "SVRS"}, {"GO", 52, "GO", "GO"},
    {"MA", 21, "SVAN", "SVRS"}, {"MG", 31, "MG", "MG"},     {"MS", 50, "MS", "MS"},
    {"MT", 51, "MT", "MT"},     {"PA", 15, "SVRS", "SVRS"}, {"PB", 25, "SVRS", "SVRS"},
    {"PE", 26, "PE", "SVRS"},   {"PI", 22, "SVRS", "SVRS"}, {"PR", 41, "PR", "PR"},
    {"RJ", 33, "SVRS", "SVRS"}, {"RN", 24, "SVRS", "SVRS"}, {"RO", 11, "SVRS", "SVRS"},
    {"RR", 14, "SVRS", "SVRS"}, {"RS", 43, "RS", "RS"},     {"SC", 42, "SVRS", "SVRS"},
    {"SE", 28, "SVRS", "SVRS"}, {"SP", 35, "SP", "SP"},     {"TO", 17, "SVRS", "SVRS"},
};

const StatusService* serviceOf(const QString& authorizer, Model model)
{
    const auto* found = std::find_if(std::begin(statusServices), std::end(statusServices),
                                     [&](const StatusService& s) {
                                         return s.model == model && authorizer == QLatin1String(s.authorizer);
                                     });
    return found == std::end(statusServices) ? nullptr : found;
}

} // namespace

QStringList stateAbbreviations()
{
    QStringList list;
    for (const State& s : states)
        list << QString::fromLatin1(s.uf);
    return list;
}

const State* findState(const QString& uf)
{
    const QString wanted = uf.trimmed().toUpper();
    const auto* found = std::find_if(std::begin(states), std::end(states),
                                     [&](const State& s) { return wanted == QLatin1String(s.uf); });
    return found == std::end(states) ? nullptr : found;
}

QString authorizerOf(const QString& uf, Model model)
{
    const State* state = findState(uf);
    if (!state)
        return {};
    return QString::fromLatin1(model == Model::NFe ? state->nfeAuthorizer : state->nfceAuthorizer);
}

QString statusServiceAddress(const QString& uf, Model model, Environment environment)
{
    const StatusService* service = serviceOf(authorizerOf(uf, model), model);
    if (!service)
        return {};
    return QString::fromLatin1(environment == Environment::Production ? service->production : service->homologation);
}

const StatusService* statusServicesBegin()
{
    return std::begin(statusServices);
}

const StatusService* statusServicesEnd()
{
    return std::end(statusServices);
}

} // namespace zop::sefaz
