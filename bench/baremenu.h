#pragma once

// The bare floor's menu: a dialog of nine buttons, as the main menu has.
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace zop::bench {

inline void buildBareMenu(QDialog& menu)
{
    menu.setWindowTitle(QStringLiteral("Menu"));
    auto* layout = new QVBoxLayout(&menu);
    for (int i = 1; i <= 9; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("Botão %1").arg(i), &menu));
}

} // namespace zop::bench
