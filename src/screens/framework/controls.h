#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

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

// Masked boxes of the form show `mask` for each character, whatever the
// style would draw ("#" for the issuer's secrets, "*" for codes).
void showMaskAs(const QObject& form, const QStringList& boxes, QChar mask);

} // namespace zop::screens
