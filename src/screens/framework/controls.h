#pragma once

#include <QObject>
#include <QString>

namespace zop::screens {

// Throws zop::Error "Controle não encontrado: <name>".
[[noreturn]] void controlNotFound(const QString& name);

// The control of the form with that name and type; a form without it is a
// fault of the screen, said with the control's name. Never null.
template <class T>
T* findControl(const QObject& form, const QString& name)
{
    if (auto* found = form.findChild<T*>(name))
        return found;
    controlNotFound(name);
}

template <class T>
T* findControl(const QObject& form, const char* name)
{
    return findControl<T>(form, QString::fromLatin1(name));
}

} // namespace zop::screens
