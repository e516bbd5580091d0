#include "statusmessage.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>

namespace zop::sefaz {

QByteArray statusRequestBody(Environment environment, int stateCode)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeNamespace(QLatin1String(soap12Namespace), QStringLiteral("soap12"));
    xml.writeStartElement(QLatin1String(soap12Namespace), QStringLiteral("Envelope"));
    xml.writeStartElement(QLatin1String(soap12Namespace), QStringLiteral("Body"));
    // A default namespace declared inside an open start tag belongs to that
    // element: each is started by its plain name, then given its namespace,
    // as the manual's examples write them.
    xml.writeStartElement(QStringLiteral("nfeDadosMsg"));
    xml.writeDefaultNamespace(QLatin1String(statusWsdlNamespace));
    xml.writeStartElement(QStringLiteral("consStatServ"));
    xml.writeDefaultNamespace(QLatin1String(nfeNamespace));
    xml.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
    xml.writeTextElement(QLatin1String(nfeNamespace), QStringLiteral("tpAmb"), QString::number(int(environment)));
    xml.writeTextElement(QLatin1String(nfeNamespace), QStringLiteral("cUF"), QString::number(stateCode));
    xml.writeTextElement(QLatin1String(nfeNamespace), QStringLiteral("xServ"), QStringLiteral("STATUS"));
    xml.writeEndDocument();
    return body;
}

QByteArray statusRequestContentType()
{
    return QByteArray("application/soap+xml; charset=utf-8; action=\"") + statusAction + '"';
}

namespace {

bool isSoap(QStringView ns)
{
    return ns == QLatin1String(soap12Namespace) || ns == QLatin1String(soap11Namespace);
}

// The text children of the element the reader is on, by local name, up to its end.
void readFields(QXmlStreamReader& xml, const QString& ns, const std::function<void(QStringView, QString)>& field)
{
    while (xml.readNextStartElement()) {
        if (ns.isEmpty() || xml.namespaceUri() == ns) {
            const QString name = xml.name().toString();
            if (name == u"Code" || name == u"Reason" || name == u"Detail") {
                // SOAP 1.2 nests the fault's code and reason one level down.
                QString text;
                while (xml.readNextStartElement()) {
                    const QString part = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    if (text.isEmpty())
                        text = part; // the first Value, the first Text
                }
                field(name, text.trimmed());
                continue;
            }
            field(name, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        } else {
            xml.skipCurrentElement();
        }
    }
}

} // namespace

StatusAnswer readStatusAnswer(const QByteArray& body)
{
    StatusAnswer answer;
    QXmlStreamReader xml(body);
    bool inEnvelope = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (isSoap(ns) && name == u"Envelope") {
            inEnvelope = true;
        } else if (isSoap(ns) && name == u"Fault") {
            answer.kind = StatusAnswer::Kind::SoapFault;
            readFields(xml, QString(), [&](QStringView field, const QString& text) {
                if (field == u"Code" || field == u"faultcode")
                    answer.faultCode = text;
                else if (field == u"Reason" || field == u"faultstring")
                    answer.faultReason = text;
            });
            return answer;
        } else if (ns == QLatin1String(nfeNamespace) && name == u"retConsStatServ") {
            if (!inEnvelope)
                break;
            readFields(xml, QString::fromLatin1(nfeNamespace), [&](QStringView field, const QString& text) {
                static const struct {
                    const char* name;
                    QString StatusAnswer::*member;
                } fields[] = {
                    {"cStat", &StatusAnswer::cStat},       {"xMotivo", &StatusAnswer::xMotivo},
                    {"tpAmb", &StatusAnswer::tpAmb},       {"cUF", &StatusAnswer::cUF},
                    {"verAplic", &StatusAnswer::verAplic}, {"dhRecbto", &StatusAnswer::dhRecbto},
                    {"tMed", &StatusAnswer::tMed},         {"xObs", &StatusAnswer::xObs},
                };
                for (const auto& f : fields)
                    if (field == QLatin1String(f.name))
                        answer.*(f.member) = text;
            });
            if (xml.hasError())
                break;
            if (answer.cStat.isEmpty()) {
                answer.problem = QStringLiteral("A resposta retConsStatServ não traz cStat.");
                return answer;
            }
            answer.kind = StatusAnswer::Kind::Answer;
            return answer;
        }
    }
    if (xml.hasError())
        answer.problem = QStringLiteral("XML inválido (linha %1): %2").arg(xml.lineNumber()).arg(xml.errorString());
    else if (!inEnvelope)
        answer.problem = QStringLiteral("A resposta não é um envelope SOAP.");
    else
        answer.problem = QStringLiteral("O envelope SOAP não traz retConsStatServ.");
    return answer;
}

} // namespace zop::sefaz
