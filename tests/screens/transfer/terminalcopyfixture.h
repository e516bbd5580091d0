#pragma once

// Two working folders, one after the other: each with its own terminal.db,
// confnf.xml and data folder, every field that can be copied set to a value
// of its own ("a" for the terminal copied from, "b" for the other).
#include "support/files.h"
#include "support/testdb.h"

#include "data/dm.h"
#include "data/dmacbr.h"
#include "data/schema.h"
#include "data/values.h"
#include "screens/transfer/transferfields.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

namespace zop::test {

using screens::transfer::Field;
using screens::transfer::Source;

// A value of the field's type that tells the two terminals apart.
inline QVariant sample(const Field& f, char which)
{
    const int n = which == 'a' ? 0 : 1;
    switch (f.def->type) {
    case db::FieldType::Boolean:
        return n == 0;
    case db::FieldType::Integer:
        return qint64(10 + n);
    case db::FieldType::Float:
        return 1.25 + n;
    default: {
        const QString text = QString(QLatin1Char(which)) + QLatin1Char(':') + f.name + QLatin1Char(';');
        return f.def->width > 0 ? text.left(f.def->width) : text;
    }
    }
}

inline QString textOf(const Field& f, const QVariant& v)
{
    return db::valueText(db::normalized(v, f.def->type), f.def->type);
}

class CopyTerminal {
public:
    CopyTerminal() : acbr_(terminal_.workingFolder())
    {
        QDir().mkpath(terminal_.dataFolder() + QStringLiteral("/documentos"));
    }

    QString folder() const { return terminal_.workingFolder(); }
    QString dataFolder() const { return terminal_.dataFolder(); }
    Tdm& dm() { return terminal_.dm(); }
    TransmissionSettings& transmission() { return acbr_.tblconf_nf(); }

    // Every field of the list set to its sample; the data folder kept.
    void fill(const std::vector<Field>& fields, char which)
    {
        auto& path = dm().tblpath;
        path.close();
        path.open();
        path.edit();
        db::MemoryRecord conf = transmission().record();
        for (const Field& f : fields) {
            if (f.source == Source::Terminal && f.name != QLatin1String("dados"))
                path.setValue(f.name, sample(f, which));
            else if (f.source == Source::Transmission)
                conf.setValue(f.name, sample(f, which));
        }
        path.setValue(QStringLiteral("local"), true);
        path.setValue(QStringLiteral("dados"), dataFolder());
        path.post();
        transmission().write(conf);
        transmission().record() = conf;
    }

    void setTerm(const QString& fileName, const QByteArray& bytes)
    {
        put(dataFolder() + QStringLiteral("/documentos/") + fileName, bytes);
    }
    QByteArray term(const QString& fileName) const
    {
        return bytesOf(dataFolder() + QStringLiteral("/documentos/") + fileName);
    }

    // What is stored, read afresh: terminal.db through a reopened dataset,
    // confnf.xml from the disk.
    QString stored(const Field& f)
    {
        if (f.source == Source::Transmission) {
            TransmissionSettings fromDisk(folder());
            return textOf(f, fromDisk.record().fieldValue(f.name));
        }
        auto& path = dm().tblpath;
        path.close();
        path.open();
        return textOf(f, path.fieldValue(f.name));
    }

    // Every file of the working folder and of the data folder with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString& root : {folder(), dataFolder()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString name = it.next();
                files.insert(name, bytesOf(name));
            }
        }
        return files;
    }

private:
    TestTerminal terminal_;
    Tdmacbr acbr_;
};

} // namespace zop::test
