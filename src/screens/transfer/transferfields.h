#pragma once

#include <QString>
#include <vector>

namespace zop::db {
struct FieldDef;
}

// What of a terminal's settings can be copied to another terminal: every
// field of this terminal that a screen binds, found by reading the screens'
// own binding tables, each with the caption its screen gives it.
namespace zop::screens::transfer {

enum class Source {
    Terminal,     // the record of `path` in terminal.db
    Transmission, // the record of confnf.xml
    TermText,     // a term text file of the documents folder
};

// The name of a source in an export file ("path", "confnf", "termos").
QString sourceKey(Source source);

struct Field {
    QString screen;  // caption of the window that shows it
    QString caption; // what that window calls it
    Source source;
    QString name; // its column; the file's name for a term text
    const db::FieldDef* def = nullptr; // none for a term text
    bool secret = false;   // a masked box: never in clear in a file or on screen
    bool identity = false; // tells this terminal from the shop's others
};

// In the order of the menu's screens, each field once. Builds each screen
// (without showing it): the data modules must exist.
std::vector<Field> terminalFields();

// Whether the field is one of those that tell a terminal apart (its
// number and name, serial ports, printers, folders of this computer).
bool identifiesTerminal(Source source, const QString& name);

} // namespace zop::screens::transfer
