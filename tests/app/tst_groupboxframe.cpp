// The program's style: group box frames drawn as Fusion draws them, without
// the image format plugins that Fusion's own frame makes Qt load.
#include "app/application.h"
#include "app/groupboxframestyle.h"
#include "screens/pix/frmconfigpix.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace zop;
using namespace zop::test;

namespace {

// The image format plugins mapped into this process.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            const QString path = QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
            if (!found.contains(path))
                found << path;
        }
    return found;
}

// A group box as the screens have them: a title or none, checkable or not.
std::unique_ptr<QGroupBox> groupBox(const QString& title, bool checkable, bool flat)
{
    auto box = std::make_unique<QGroupBox>(title);
    box->setCheckable(checkable);
    box->setFlat(flat);
    auto* layout = new QVBoxLayout(box.get());
    layout->addWidget(new QCheckBox(QStringLiteral("Habilitar")));
    box->resize(220, 90);
    return box;
}

} // namespace

class GroupBoxFrameTest : public QObject {
    Q_OBJECT
private slots:
    // First: once Fusion's own frame is drawn below, its plugins stay loaded.
    void screenWithGroupBoxesLoadsNoImagePlugin();
    void framesLookAsFusionDrawsThem_data();
    void framesLookAsFusionDrawsThem();
};

void GroupBoxFrameTest::screenWithGroupBoxesLoadsNoImagePlugin()
{
    QVERIFY(dynamic_cast<GroupBoxFrameStyle*>(QApplication::style()));
    ScriptedUi ui;
    TestTerminal terminal;
    terminal.setPath({{QStringLiteral("idpdv1"), QStringLiteral("PDV")}});
    screens::Tfrmconfigpix form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.findChildren<QGroupBox*>().isEmpty());
    QVERIFY(!form.grab().isNull()); // every control painted
    QCOMPARE(loadedImagePlugins(), QStringList());
    form.reject();
}

void GroupBoxFrameTest::framesLookAsFusionDrawsThem_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("flat");
    QTest::newRow("titled") << QStringLiteral("Pin-Pad") << false << false;
    QTest::newRow("no title") << QString() << false << false;
    QTest::newRow("checkable") << QStringLiteral("Usar TEF") << true << false;
    QTest::newRow("checkable, no title") << QString() << true << false;
    QTest::newRow("flat") << QStringLiteral("Pin-Pad") << false << true;
}

void GroupBoxFrameTest::framesLookAsFusionDrawsThem()
{
    QFETCH(QString, title);
    QFETCH(bool, checkable);
    QFETCH(bool, flat);
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    auto ours = groupBox(title, checkable, flat);
    auto theirs = groupBox(title, checkable, flat);
    theirs->setStyle(fusion.get());
    for (QWidget* w : theirs->findChildren<QWidget*>())
        w->setStyle(fusion.get());
    const QImage drawn = ours->grab().toImage();
    const QImage expected = theirs->grab().toImage();
    QCOMPARE(drawn.size(), expected.size());
    QVERIFY(drawn == expected);
}

#include "support/testmain.h"
int main(int argc, char** argv)
{
    Application app(argc, argv); // the program's own, with its style
    GroupBoxFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_groupboxframe.moc"
