#pragma once

#include "data/dm.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace zop::test {

// A data module over a temporary working folder whose `path` record points
// at a temporary data folder (or at a folder that does not exist).
struct SystemDatabase {
    QTemporaryDir work;
    QTemporaryDir data;
    std::unique_ptr<Tdm> module;

    explicit SystemDatabase(bool reachable = true)
    {
        module = std::make_unique<Tdm>(work.path());
        module->tblpath.open();
        module->tblpath.edit();
        module->tblpath.setBoolean(QStringLiteral("local"), true);
        module->tblpath.setText(QStringLiteral("dados"),
                                reachable ? data.path() : data.filePath(QStringLiteral("nao-existe")));
        module->tblpath.post();
    }

    void addOperator(int codigo, const QString& codenome, const QString& senha, const QString& id,
                     QList<int> acessos)
    {
        module->dbdadosbd.run(QStringLiteral("insert into funcion (codigo,nome,codenome,senha,id) values (?,?,?,?,?)"),
                              {codigo, QStringLiteral("Operador ") + codenome, codenome, senha, id});
        for (int acesso : acessos)
            module->dbdadosbd.run(QStringLiteral("insert into acessos (codigo,acesso) values (?,?)"), {codigo, acesso});
    }
};

} // namespace zop::test
