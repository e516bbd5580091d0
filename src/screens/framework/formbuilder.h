#pragma once

#include "binding.h"

#include <QStringList>

class QWidget;

namespace zop::screens {

enum class Widget { Line, Combo, Check, Spin, Lines };

// One row of a page built from a table: a caption, the control with its
// binding, and optionally a "..." button beside it.
struct FieldDecl {
    const char* label; // UTF-8; the label is the control's buddy
    Binding binding;
    Widget widget = Widget::Line;
    const char* button = nullptr;
    QStringList items = {}; // a list's entries
};

struct PageDecl {
    const char* name;    // object name of the page
    const char* caption; // UTF-8 caption of its tab
    std::vector<FieldDecl> fields;
};

// Lays out the page's rows, top to bottom, into the given page (made when
// none is given). Controls and buttons carry the declared object names.
QWidget* buildPage(const PageDecl& decl, QWidget* page = nullptr);
Bindings bindingsOf(const PageDecl& decl);

} // namespace zop::screens
