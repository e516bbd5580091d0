#pragma once

// An operator's hand on a form: its controls by their documented names.

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace zop::test {

// The colour of an edit box without the focus (Windows' clInactiveBorder).
inline const QColor inactiveBorder(0xF4, 0xF7, 0xFC);

// A control of a form by its documented name; a missing one ends the test.
template <class T>
T* child(QWidget& form, const char* name)
{
    auto* c = form.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

inline void click(QWidget& form, const char* button)
{
    QTest::mouseClick(child<QAbstractButton>(form, button), Qt::LeftButton);
}

inline QLineEdit* edit(QWidget& form, const char* name)
{
    return child<QLineEdit>(form, name);
}

inline QStringList items(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace zop::test
