#pragma once

#include <QString>
#include <QStringList>

namespace zop::sefaz {

enum class Model { NFe = 55, NFCe = 65 };
enum class Environment { Production = 1, Homologation = 2 }; // the manual's tpAmb

// One authorizer's service-status address (NFeStatusServico4) in each environment.
struct StatusService {
    const char* authorizer; // "SP", "SVRS", "SVAN", ...
    Model model;
    const char* production;
    const char* homologation;
};

// A state (UF): its IBGE code (the manual's cUF) and who authorizes its
// NF-e and its NFC-e.
struct State {
    const char* uf;
    int code;
    const char* nfeAuthorizer;
    const char* nfceAuthorizer;
};

// The 27 states in alphabetical order of their abbreviation.
QStringList stateAbbreviations();
// The state of an abbreviation ("sp" or " SP " too); nullptr when none.
const State* findState(const QString& uf);

// The authorizer of a state's documents of `model`; "" for an unknown state.
QString authorizerOf(const QString& uf, Model model);
// The address of its NFeStatusServico4 in `environment`; "" for an unknown state.
QString statusServiceAddress(const QString& uf, Model model, Environment environment);

// The whole table, for checks over every row.
const StatusService* statusServicesBegin();
const StatusService* statusServicesEnd();

} // namespace zop::sefaz
