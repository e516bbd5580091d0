#pragma once

// Small file helpers shared by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace zop::test {

// A file's bytes, or "<unreadable>" when it cannot be read.
inline QByteArray bytesOf(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Writes the bytes as they are; a failure fails the calling test.
inline void put(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A hand-built data packet of tests/common/fixtures/datapacket; a missing one ends the test.
inline QString datapacketFixture(const QString& name)
{
    const QString path = QFINDTESTDATA(QStringLiteral("../common/fixtures/datapacket/") + name);
    if (path.isEmpty())
        qFatal("fixture %s not found", qPrintable(name));
    return path;
}

} // namespace zop::test
