#pragma once

// The PIX screen over a terminal's local database, worked as an operator
// works it, with `path` read back by plain SQL.

#include "data/schema.h"
#include "screens/pix/frmconfigpix.h"
#include "screens/pix/pixbindings.h"
#include "support/roundtrip.h"
#include "support/scriptedui.h"
#include "support/shop.h"
#include "support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace zop::test {

struct PixScreen {
    // `fields` are written into `path` before the screen opens; none
    // leaves the blank record that the start makes.
    using Field = std::pair<const char*, const char*>;
    explicit PixScreen(std::initializer_list<Field> fields = {{"idpdv1", "PDV"}})
    {
        QList<QPair<QString, QString>> texts;
        for (const auto& [name, text] : fields)
            texts << qMakePair(QString(name), QString::fromUtf8(text));
        if (!texts.isEmpty())
            terminal.setPath(texts);
        reopen();
    }

    // The screen closed and opened again over the same terminal.
    void reopen()
    {
        form.reset();
        form = std::make_unique<screens::Tfrmconfigpix>();
        form->show();
    }

    template <class T>
    T* at(const char* name) { return child<T>(*form, name); }

    QTabWidget* pixPages() { return at<QTabWidget>("pgconfigspix"); }
    void showPage(const char* tab) { pixPages()->setCurrentWidget(at<QWidget>(tab)); }
    // Every provider page shown once (each is built when first shown), then the general page again.
    void showEveryPage()
    {
        for (const auto& p : screens::pix::providerPages)
            showPage(p.tab);
        showPage("tabgeral");
    }
    void showPinPad() { at<QTabWidget>("pgintegracoes")->setCurrentWidget(at<QWidget>("TabSheet28")); }
    void save() { QTest::mouseClick(at<QPushButton>("btnsalvaconfigspix"), Qt::LeftButton); }
    void savePinPad() { QTest::mouseClick(at<QPushButton>("btnsalvapinpad"), Qt::LeftButton); }

    QVariantMap path() { return snapshot(terminal.dm().dbdados, {"path"}); }
    QVariant column(const QString& name) { return path().value("path." + name.toLower()); }
    // Changes `path` by plain SQL, behind the screen's back.
    void setColumn(const QString& name, const QVariant& value)
    {
        terminal.dm().dbdados.run(QString("update path set %1 = ?").arg(name), {value});
    }

    ScriptedUi ui; // first: every alert and picker is scripted
    TestTerminal terminal;
    std::unique_ptr<screens::Tfrmconfigpix> form;
};

// Bound controls of every table but the given ones, for filling one page alone.
inline QStringList controlsOutside(const std::vector<screens::Bindings>& keep)
{
    QStringList all;
    auto add = [&](const screens::Bindings& list) {
        for (const screens::Binding& b : list)
            all << b.control;
    };
    add(screens::pix::generalPage);
    add(screens::pix::pinPadPage);
    for (const auto& p : screens::pix::providerPages)
        add(screens::bindingsOf(p.rows));
    for (const screens::Bindings& list : keep)
        for (const screens::Binding& b : list)
            all.removeAll(b.control);
    return all;
}

inline const screens::pix::ProviderPage& providerPage(const QString& tab)
{
    for (const auto& p : screens::pix::providerPages)
        if (tab == p.tab)
            return p;
    qFatal("no provider page %s", qPrintable(tab));
}

// Puts into every text box that the bindings save a text no statement
// could take literally, longer than any string column; returns the texts
// by column (lower case).
inline QMap<QString, QString> typeHostileTexts(PixScreen& s, const screens::Bindings& bindings)
{
    QMap<QString, QString> typed;
    int n = 0;
    for (const screens::Binding& b : bindings)
        if (b.rule == screens::Rule::Text && b.saves()) {
            const QString text = QString("x%1'; update path set idpdv1='HACK'; --\"\\ ").arg(++n)
                                 + QString(300, QChar(0x00e7));
            s.at<QLineEdit>(b.control)->setText(text);
            typed.insert(QString(b.field).toLower(), b.with.upperCase ? text.toUpper() : text);
        }
    return typed;
}

// The columns whose stored text is not what was typed, cut to the width
// of a string column.
inline QStringList notStoredAsTyped(const QVariantMap& after, const QMap<QString, QString>& typed)
{
    QStringList wrong;
    for (auto it = typed.begin(); it != typed.end(); ++it) {
        const db::FieldDef* field = db::tableDef(u"path").field(it.key());
        const QString want = field && field->type == db::FieldType::String ? it.value().left(field->width) : it.value();
        if (!field || after.value("path." + it.key()).toString() != want)
            wrong << it.key();
    }
    return wrong;
}

// No window of a test outlives it.
inline QStringList visibleWindows()
{
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            open << w->objectName();
    return open;
}

} // namespace zop::test
