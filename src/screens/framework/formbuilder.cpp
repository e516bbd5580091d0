#include "formbuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

namespace zop::screens {

namespace {

QWidget* makeControl(const FieldDecl& f, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (f.widget) {
    case Widget::Line:
        w = new QLineEdit(parent);
        break;
    case Widget::Combo: {
        auto* c = new QComboBox(parent);
        c->addItems(f.items);
        c->setCurrentIndex(-1);
        w = c;
        break;
    }
    case Widget::Check:
        w = new QCheckBox(QString::fromUtf8(f.label), parent);
        break;
    case Widget::Spin:
        w = new QSpinBox(parent);
        break;
    case Widget::Lines:
        w = new QPlainTextEdit(parent);
        break;
    }
    w->setObjectName(QLatin1String(f.binding.control));
    return w;
}

} // namespace

QWidget* buildPage(const PageDecl& decl, QWidget* page)
{
    if (!page)
        page = new QWidget;
    page->setObjectName(QLatin1String(decl.name));
    auto* form = new QFormLayout(page);
    for (const FieldDecl& f : decl.fields) {
        QWidget* control = makeControl(f, page);
        QWidget* field = control;
        if (f.button) {
            field = new QWidget(page);
            auto* row = new QHBoxLayout(field);
            row->setContentsMargins(0, 0, 0, 0);
            control->setParent(field);
            row->addWidget(control);
            auto* button = new QToolButton(field);
            button->setObjectName(QLatin1String(f.button));
            button->setText(QStringLiteral("..."));
            row->addWidget(button);
        }
        if (f.widget == Widget::Check) {
            form->addRow(field);
            continue;
        }
        auto* label = new QLabel(QString::fromUtf8(f.label), page);
        label->setBuddy(control);
        form->addRow(label, field);
    }
    return page;
}

Bindings bindingsOf(const PageDecl& decl)
{
    Bindings list;
    for (const FieldDecl& f : decl.fields)
        list.push_back(f.binding);
    return list;
}

} // namespace zop::screens
