#pragma once

#include <QString>
#include <vector>

// What the load's terminals change, screen by screen: each screen's shared
// counter (raised by one at every save) and the shop's fields that some
// terminal owns (each field one owner, who sets a new value at every save).
namespace zop::load {

enum class ScreenKind { Nfce, Nfe, General, Purchases };

// How an owned field's value is typed and compared.
enum class ValueKind {
    Text,   // "T<terminal>S<save>", in capitals
    Digits, // the save's number, at most `width` digits
    Whole,  // a whole number above 1
    Decimal // a number with two decimals, 0 to 100
};

struct OwnedField {
    const char* control;
    const char* table;
    const char* column;
    ValueKind kind;
    int width = 0;
};

struct ScreenJob {
    ScreenKind kind;
    const char* name;
    const char* saveButton;
    // The shared counter, raised by one at each save; none on the general screen.
    const char* counterControl;
    const char* counterTable;
    const char* counterColumn;
    bool counterIsDecimal;
    std::vector<OwnedField> fields;
};

// The four screens, in the order a terminal goes round them.
const std::vector<ScreenJob>& screenJobs();

// Every owned field of every screen, in one list: field j belongs to
// terminal j modulo the number of terminals.
struct FieldRef {
    const ScreenJob* screen;
    const OwnedField* field;
};
std::vector<FieldRef> allOwnedFields();
bool owns(int terminal, int terminals, int fieldIndex);

// The value terminal `terminal` types into a field at its save number `save`.
QString valueFor(const OwnedField& field, int terminal, int save);
// Whether a stored value (as the database returns it, as text) is that value.
bool sameValue(const OwnedField& field, const QString& intended, const QString& stored);

// "table.column", as the figures name fields.
QString fieldName(const char* table, const char* column);

} // namespace zop::load
