#include "app/application.h"
#include "app/frmprinc.h"
#include "app/qtuiservices.h"
#include "app/startfolder.h"
#include "common/uiservices.h"
#include "common/workingfolder.h"
#include "data/dm.h"
#include "data/dmacbr.h"

#include <QDir>

int main(int argc, char** argv)
{
    zop::QtUiServices services; // outlives the application object
    zop::setUi(&services);

    zop::Application app(argc, argv);
    zop::setWorkingFolder(zop::startFolder(app.arguments()));

    zop::Tfrmprinc frmprinc;
    zop::Tdm dm(zop::workingFolder());
    if (!dm.creationError().isEmpty())
        zop::ui().showError(dm.creationError());
    zop::Tdmacbr dmacbr(zop::workingFolder());

    frmprinc.show();
    return app.exec();
}
