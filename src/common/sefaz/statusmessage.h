#pragma once

// The service-status query of the "Manual de Orientação do Contribuinte":
// web service NFeStatusServico4, method nfeStatusServicoNF, message
// consStatServ 4.00 in a SOAP 1.2 envelope, answered by retConsStatServ.
#include "authorizers.h"

#include <QByteArray>
#include <QString>

namespace zop::sefaz {

inline constexpr char nfeNamespace[] = "http://www.portalfiscal.inf.br/nfe";
inline constexpr char statusWsdlNamespace[] = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
inline constexpr char soap12Namespace[] = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr char soap11Namespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char statusAction[] = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";

// The whole request body and its Content-Type header (SOAP 1.2 carries the
// action there).
QByteArray statusRequestBody(Environment environment, int stateCode);
QByteArray statusRequestContentType();

// What came back, read with namespaces as the manual gives them.
struct StatusAnswer {
    enum class Kind { Answer, SoapFault, NotAnAnswer };
    Kind kind = Kind::NotAnAnswer;
    // retConsStatServ
    QString cStat, xMotivo, tpAmb, cUF, verAplic, dhRecbto, tMed, xObs;
    // a SOAP fault
    QString faultCode, faultReason;
    // why the body is neither
    QString problem;
};

StatusAnswer readStatusAnswer(const QByteArray& body);

} // namespace zop::sefaz
