/*
 * Holds the table of what a load terminal changes on each screen, and the rules that go with it. A
 * terminal picks its screen from the table, finds the fields it owns by their place in the
 * flattened list, and types what valueFor gives for the current save. The value depends only on
 * field, terminal and save number, so it can be worked out again and compared with the stored text
 * by sameValue.
 */
#include "jobs.h"

#include <QLocale>
#include <cmath>

namespace zop::load {

namespace {

using V = ValueKind;

// Order matters: terminal 2 at save 3 takes entry 5 % 4 = 1, the NF-e screen, and moving a field
// changes its owner. A null counter control means the screen has no counter to raise.
const std::vector<ScreenJob> jobs{
    {ScreenKind::Nfce, "NFC-e", "btsalvacli", "edtnrnfce", "sistema", "numero_nfce", false,
     {
         {"edttoken", "confignf", "NFCE_token", V::Text},
         {"edtidtoken", "confignf", "NFCE_id_token", V::Digits, 6},
         {"edtjustificativa", "confignf", "NFCE_Motivo_Cancelamento", V::Text},
         {"edtncm_mo", "confignf", "NFCe_NCM_Servicos", V::Digits, 8},
         {"edtncm_depesas", "confignf", "NFCe_NCM_Despesas", V::Digits, 8},
         {"edtncmprod", "confignf", "NFCe_NCM_produtos", V::Digits, 8},
         {"edtcfop_st", "confignf", "NFCE_ST_Cfop", V::Digits, 3},
         {"edtcst_csosn_st", "confignf", "NFCE_ST_Cst", V::Digits, 3},
         {"edtcfop_sem_st", "confignf", "NFCE_sem_ST_Cfop", V::Digits, 3},
         {"edtcst_sem_st", "confignf", "NFCE_sem_ST_Cst", V::Digits, 3},
         {"edtserie", "confignf", "NFCE_Serie", V::Whole},
     }},
    {ScreenKind::Nfe, "NF-e", "btsalvacli", "edtnumero", "sistema", "nf", false,
     {
         {"edtobs1", "confignf", "obs1", V::Text},
         {"edtobs2", "confignf", "obs2", V::Text},
         {"edtobs3", "confignf", "obs3", V::Text},
         {"edtobs4", "confignf", "obs4", V::Text},
         {"edtobs5", "confignf", "obs5", V::Text},
         {"edtobs6", "confignf", "obs6", V::Text},
         {"edtobs7", "confignf", "obs7", V::Text},
         {"edtcfopmo", "confignf", "NFe_CFOP_Servicos", V::Digits, 3},
         {"edtncm_mo", "confignf", "NFe_NCM_Servicos", V::Digits, 8},
         {"edtcsosn_servicos", "confignf", "NFe_CSOSN_Servicos", V::Digits, 3},
         {"edtcfop_despesas", "confignf", "NFe_CFOP_Despesas", V::Digits, 3},
         {"edtncm_depesas", "confignf", "NFe_NCM_Despesas", V::Digits, 8},
         {"edtcsosn_despesas", "confignf", "NFe_CSOSN_Despesas", V::Digits, 3},
         {"edtcfopprod", "confignf", "NFe_CFOP_produtos", V::Digits, 3},
         {"edtncmprod", "confignf", "NFe_NCM_produtos", V::Digits, 8},
         {"edtcsosnprod", "confignf", "NFe_CSOSN_produtos", V::Digits, 3},
         {"edtaliquotasimples", "confignf", "NFE_Aliquota_Aproveitamento_credito", V::Decimal},
         {"edtpartilha", "confignf", "ICMS_INTER", V::Decimal},
         {"edtserie", "confignf", "NFE_Serie", V::Whole},
     }},
    {ScreenKind::General, "Configurações Gerais", "btsalvar", nullptr, nullptr, nullptr, false,
     {
         {"edtglp", "confignf", "pGLP", V::Decimal},
         {"edtglgn", "confignf", "pGNn", V::Decimal},
         {"edtglgi", "confignf", "pGNi", V::Decimal},
         {"edtmascara", "sistema", "balanca_mascara_leitura", V::Text},
     }},
    // The default margin, shared by every terminal that opens the purchase settings.
    {ScreenKind::Purchases, "compras", "btnsalva", "edtmargempadrao", "confignf", "margem", true, {}},
};

} // namespace

const std::vector<ScreenJob>& screenJobs()
{
    // Callers compare the addresses of entries with those in allOwnedFields, so a copy of the
    // table would match no field.
    return jobs;
}

std::vector<FieldRef> allOwnedFields()
{
    // The pointers lead into the constant table and stay valid after this list is gone.
    std::vector<FieldRef> all;
    for (const ScreenJob& s : jobs)
        for (const OwnedField& f : s.fields)
            all.push_back({&s, &f});
    return all;
}

bool owns(int terminal, int terminals, int fieldIndex)
{
    // Needs at least one terminal. With 10 terminals, field 23 belongs to terminal 3; with more
    // terminals than fields, the last ones own none.
    return fieldIndex % terminals == terminal;
}

QString valueFor(const OwnedField& field, int terminal, int save)
{
    switch (field.kind) {
    case V::Text:
        return QStringLiteral("T%1S%2").arg(terminal).arg(save);
    case V::Digits: {
        // The cap at 9 keeps the power of ten within an int. Width 3 gives a limit of 1000, so
        // save 999 wraps to 0.
        const int limit = int(std::pow(10, std::min(field.width, 9)));
        return QString::number((save + 1) % limit);
    }
    case V::Whole:
        return QString::number(save + 2);
    case V::Decimal:
        // Save 7 gives "7,25"; values repeat after 100 saves.
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString((save % 100) + 0.25, 'f', 2);
    }
    return {};
}

bool sameValue(const OwnedField& field, const QString& intended, const QString& stored)
{
    switch (field.kind) {
    case V::Decimal: {
        // The typed text has a decimal comma, the stored one a point, so each is parsed its own
        // way.
        const double want = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(intended);
        return std::abs(want - stored.toDouble()) < 1e-6;
    }
    case V::Whole:
    case V::Digits:
        // Compared as numbers, so "007" matches "7". An empty text would convert to 0 and pass for
        // a wrapped value, hence the second test.
        return intended.toLongLong() == stored.trimmed().toLongLong() && !stored.trimmed().isEmpty();
    case V::Text:
        return intended == stored.trimmed();
    }
    return false;
}

QString fieldName(const char* table, const char* column)
{
    return QLatin1String(table) + QLatin1Char('.') + QLatin1String(column);
}

} // namespace zop::load
