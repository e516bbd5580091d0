#pragma once

#include "memoryrecord.h"
#include "schema.h"

#include <QString>

namespace zop {

// How the suite's fiscal web-service client talks to the tax authority:
// one record of eleven fields, kept in "confnf.xml" in the working folder
// as a client dataset's data packet, which the suite's other programs read.
const db::TableDef& transmissionLayout();

// The default set. Start-up writes it with TLS protocol 4 (LT_TLSv1_1);
// "Definir Default" leaves the protocol empty.
enum class TlsProtocol { Default, Empty };
db::MemoryRecord transmissionDefaults(TlsProtocol tls);

// The record in memory and its file. Loaded once, when the data module is
// created; written whole by every save.
class TransmissionSettings {
public:
    static QString fileNameIn(const QString& folder);

    // Reads the file, or writes the default set when there is none. Never
    // throws: a file that exists but cannot be read is left as it is and the
    // default set is used, so the program starts all the same.
    explicit TransmissionSettings(const QString& folder);

    QString fileName() const { return file_; }
    db::MemoryRecord& record() { return record_; }

    // Replaces the file by the record. A file found unreadable at start-up,
    // or read but differing from the layout (it may hold values the screen
    // never showed), is first renamed aside (never overwritten). Throws zop::Error naming
    // the file and the reason; the file on disk is then as it was.
    void write(const db::MemoryRecord& record);

    // What the operator is to hear about the file read at start-up (it was
    // unreadable, could not be created, or differs from the layout); empty
    // when there is nothing, and empty from the second call on.
    QString takeNotice();
    bool unreadable() const { return unreadable_; }
    // The name an unreadable or differing file gets when it is moved aside.
    QString asideName() const;

private:
    void load();

    QString file_;
    db::MemoryRecord record_;
    QString notice_;
    bool unreadable_ = false;
    bool keptAside_ = false; // the next write moves the file found at start-up aside
};

} // namespace zop
