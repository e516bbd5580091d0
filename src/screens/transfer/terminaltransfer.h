#pragma once

#include "exportfile.h"
#include "screens/framework/store.h"

#include <functional>
#include <vector>

// Copying a terminal's settings to another terminal through a file: the
// export of this terminal, and the import of another's, compared field by
// field before anything is written. Both work on the data modules (dm and
// dmacbr) of this working folder.
namespace zop::screens::transfer {

// Writes this terminal's settings to the file (owner-only, by a safe write),
// its secrets sealed with the passphrase or, without one, left out. Returns
// what was left out besides (a term text that could not be read). Without
// `termTexts` (no connection to the shop's database) the term texts are
// neither read nor written.
QStringList exportTerminal(const QString& fileName, const QString& passphrase, bool termTexts = true);

struct Change {
    Field field;
    QVariant current;
    QVariant imported;
    QString currentText; // as shown: "•••" for a secret
    QString importedText;
};

// How a value is shown in the comparison.
QString shownValue(const Field& field, const QVariant& value);

class TerminalImport {
public:
    // Reads and checks the whole file and compares it with what this
    // terminal holds now. A bad file throws zop::Error; nothing is written.
    TerminalImport(const QString& fileName, const QString& passphrase, bool termTexts = true);

    // The fields whose imported value differs from the stored one.
    const std::vector<Change>& changes() const { return changes_; }
    // Fields of the file that no screen here shows; ignored.
    const QStringList& unknownFields() const { return read_.unknown; }
    // What of this terminal could not be read and so is left alone.
    const QStringList& notes() const { return notes_; }
    const QString& programVersion() const { return read_.programVersion; }
    const QString& exportedAt() const { return read_.when; }

    // Writes the chosen changes: `path` and confnf.xml in one transaction
    // of terminal.db (confnf.xml by one safe write inside it), then the term
    // texts. A change another terminal made since the comparison is asked
    // about first, as on every screen. Returns what was written.
    std::vector<Change> apply(const std::function<bool(const Change&)>& chosen);

private:
    std::vector<Field> fields_;
    ImportedValues read_;
    std::vector<Change> changes_;
    QStringList notes_;
    DatasetStore path_;
    MemoryStore transmission_;
};

} // namespace zop::screens::transfer
