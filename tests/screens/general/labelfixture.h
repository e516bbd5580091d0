/*
 * Seeds label rows with direct inserts and reads them back as maps keyed by lower-case column
 * name, so a test can check stored data independently of the screen. The writers end in systemSql,
 * while the readers all go through rows(), which selects on dbdadosbd. The free functions at the
 * end look up controls by object name to type into them or read what they show.
 */
#pragma once

// A shop whose system database holds label layouts, their elements and the
// field catalogue, written and read back with plain SQL.

#include "screens/framework/binding.h"
#include "support/shop.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace zop::test {

class LabelShop : public Shop {
public:
    using Shop::Shop;

    // A layout with a description and the fields given; returns its code.
    qint64 addLayout(const QString& descricao, const QVariantMap& fields = {})
    {
        // The argument is const, so a copy takes the extra column. A "descricao" already in the
        // fields is replaced, but one spelled with other capitals would be a second key and name
        // the column twice.
        QVariantMap all = fields;
        all.insert("descricao", descricao);
        insert("etiquetas", all);
        // The highest code is the row just inserted as long as codes rise and nothing else inserts
        // in between.
        return scalar("select max(codigo) from etiquetas").toLongLong();
    }
    // numero is the code of the layout the element belongs to. It is not looked up in etiquetas
    // here, so a test can store elements for a code that has no layout.
    void addElement(qint64 numero, const QVariantMap& fields = {})
    {
        QVariantMap all = fields;
        all.insert("numero", numero);
        insert("etiq1", all);
    }
    void addCatalogue(qint64 codigo, int fonte, const QString& descricao, const QString& dado)
    {
        systemSql("insert into etiq2 (codigo, dado_fonte, descricao, dado) values (?, ?, ?, ?)",
                  {codigo, fonte, descricao, dado});
    }

    // Rows of a select, each column by its lower-case name.
    QList<QVariantMap> rows(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q = dm().dbdadosbd.run(sql, values);
        QList<QVariantMap> out;
        while (q.next()) {
            QVariantMap row;
            const QSqlRecord r = q.record();
            // Lower-case keys let a test look a column up the same way however the engine reports
            // its capitals. Two columns with the same name would leave just the last value.
            for (int i = 0; i < r.count(); ++i)
                row.insert(r.fieldName(i).toLower(), q.value(i));
            out << row;
        }
        return out;
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        const auto all = rows(sql, values);
        // first() on the map takes the alphabetically first column, not the first one selected, so
        // this is meant for selects of one column. No row gives an invalid QVariant, which
        // converts to 0.
        return all.isEmpty() ? QVariant() : all.first().first();
    }
    QList<QVariantMap> layouts() { return rows("select * from etiquetas order by codigo"); }
    QList<qint64> layoutCodes()
    {
        QList<qint64> codes;
        for (const QVariantMap& r : layouts())
            codes << r.value("codigo").toLongLong();
        return codes;
    }
    QList<QVariantMap> elementsOf(qint64 numero)
    {
        return rows("select * from etiq1 where numero = ? order by horizontal", {numero});
    }
    int elementCount() { return scalar("select count(*) from etiq1").toInt(); }

private:
    void insert(const QString& table, const QVariantMap& fields)
    {
        QStringList names;
        QVariantList values;
        // Names and values are collected in one pass, so the n-th placeholder matches the n-th
        // value: {Horizontal: 1, numero: 5} becomes "(Horizontal, numero) values (?, ?)". Values
        // are bound, but table and column names go into the text as they are.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            names << it.key();
            values << it.value();
        }
        systemSql(QString("insert into %1 (%2) values (%3)")
                      .arg(table, names.join(", "), QStringList(names.size(), "?").join(", ")),
                  values);
    }
};

// An operator's hand on the label screens.
inline QString text(QWidget& form, const char* edit)
{
    return child<QLineEdit>(form, edit)->text();
}

inline void retype(QWidget& form, const char* edit, const QString& typed)
{
    auto* e = child<QLineEdit>(form, edit);
    // The box is emptied first and then typed into key by key, so validators and length limits act
    // as they do for an operator; setText would bypass a validator.
    e->clear();
    QTest::keyClicks(e, typed);
}

// The checked position of a radio group; -1 for none.
inline int checkedIn(QWidget& form, const char* group)
{
    const auto buttons = screens::radioButtons(child<QGroupBox>(form, group));
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

inline QStringList buttonTexts(QWidget& form, const char* group)
{
    QStringList out;
    for (const auto* b : screens::radioButtons(child<QGroupBox>(form, group)))
        out << b->text();
    return out;
}

inline QStringList entries(const QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace zop::test
