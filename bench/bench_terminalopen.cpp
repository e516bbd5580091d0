// The terminal screen's open (its load, term texts included) on a database
// server, with the file service answering, silent (it takes the connection
// and never answers) and down (nothing listens), and on a data folder for
// comparison; medians in milliseconds. The silent service shows the bound:
// each of the two term texts gives up after 5 s of silence.
//   bench_terminalopen [runs] [silent runs]
// The database server is the throwaway one that scripts/bench.sh starts.
#include "common/errors.h"
#include "data/fileexchange.h"
#include "screens/terminal/frmterminal.h"
#include "support/http/httppeer.h"
#include "support/shop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace zop;
using namespace zop::test;

namespace {

struct Figures {
    double median;
    double min;
    double max;
};

Figures openTimes(int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        {
            screens::Tfrmterminal form;
            form.show(); // loads
            times.push_back(clock.nsecsElapsed() / 1e6);
            form.reject();
        }
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

QString shown(const Figures& f, int runs)
{
    return QStringLiteral("median %1 ms (min %2, max %3) over %4 runs")
        .arg(f.median, 0, 'f', 1)
        .arg(f.min, 0, 'f', 1)
        .arg(f.max, 0, 'f', 1)
        .arg(runs);
}

void stockShop(Shop& shop)
{
    shop.addCashAndExchange();
    shop.addConfignf(false);
    shop.putTermText(QStringLiteral("termo.txt"), QStringLiteral("Prometo pagar\r\nem 30 dias\r\n").repeated(20));
    shop.putTermText(QStringLiteral("termo_orcamentos.txt"), QStringLiteral("Validade 10 dias\r\n"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;
    const int silentRuns = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    try {
        Shop local(Engine::Sqlite);
        stockShop(local);
        out << "terminal screen open, data folder: " << shown(openTimes(runs), runs) << Qt::endl;
    } catch (const std::exception& e) {
        out << "data folder: " << errorText(e) << Qt::endl;
        return 1;
    }
    try {
        Shop shop(Engine::Postgres);
        stockShop(shop);
        out << "terminal screen open, server, file service answering: " << shown(openTimes(runs), runs)
            << Qt::endl;

        shop.service.reset();
        {
            HttpPeer silent(Shop::serviceAddress(), fileservice::port, [](const QByteArray&) {
                HttpPeer::Answer a;
                a.stall = true;
                return a;
            });
            if (!silent.listening())
                throw Error(QStringLiteral("silent service not listening on %1").arg(Shop::serviceAddress()));
            out << "terminal screen open, server, file service silent: " << shown(openTimes(silentRuns), silentRuns)
                << Qt::endl;
        }
        out << "terminal screen open, server, file service down: " << shown(openTimes(runs), runs) << Qt::endl;
    } catch (const std::exception& e) {
        out << "PostgreSQL: " << errorText(e) << " (run through scripts/bench.sh, which starts the server)" << Qt::endl;
        return 1;
    }
    return 0;
}
