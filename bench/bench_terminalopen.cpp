// The terminal screen's open on a database server, its term texts behind
// the file service, from creating the screen to its window shown: with the
// service silent (it takes the connection and never answers) against the
// same open with the service answering, pairs in alternating order; and how
// long the silent service keeps the term boxes waiting before they are
// marked, against the one bound of the reads (5 s). Then the open on a data
// folder and with the service down, for comparison.
//   bench_terminalopen [runs] [silent runs]
// The database server is the throwaway one that scripts/bench.sh starts.
#include "common/errors.h"
#include "data/fileexchange.h"
#include "pairs.h"
#include "screens/terminal/frmterminal.h"
#include "support/http/httppeer.h"
#include "support/shop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zop;
using namespace zop::test;

namespace {

struct Open {
    double shownMs = 0; // the window shown, the settings loaded
    double readMs = 0;  // the term boxes filled or marked
};

Open openOnce()
{
    Open o;
    QElapsedTimer clock;
    clock.start();
    {
        screens::Tfrmterminal form;
        form.show();
        o.shownMs = clock.nsecsElapsed() / 1e6;
        if (!QTest::qWaitFor([&] { return !form.readingTerms(); }, 60000))
            throw Error(QStringLiteral("the term texts were never read"));
        o.readMs = clock.nsecsElapsed() / 1e6;
        form.reject();
    }
    QApplication::processEvents();
    return o;
}

void stockShop(Shop& shop)
{
    shop.addCashAndExchange();
    shop.addConfignf(false);
    shop.putTermText(QStringLiteral("termo.txt"), QStringLiteral("Prometo pagar\r\nem 30 dias\r\n").repeated(20));
    shop.putTermText(QStringLiteral("termo_orcamentos.txt"), QStringLiteral("Validade 10 dias\r\n"));
}

// A loopback address away from the tests' and from the shop's service.
QString silentAddress()
{
    return QStringLiteral("127.%1.%2.%3")
        .arg(QRandomGenerator::global()->bounded(1u, 255u))
        .arg(QRandomGenerator::global()->bounded(256u))
        .arg(QRandomGenerator::global()->bounded(2u, 255u));
}

void printSpread(const char* what, std::vector<double> v)
{
    const bench::Spread s = bench::spreadOf(std::move(v));
    std::printf("%-44s %8.2f ms [%.2f-%.2f]\n", what, s.median, s.min, s.max);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const int silentRuns = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    try {
        std::vector<double> local;
        {
            Shop shop(Engine::Sqlite);
            stockShop(shop);
            openOnce();
            for (int i = 0; i < runs; ++i)
                local.push_back(openOnce().shownMs);
        }
        printSpread("terminal screen shown, data folder", local);

        Shop shop(Engine::Postgres);
        stockShop(shop);
        const QString answering = Shop::serviceAddress();
        QString silentHost;
        std::unique_ptr<HttpPeer> silent;
        for (int attempt = 0; attempt < 20 && !(silent && silent->listening()); ++attempt) {
            silentHost = silentAddress();
            silent = std::make_unique<HttpPeer>(silentHost, fileservice::port, [](const QByteArray&) {
                HttpPeer::Answer a;
                a.stall = true;
                return a;
            });
        }
        if (!silent->listening())
            throw Error(QStringLiteral("no loopback address for the silent service"));
        auto through = [&](const QString& host) { shop.terminal.setPath({{QStringLiteral("hostserver"), host}}); };

        through(answering);
        openOnce();
        std::vector<double> marked;
        const auto p = bench::pairwise(
            silentRuns,
            [&] {
                through(silentHost);
                const Open o = openOnce();
                marked.push_back(o.readMs);
                return o.shownMs;
            },
            [&] {
                through(answering);
                return openOnce().shownMs;
            });
        bench::printPairs("terminal screen shown, service silent", "ms", p, 1.5);
        std::printf("  against the same open with the service answering\n");
        const bench::Spread m = bench::spreadOf(marked);
        const double bound = fileservice::oneBoundMs();
        // One bound, not two: the timer that ends the reads is delivered a few
        // milliseconds after the bound, hence the 5%.
        std::printf("%-44s %8.2f ms [%.2f-%.2f]  bound %.0f ms  goal <= 1.05 bound %s\n",
                    "term boxes marked, service silent", m.median, m.min, m.max, bound,
                    m.max <= bound * 1.05 ? "met" : "MISS");

        std::vector<double> answered, down;
        through(answering);
        for (int i = 0; i < runs; ++i)
            answered.push_back(openOnce().readMs);
        printSpread("term boxes filled, service answering", answered);
        shop.service.reset();
        for (int i = 0; i < runs; ++i)
            down.push_back(openOnce().readMs);
        printSpread("term boxes marked, service down", down);
    } catch (const std::exception& e) {
        std::printf("%s (PostgreSQL: run through scripts/bench.sh, which starts the server)\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
