#pragma once

// A terminal connected to a fresh system database on either engine, with
// its term texts reached by the route that engine implies: the data folder
// for a folder database, the test file service for a database server.

#include "common/errors.h"
#include "common/windows1252.h"
#include "support/controls.h"
#include "support/fileservice/fileservice.h"
#include "support/roundtrip.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <QWidget>
#include <memory>

namespace zop::test {

class Shop {
public:
    // The file service listens on the fixed port of the suite, so each test
    // program takes its own loopback address, drawn from its name, away from
    // the 127.0.0.x addresses of the other peers.
    static QString serviceAddress()
    {
        const uint h = qHash(QCoreApplication::applicationName());
        return QStringLiteral("127.%1.%2.%3").arg(1 + h % 250).arg((h >> 8) % 256).arg(1 + (h >> 16) % 250);
    }

    explicit Shop(Engine engine) : engine_(engine)
    {
        terminal.connectFresh(engine);
        QDir(terminal.dataFolder()).mkpath(QStringLiteral("documentos"));
        if (engine == Engine::Postgres) {
            service = std::make_unique<FileService>(serviceAddress());
            if (!service->listening())
                throw Error(QStringLiteral("file service not listening on %1").arg(serviceAddress()));
            // The database is reached at ipserver; the file service at hostserver.
            terminal.setPath({{QStringLiteral("hostserver"), serviceAddress()},
                              {QStringLiteral("dados"), terminal.dataFolder()}});
        }
    }

    Engine engine() const { return engine_; }
    Tdm& dm() { return terminal.dm(); }

    void systemSql(const QString& sql, const QVariantList& values = {}) { dm().dbdadosbd.run(sql, values); }
    void addForma(const QString& descricao, int evento)
    {
        systemSql(QStringLiteral("insert into formas (descricao, evento) values (?, ?)"), {descricao, evento});
    }
    // The usual pair: one method for change (event 0), one for exchanges (event 6).
    void addCashAndExchange()
    {
        addForma(QStringLiteral("Dinheiro"), 0);
        addForma(QStringLiteral("Troca"), 6);
    }
    void addConfignf(bool lancarTurnoDetalhado)
    {
        systemSql(QStringLiteral("insert into confignf (TA_Lancar_Turno_detalhado) values (?)"), {lancarTurnoDetalhado});
    }

    // Every column of the one record of a table, read with plain SQL.
    QVariantMap record(db::Database& database, const QString& table)
    {
        QSqlQuery q = database.run(QStringLiteral("select * from %1").arg(table));
        QVariantMap values;
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                values.insert(r.fieldName(i).toLower(), q.value(i));
        }
        values.insert(QStringLiteral("#rows"), rows);
        return values;
    }
    QVariantMap path() { return record(dm().dbdados, QStringLiteral("path")); }
    QVariantMap confignf() { return record(dm().dbdadosbd, QStringLiteral("confignf")); }
    QVariant pathValue(const QString& field) { return path().value(field.toLower()); }
    // This terminal's `path` and the shop's `confignf`, as snapshot() gives them.
    QVariantMap pathAndConfignf()
    {
        QVariantMap all = snapshot(dm().dbdados, {QStringLiteral("path")});
        all.insert(snapshot(dm().dbdadosbd, {QStringLiteral("confignf")}));
        return all;
    }

    // The documents folder as the route names it, and as this computer does.
    QString routeFolder() const
    {
        return engine_ == Engine::Postgres ? terminal.dataFolder() + QStringLiteral("\\documentos")
                                           : QDir(terminal.dataFolder()).filePath(QStringLiteral("documentos"));
    }
    QString localFile(const QString& name) const
    {
        return QDir(terminal.dataFolder()).filePath(QStringLiteral("documentos/") + name);
    }

    // A term text as the sales programs find it through the route; null when missing.
    QString routeText(const QString& name) const
    {
        if (engine_ == Engine::Postgres)
            return service->hasFile(routeFolder(), name) ? service->fileText(routeFolder(), name) : QString();
        return localText(name);
    }
    QString localText(const QString& name) const
    {
        QFile f(localFile(name));
        return f.open(QIODevice::ReadOnly) ? fromWindows1252(f.readAll()) : QString();
    }
    void putTermText(const QString& name, const QString& text)
    {
        if (engine_ == Engine::Postgres) {
            service->putFile(routeFolder(), name, text);
            return;
        }
        QFile f(localFile(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(toWindows1252(text)) < 0)
            throw Error(QStringLiteral("cannot write %1").arg(f.fileName()));
    }
    // Files of the documents folder on this computer and on the service.
    QStringList documentFiles() const
    {
        QStringList files = QDir(terminal.dataFolder() + QStringLiteral("/documentos"))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (service)
            for (const QString& name : QDir(service->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                files << QStringLiteral("service:") + name;
        return files;
    }

    ScriptedUi ui; // before the terminal: every alert and picker is scripted
    TestTerminal terminal;
    std::unique_ptr<FileService> service;

private:
    Engine engine_;
};

} // namespace zop::test

