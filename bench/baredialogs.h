#pragma once

// The floors of the screen benchmarks: bare dialogs of as many controls of
// the same Qt classes as a screen has, each shown until the X server exposes it.
#include "common/errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace zop::bench {

// The Qt classes of a dialog's controls, counted: each control by the Qt
// class it is built on.
using Controls = std::map<QByteArray, int>;

inline Controls controlsOf(const QDialog& dialog)
{
    Controls out;
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        const QMetaObject* m = w->metaObject();
        while (m && !QByteArray(m->className()).startsWith('Q'))
            m = m->superClass();
        ++out[m->className()];
    }
    return out;
}

// "QLabel:12 QLineEdit:30", to hand the counts to another process.
inline QString controlsText(const Controls& controls)
{
    QStringList parts;
    for (const auto& [qtClass, count] : controls)
        parts << QStringLiteral("%1:%2").arg(QString::fromLatin1(qtClass)).arg(count);
    return parts.join(u' ');
}

inline Controls controlsFromText(const QString& text)
{
    Controls out;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
        out[part.section(u':', 0, 0).toLatin1()] = part.section(u':', 1).toInt();
    return out;
}

inline int controlCount(const std::vector<Controls>& dialogs)
{
    int n = 0;
    for (const Controls& c : dialogs)
        for (const auto& [qtClass, count] : c)
            n += count;
    return n;
}

inline QWidget* bareControl(const QByteArray& qtClass, QWidget* parent)
{
    if (qtClass == "QLineEdit")
        return new QLineEdit(QStringLiteral("texto"), parent);
    if (qtClass == "QCheckBox")
        return new QCheckBox(QStringLiteral("Opção"), parent);
    if (qtClass == "QRadioButton")
        return new QRadioButton(QStringLiteral("Opção"), parent);
    if (qtClass == "QComboBox") {
        auto* c = new QComboBox(parent);
        c->addItems({QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
        return c;
    }
    if (qtClass == "QPushButton")
        return new QPushButton(QStringLiteral("Botão"), parent);
    if (qtClass == "QLabel")
        return new QLabel(QStringLiteral("Rótulo"), parent);
    if (qtClass == "QGroupBox")
        return new QGroupBox(QStringLiteral("Grupo"), parent);
    if (qtClass == "QPlainTextEdit")
        return new QPlainTextEdit(parent);
    if (qtClass == "QTabWidget")
        return new QTabWidget(parent);
    return new QWidget(parent); // the rest: frames, pages, views' parts
}

inline void showUntilExposed(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        throw Error(QStringLiteral("a window was never exposed"));
}

// Bare dialogs of the same controls (by Qt class and number) as the screen's
// windows, each shown until exposed and closed.
inline void bareDialogs(const std::vector<Controls>& dialogs)
{
    for (const Controls& controls : dialogs) {
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        for (const auto& [qtClass, count] : controls)
            for (int i = 0; i < count; ++i)
                layout->addWidget(bareControl(qtClass, &d));
        showUntilExposed(d);
        d.hide();
    }
}

} // namespace zop::bench
