#pragma once

// A terminal for the printers screen: its own working folder and `path`,
// the receipt-printer models of `iescpos`, and UI services that show the
// real printer picker (worked by the test's modal handlers) instead of
// answering for it.

#include "common/pickers/frmbuscaimpressoras.h"
#include "common/pickers/pickerdialogs.h"
#include "screens/printers/frmimpressoras.h"
#include "screens/printers/frmmodelos.h"
#include "support/shop.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace zop::test {

class PickerUi : public ScriptedUi {
public:
    QString choosePrinter() override { return runPrinterPicker(*this); }
};

struct PrintersTerminal {
    PickerUi ui; // before the terminal: every alert and picker goes through it
    TestTerminal terminal;

    // A model of `iescpos`; its code as the table gave it.
    qint64 addModel(const QString& descricao, const QString& guilhotina = QStringLiteral("#27#109"))
    {
        terminal.dm().dbdados.run(QStringLiteral("insert into iescpos (descricao, gaveta, guilhotina, barras) "
                                                 "values (?, ?, ?, ?)"),
                                  {descricao, QStringLiteral("#27#112#0#50#200"), guilhotina, QStringLiteral("#29#107")});
        QSqlQuery q = terminal.dm().dbdados.run(QStringLiteral("select max(codigo) from iescpos"));
        q.next();
        return q.value(0).toLongLong();
    }

    QVariantMap path()
    {
        QSqlQuery q = terminal.dm().dbdados.run(QStringLiteral("select * from path"));
        QVariantMap values;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                values.insert(q.record().fieldName(i).toLower(), q.value(i));
        return values;
    }
};

// The modal handler that works the printer picker: the line of the named
// printer is double-clicked; an empty name backs out with "ESC - Voltar".
inline std::function<void(QDialog&)> pickPrinter(const QString& name, QStringList* listed = nullptr,
                                                 QString* defaultLine = nullptr)
{
    return [=](QDialog& dialog) {
        auto* form = qobject_cast<Tfrmbuscaimpressoras*>(&dialog);
        QVERIFY(form);
        QListWidget* list = form->portas();
        int row = -1;
        for (int i = 0; i < list->count(); ++i) {
            const QString printer = Tfrmbuscaimpressoras::printerName(i, *list);
            if (listed)
                *listed << printer;
            if (defaultLine && list->item(i)->font().bold())
                *defaultLine = list->item(i)->text();
            if (printer == name)
                row = i;
        }
        if (name.isEmpty()) {
            form->btvolta()->click();
            return;
        }
        QVERIFY2(row >= 0, qPrintable(name));
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    };
}

} // namespace zop::test
