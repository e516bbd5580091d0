#include "app/application.h"
#include "app/frmprinc.h"
#include "app/qtuiservices.h"
#include "app/startfolder.h"
#include "app/startup.h"
#include "common/uiservices.h"
#include "common/workingfolder.h"
#include "data/dm.h"
#include "data/dmacbr.h"

#include <QDir>
#include <QTimer>

int main(int argc, char** argv)
{
    zop::QtUiServices services; // outlives the application object
    zop::setUi(&services);

    zop::Application app(argc, argv);
    zop::setWorkingFolder(zop::startFolder(app.arguments()));

    zop::Tfrmprinc frmprinc;
    // The menu is up before the data modules open (a first start also
    // writes the settings file, the local database and confnf.xml); no
    // button of it runs before the event loop, after them.
    zop::showFirst(frmprinc);
    // Neither module throws: what failed is told once the menu is up.
    zop::Tdm dm(zop::workingFolder());
    zop::Tdmacbr dmacbr(zop::workingFolder());

    QTimer::singleShot(0, &frmprinc, [&dm] { zop::reportStartupProblems(dm); });
    return app.exec();
}
