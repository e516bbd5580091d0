#include "hints.h"

#include "common/outsidetext.h"
#include "controls.h"
#include "common/errors.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace zop::screens {

void attachHints(QWidget& form, const std::vector<Hint>& hints)
{
    for (const Hint& hint : hints) {
        auto* label = findControl<QLabel>(form, QLatin1String(hint.label));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::darkRed);
        label->setPalette(p);
        label->setWordWrap(true);

        auto boxes = std::make_shared<QList<QLineEdit*>>();
        for (const QString& name : hint.boxes)
            boxes->append(findControl<QLineEdit>(form, name));
        auto show = [label, boxes, problem = hint.problem] {
            QStringList texts;
            for (const QLineEdit* box : *boxes)
                texts << box->text();
            showOutsideText(*label, problem(texts));
        };
        for (QLineEdit* box : *boxes) {
            if (hint.whileTyping) {
                QObject::connect(box, &QLineEdit::textChanged, label, show);
                continue;
            }
            QObject::connect(box, &QLineEdit::editingFinished, label, show);
            QObject::connect(box, &QLineEdit::textChanged, label, [box, show] {
                if (!box->hasFocus())
                    show();
            });
        }
        show();
    }
}

} // namespace zop::screens
