#include "common/modules/module.h"
#include "common/networkmodule.h"

namespace {

const zop::NetworkModule table{
    &zop::httpExchange,
    &zop::sendTestEmail,
    &zop::sendTestEmailWaiting,
    &zop::testEmailMessage,
};

} // namespace

ZOP_MODULE_TABLE(table)
