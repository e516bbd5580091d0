#include "statustest.h"

#include "statusmessage.h"

#include "common/certificates/certificatesmodule.h"
#include "common/network/http.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <memory>

namespace zop::sefaz {

namespace {

// The manual asks for a minute between two status queries.
constexpr qint64 paceSeconds = 60;
// A time-out of 0 or beyond reason in `confnf.xml` still ends the test.
constexpr int defaultTimeoutMs = 10000;
constexpr int longestTimeoutMs = 120000;
// The status answer is a few hundred bytes.
constexpr qint64 maxAnswerBytes = 256 * 1024;

const char* const tlsNames[] = {"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1",
                                "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2", "LT_TLSv1_3"};

struct TlsChoice {
    TlsVersion version = TlsVersion::Any;
    QString refusal; // the choice is not used: why
};

TlsChoice tlsChoice(int position)
{
    const QString name = tlsPositionName(position);
    switch (position) {
    case 1:
    case 2:
        return {TlsVersion::Any, QStringLiteral("O protocolo %1 da configuração avançada de transmissão é inseguro e "
                                                "não é usado; as SEFAZ exigem TLS 1.2 (LT_TLSv1_2).")
                                     .arg(name)};
    case 3: return {TlsVersion::Tls1_0, {}};
    case 4: return {TlsVersion::Tls1_1, {}};
    case 5: return {TlsVersion::Tls1_2, {}};
    case 6:
        return {TlsVersion::Any, QStringLiteral("O protocolo %1 da configuração avançada de transmissão não é um "
                                                "protocolo TLS; as SEFAZ exigem TLS 1.2 (LT_TLSv1_2).")
                                     .arg(name)};
    case 7: return {TlsVersion::Tls1_3, {}};
    default: return {TlsVersion::Any, {}};
    }
}

QString documentText(const CertificateSummary& c)
{
    if (c.document.isEmpty())
        return {};
    return QStringLiteral(", %1 %2").arg(c.document.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                                         formatDocument(c.document));
}

QString certificateText(const CertificateSummary& c)
{
    return QStringLiteral("Certificado: %1%2, válido de %3 a %4.")
        .arg(c.holder, documentText(c), certificateDate(c.notBefore), certificateDate(c.notAfter));
}

// The authorizer's own time as it wrote it, shown in local time when it reads.
QString authorizerTime(const QString& text)
{
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        return text;
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Server texts may be long or hold odd characters; the detail shows a bounded, printable start.
QString excerpt(const QByteArray& body)
{
    QString text = QString::fromUtf8(body.left(300)).simplified();
    text.removeIf([](QChar c) { return !c.isPrint(); });
    return text.isEmpty() ? QStringLiteral("(resposta vazia)") : text;
}

class Outcome {
public:
    Outcome(const StatusTestSettings& settings, QString authorizer, QString address)
        : settings_(settings), authorizer_(std::move(authorizer)), address_(std::move(address))
    {
    }

    void setCertificate(const CertificateSummary& c) { certificate_ = certificateText(c); }

    StatusTestResult fail(const QString& sentence, const QString& why = {}) const
    {
        StatusTestResult r;
        r.sentence = sentence;
        r.detail = joined({why, certificate_, where()});
        return r;
    }

    StatusTestResult answered(const StatusAnswer& a, qint64 roundTripMs) const
    {
        StatusTestResult r;
        r.cStat = a.cStat;
        r.inOperation = a.cStat == u"107";
        const QString who = QStringLiteral("A SEFAZ (%1)").arg(authorizer_);
        if (r.inOperation)
            r.sentence = QStringLiteral("Comunicação com a SEFAZ (%1) funcionando: serviço em operação.").arg(authorizer_);
        else if (a.cStat == u"108")
            r.sentence = QStringLiteral("%1 respondeu que o serviço está paralisado momentaneamente.").arg(who);
        else if (a.cStat == u"109")
            r.sentence = QStringLiteral("%1 respondeu que o serviço está paralisado, sem previsão de volta.").arg(who);
        else if (a.cStat == u"656")
            r.sentence = QStringLiteral("%1 recusou a consulta por consumo indevido: espere antes de testar de novo.")
                             .arg(who);
        else
            r.sentence = QStringLiteral("%1 respondeu com o código %2.").arg(who, a.cStat);
        QStringList answer{QStringLiteral("cStat %1 - %2").arg(a.cStat, a.xMotivo)};
        if (!a.tMed.isEmpty())
            answer << QStringLiteral("tempo médio %1 s").arg(a.tMed);
        if (!a.dhRecbto.isEmpty())
            answer << QStringLiteral("horário da SEFAZ %1").arg(authorizerTime(a.dhRecbto));
        answer << QStringLiteral("ida e volta %1 ms").arg(roundTripMs);
        if (!a.xObs.isEmpty())
            answer << a.xObs;
        r.detail = joined({answer.join(QStringLiteral("; ")) + u'.', certificate_, where()});
        return r;
    }

private:
    QString where() const
    {
        const QString source = settings_.overrideAddress.trimmed().isEmpty()
            ? QStringLiteral("Endereço")
            : QStringLiteral("Endereço do arquivo de configurações");
        return QStringLiteral("%1: %2 (%3, UF %4, %5).")
            .arg(source, address_, settings_.model == Model::NFe ? QStringLiteral("NF-e") : QStringLiteral("NFC-e"),
                 settings_.uf.trimmed().toUpper(),
                 settings_.environment == Environment::Production ? QStringLiteral("produção")
                                                                  : QStringLiteral("homologação"));
    }

    static QString joined(const QStringList& parts)
    {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.trimmed().isEmpty())
                kept << p.trimmed();
        return kept.join(u' ');
    }

    const StatusTestSettings& settings_;
    QString authorizer_;
    QString address_;
    QString certificate_;
};

QString identitySentence(const ClientIdentity& identity, const CertificateChoice& choice)
{
    using Failure = ClientIdentity::Failure;
    switch (identity.failure) {
    case Failure::WrongPassword:
        return QStringLiteral("A senha do certificado digital não abre o arquivo.");
    case Failure::NoKey:
        return QStringLiteral("O certificado digital não tem a sua chave privada: sem ela não há comunicação.");
    case Failure::NotFound:
        return choice.byFile ? QStringLiteral("O arquivo do certificado digital não foi encontrado.")
                             : QStringLiteral("O certificado digital não foi encontrado no banco de certificados.");
    case Failure::Unreadable:
    case Failure::None:
        break;
    }
    return choice.byFile ? QStringLiteral("O arquivo do certificado digital não pôde ser lido.")
                         : QStringLiteral("O banco de certificados não pôde ser lido.");
}

StatusTestResult exchangeFailure(const HttpResponse& response, const StatusTestSettings& settings,
                                 const Outcome& outcome, int timeoutMs)
{
    switch (response.failure) {
    case HttpFailure::Cancelled:
        return outcome.fail(QStringLiteral("Teste cancelado."));
    case HttpFailure::TimedOut:
        return outcome.fail(QStringLiteral("A SEFAZ não respondeu em %1 segundos (TimeOut da configuração avançada de "
                                           "transmissão).")
                                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(timeoutMs / 1000.0, 'g', 3)),
                            response.error);
    case HttpFailure::Untrusted: {
        const QString folder = settings.extraRootsFolder.isEmpty()
            ? QStringLiteral("indicada em SEFAZ/PastaRaizes no arquivo de configurações")
            : QStringLiteral("\"%1\"").arg(settings.extraRootsFolder);
        if (response.missingAuthority.isEmpty())
            return outcome.fail(QStringLiteral("O certificado do servidor não é confiável."), response.error);
        return outcome.fail(QStringLiteral("O certificado do servidor não é confiável: falta a raiz de \"%1\". "
                                           "Instale as raízes da ICP-Brasil na pasta %2.")
                                .arg(response.missingAuthority, folder),
                            response.error);
    }
    case HttpFailure::ClientCertificateRefused:
        return outcome.fail(QStringLiteral("O servidor recusou o certificado digital do emissor."), response.error);
    case HttpFailure::ProtocolRefused:
        return outcome.fail(QStringLiteral("O protocolo TLS da configuração avançada de transmissão (%1) foi recusado.")
                                .arg(tlsPositionName(settings.tlsPosition)),
                            response.error);
    case HttpFailure::ClientCertificateUnusable:
        return outcome.fail(QStringLiteral("O certificado digital não pôde ser usado na conexão."), response.error);
    case HttpFailure::Status:
        return outcome.fail(QStringLiteral("O servidor respondeu com o erro HTTP %1.").arg(response.status),
                            excerpt(response.body));
    case HttpFailure::TooLarge:
        return outcome.fail(QStringLiteral("A resposta do servidor é grande demais para ser uma resposta de status."),
                            response.error);
    case HttpFailure::Refused:
        return outcome.fail(QStringLiteral("O endereço do serviço não é um endereço https."), response.error);
    case HttpFailure::Transfer:
    case HttpFailure::None:
        break;
    }
    return outcome.fail(QStringLiteral("Não foi possível falar com a SEFAZ."), response.error);
}

QString paceKey(const QString& uf, Environment environment)
{
    return QStringLiteral("%1-%2").arg(uf.trimmed().toUpper()).arg(int(environment));
}

} // namespace

QString tlsPositionName(int position)
{
    if (position < 0 || position >= int(std::size(tlsNames)))
        return QString::fromLatin1(tlsNames[0]);
    return QString::fromLatin1(tlsNames[position]);
}

StatusTestPacer::StatusTestPacer(const QString& file) : file_(file) {}

QString StatusTestPacer::admit(const QString& uf, Environment environment, const QDateTime& now)
{
    QMutexLocker lock(&mutex_);
    const QString key = paceKey(uf, environment);
    QDateTime last = last_.value(key);
    std::unique_ptr<QSettings> stored;
    if (!file_.isEmpty()) {
        stored = std::make_unique<QSettings>(file_, QSettings::IniFormat);
        const QDateTime kept = QDateTime::fromString(stored->value(QStringLiteral("status/") + key).toString(), Qt::ISODate);
        if (kept.isValid() && (!last.isValid() || kept > last))
            last = kept;
    }
    if (last.isValid()) {
        const qint64 since = last.secsTo(now);
        if (since >= 0 && since < paceSeconds)
            return QStringLiteral("A SEFAZ pede que a consulta de status da mesma UF e ambiente não se repita em menos "
                                  "de um minuto (rejeição 656, consumo indevido): espere %1 segundos.")
                .arg(paceSeconds - since);
    }
    last_.insert(key, now);
    if (stored) {
        stored->setValue(QStringLiteral("status/") + key, now.toUTC().toString(Qt::ISODate));
        stored->sync();
    }
    return {};
}

StatusTestPacer& statusTestPacer()
{
    static StatusTestPacer pacer;
    return pacer;
}

StatusTestResult testStatusService(const StatusTestSettings& settings, StatusTestPacer& pacer, const QDateTime& now,
                                   const std::atomic<bool>* cancel)
{
    const State* state = findState(settings.uf);
    const QString address = !settings.overrideAddress.trimmed().isEmpty()
        ? settings.overrideAddress.trimmed()
        : statusServiceAddress(settings.uf, settings.model, settings.environment);
    const QString authorizer = authorizerOf(settings.uf, settings.model);
    Outcome outcome(settings, authorizer, address);
    if (!state) {
        StatusTestResult r;
        r.sentence = settings.uf.trimmed().isEmpty()
            ? QStringLiteral("Escolha a UF da loja.")
            : QStringLiteral("\"%1\" não é uma UF.").arg(settings.uf.trimmed());
        return r;
    }
    const TlsChoice tls = tlsChoice(settings.tlsPosition);
    if (!tls.refusal.isEmpty())
        return outcome.fail(tls.refusal);

    const CertificateChoice& choice = settings.certificate;
    const ClientIdentity identity = choice.byFile ? identityFromPkcs12(choice.file, choice.password)
                                                  : identityBySerial(choice.databaseFolder, choice.serial);
    if (!identity.certificate.serial.isEmpty())
        outcome.setCertificate(identity.certificate);
    if (!identity.ok)
        return outcome.fail(identitySentence(identity, choice), identity.error);
    const CertificateSummary& c = identity.certificate;
    if (c.notAfter.isValid() && c.notAfter < now)
        return outcome.fail(QStringLiteral("O certificado digital venceu em %1.").arg(certificateDate(c.notAfter)));
    if (c.notBefore.isValid() && c.notBefore > now)
        return outcome.fail(QStringLiteral("O certificado digital só vale a partir de %1.").arg(certificateDate(c.notBefore)));

    const QString refusal = pacer.admit(settings.uf, settings.environment, now);
    if (!refusal.isEmpty())
        return outcome.fail(refusal);

    const int timeoutMs = settings.timeoutMs > 0 ? std::min(settings.timeoutMs, longestTimeoutMs) : defaultTimeoutMs;
    HttpRequest request;
    request.url = address;
    request.method = "POST";
    request.body = statusRequestBody(settings.environment, state->code);
    request.headers = {{"Content-Type", statusRequestContentType()}};
    request.connectTimeoutMs = timeoutMs;
    request.readTimeoutMs = timeoutMs;
    request.totalTimeoutMs = timeoutMs;
    request.maxBodyBytes = maxAnswerBytes;
    request.tls.clientCertificatePem = identity.certificatePem;
    request.tls.clientKeyPem = identity.keyPem;
    request.tls.extraRootsFolder = settings.extraRootsFolder;
    request.tls.version = tls.version;
    request.cancel = cancel;
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return outcome.fail(QStringLiteral("O endereço do serviço não é um endereço https."), address);

    QElapsedTimer clock;
    clock.start();
    HttpResponse response = httpExchange(request);
    const qint64 roundTripMs = clock.elapsed();
    request.tls.clientKeyPem.fill('\0');
    // SOAP 1.2 sends its faults with status 500: the fault says more.
    const bool faultStatus = response.failure == HttpFailure::Status && !response.body.isEmpty();
    if (!response.ok && !faultStatus)
        return exchangeFailure(response, settings, outcome, timeoutMs);
    const StatusAnswer answer = readStatusAnswer(response.body);
    if (!response.ok && answer.kind != StatusAnswer::Kind::SoapFault)
        return exchangeFailure(response, settings, outcome, timeoutMs);
    switch (answer.kind) {
    case StatusAnswer::Kind::Answer:
        return outcome.answered(answer, roundTripMs);
    case StatusAnswer::Kind::SoapFault:
        return outcome.fail(QStringLiteral("O servidor devolveu uma falha SOAP: %1").arg(answer.faultReason),
                            QStringLiteral("Código da falha: %1.").arg(answer.faultCode));
    case StatusAnswer::Kind::NotAnAnswer:
        break;
    }
    return outcome.fail(QStringLiteral("A resposta do servidor não é uma resposta de status da SEFAZ (retConsStatServ)."),
                        answer.problem + u' ' + excerpt(response.body));
}

} // namespace zop::sefaz
