#include "printermodels.h"

#include "database.h"

#include <QSqlQuery>

namespace zop::db {

namespace {

// ESC/POS (Epson): GS V 66 0 feeds to the cutter and cuts leaving a point
// uncut; ESC p 0 25 250 pulses drawer pin 2 for 50 ms, then 500 ms off;
// GS k starts a barcode.
constexpr const char* escposCut = "#29#86#66#0";
constexpr const char* escposDrawer = "#27#112#0#25#250";
constexpr const char* escposBarcode = "#29#107";

// ESC/Bema (Bematech's own mode): ESC m is the partial cut, ESC v n a
// drawer pulse of n milliseconds; barcodes use GS k as in ESC/POS.
constexpr const char* bemaCut = "#27#109";
constexpr const char* bemaDrawer = "#27#118#140";

constexpr PrinterModel models[] = {
    {"EPSON TM-T20", escposCut, escposDrawer, escposBarcode},
    {"EPSON TM-T88", escposCut, escposDrawer, escposBarcode},
    {"BEMATECH MP-4200 TH (ESC/BEMA)", bemaCut, bemaDrawer, escposBarcode},
    {"BEMATECH MP-4200 TH (ESC/POS)", escposCut, escposDrawer, escposBarcode},
    {"ELGIN I9", escposCut, escposDrawer, escposBarcode},
    {"ELGIN I7", escposCut, escposDrawer, escposBarcode},
    {"DARUMA DR800", escposCut, escposDrawer, escposBarcode},
    {"DIEBOLD PROCOMP IM453", escposCut, escposDrawer, escposBarcode},
    {"TANCA TP-650", escposCut, escposDrawer, escposBarcode},
    {"SWEDA SI-300", escposCut, escposDrawer, escposBarcode},
    {"CONTROL ID PRINT ID", escposCut, escposDrawer, escposBarcode},
};

} // namespace

std::span<const PrinterModel> commonPrinterModels()
{
    return models;
}

namespace {

bool hasNoModels(Database& local)
{
    QSqlQuery count = local.run(QStringLiteral("select count(*) from iescpos"));
    return count.next() && count.value(0).toInt() == 0;
}

} // namespace

int addCommonPrinterModels(Database& local)
{
    // A table with models is only read (its file may be read-only).
    if (!hasNoModels(local))
        return 0;
    // Under the write lock, so that two programs filling a new terminal's
    // table together add the models once.
    local.run(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const bool empty = hasNoModels(local);
        if (empty)
            for (const PrinterModel& m : models)
                local.run(QStringLiteral("insert into iescpos (descricao, guilhotina, gaveta, barras) values (?, ?, ?, ?)"),
                          {QString::fromLatin1(m.descricao), QString::fromLatin1(m.guilhotina),
                           QString::fromLatin1(m.gaveta), QString::fromLatin1(m.barras)});
        local.run(QStringLiteral("COMMIT"));
        return empty ? int(std::size(models)) : 0;
    } catch (...) {
        try {
            local.run(QStringLiteral("ROLLBACK"));
        } catch (const Error&) {
            // The failure that brought us here is the one to tell.
        }
        throw;
    }
}

} // namespace zop::db
