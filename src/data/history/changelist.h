#pragma once

#include "changelog.h"

#include <QDate>
#include <QStringList>

namespace zop::history {

// What the history window and the CSV show of each change, in this order.
QStringList headers();
// The texts of a change under those headers; the time as the window shows
// it (dd/MM/aaaa hh:mm:ss, local) or, for a file, in ISO 8601 with the offset.
enum class TimeForm { Screen, Iso };
QStringList rowTexts(const Change& change, TimeForm form);

// Narrows the list: each set criterion must hold (screen, caption and
// operator exactly; the period by the local date, both ends included; the
// text anywhere in the row, ignoring case).
struct Filter {
    QString screen;
    QString caption;
    QString operatorCode;
    QDate from;
    QDate to;
    QString text;
};
bool matches(const Change& change, const Filter& filter);

// Every change kept in the terminal's database and in the shop's (when
// open and keeping its own), newest first.
std::vector<Change> allChanges(db::Database& terminal, db::Database* shop, const QDateTime& since = {});

// The list as CSV (RFC 4180: commas, double quotes around a text that
// needs them, CR LF), with the headers first.
QString csv(const std::vector<Change>& changes);

} // namespace zop::history
