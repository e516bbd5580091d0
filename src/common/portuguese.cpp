#include "portuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zop {

bool installQtPortuguese(QCoreApplication& application)
{
    // "qt_pt_BR" gathers the catalogues of every Qt module.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qt_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zop
