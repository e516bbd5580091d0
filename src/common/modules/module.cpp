#include "module.h"

#include "common/errors.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace zop::modules {

const void* tableOf(const char* name, unsigned version)
{
    static QMutex mutex;
    static QHash<QByteArray, const void*> loaded;
    const QMutexLocker lock(&mutex);
    if (const void* table = loaded.value(name))
        return table;
    // A bare file name: the loader looks in the program's run path only
    // (and in what the system administrator set for every program).
    const QByteArray file = "libconfigsistema-" + QByteArray(name) + ".so";
    void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    const void* table = nullptr;
    if (handle) {
        using Entry = const void* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "zop_module_table")))
            table = entry();
    }
    if (!table) {
        const char* reason = dlerror();
        throw Error(QStringLiteral("Não foi possível carregar o módulo %1 do programa: %2")
                        .arg(QString::fromUtf8(file), QString::fromLocal8Bit(reason ? reason : "sem tabela")));
    }
    // A module left from another build of the program lists other functions:
    // calling through its table would jump anywhere.
    if (*static_cast<const unsigned*>(table) != version)
        throw Error(QStringLiteral("O módulo %1 é de outra versão do programa e não pode ser usado "
                                   "(tabela %2, esperada %3).")
                        .arg(QString::fromUtf8(file))
                        .arg(*static_cast<const unsigned*>(table), 8, 16, QLatin1Char('0'))
                        .arg(version, 8, 16, QLatin1Char('0')));
    // Never unloaded: its code may still be running on another thread.
    loaded.insert(name, table);
    return table;
}

} // namespace zop::modules
