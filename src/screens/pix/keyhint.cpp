#include "keyhint.h"

#include "common/outsidetext.h"
#include "pixkeycheck.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace zop::screens::pix {

QLabel* attachKeyHint(QLineEdit& key, QComboBox& type)
{
    auto* hint = new QLabel(type.parentWidget());
    hint->setObjectName(type.objectName() + QStringLiteral("Dica"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #b00000"));

    // Right under the list when it stands in a form; else at the end.
    auto* form = qobject_cast<QFormLayout*>(type.parentWidget()->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    if (form)
        form->getWidgetPosition(&type, &row, &role);
    if (form && row >= 0)
        form->insertRow(row + 1, QString(), hint);
    else if (type.parentWidget()->layout())
        type.parentWidget()->layout()->addWidget(hint);

    // The line keeps its room (two lines, for a hint that wraps) while it
    // has nothing to say, so the rows below never move as the key is typed.
    hint->setMinimumHeight(2 * hint->fontMetrics().lineSpacing());
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto refresh = [&key, &type, hint] { showOutsideText(*hint, keyProblem(type.currentIndex(), key.text())); };
    QObject::connect(&key, &QLineEdit::textChanged, hint, refresh);
    QObject::connect(&type, &QComboBox::currentIndexChanged, hint, refresh);
    refresh();
    return hint;
}

} // namespace zop::screens::pix
