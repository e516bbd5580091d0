/*
 * Measures how the save screens hold up when many terminals work on one PostgreSQL database.
 * runCoordinator() makes a login and a new shop database per run, first with one terminal as the
 * baseline, then with all of them. Each Run starts copies of this same executable, steers them by
 * words on their standard input and tallies the lines they print. Their reports arrive through Qt
 * signals while go() turns short event loops, so the tallies are touched on one thread and need no
 * lock. Once the terminals have ended, check() compares the database with what they said they
 * stored.
 */
#include "coordinator.h"

#include "figures.h"
#include "jobs.h"
#include "protocol.h"

#include "common/errors.h"
#include "data/database.h"
#include "data/provisioning.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace zop::load {

namespace {

// Takes the whole file, trimmed, not just its first line. A file that cannot be opened is taken as
// a server that was not started.
QString readLine(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Sem %1: o servidor de teste não foi iniciado.").arg(file));
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Reads the port and password files afresh at each call. The database may be empty when the caller
// wants just the host and port, as runCoordinator() does for the login.
db::ServerLocation superuser(const CoordinatorOptions& o, const QString& database)
{
    db::ServerLocation s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = readLine(o.serverFolder + QStringLiteral("/port")).toInt();
    s.user = QStringLiteral("zoptest");
    s.password = readLine(o.serverFolder + QStringLiteral("/password"));
    s.database = database;
    return s;
}

// Lower-case letters and digits alone, so the word can be pasted into SQL as part of an unquoted
// role name or inside a quoted password.
QString randomWord(int length)
{
    static const char letters[] = "abcdefghijkmnopqrstuvwxyz23456789";
    QString w;
    // sizeof counts the closing NUL: 34 bytes here, so bounded(33) gives 0 to 32 and the NUL is
    // never drawn.
    for (int i = 0; i < length; ++i)
        w += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return w;
}

// A counter's stored value; null reads 0.
double counterValue(db::Database& db, const ScreenJob& job)
{
    QSqlQuery q = db.run(QStringLiteral("select %1 from %2").arg(QLatin1String(job.counterColumn), QLatin1String(job.counterTable)));
    return q.next() ? q.value(0).toDouble() : 0;
}

// The tally of one run. The fields that start at -1 keep that value when nothing was measured.
// Latencies are in microseconds, as the terminals report them.
struct Results {
    int terminals = 0;
    int saves = 0;      // stored
    int conflicts = 0;
    int goneClicks = 0; // presses answered "the server is gone"
    int goneSaid = 0;   // every time the program said so (connecting or saving)
    QMap<QString, int> errors; // text -> times
    int lost = 0;
    QStringList lostWhat;
    std::vector<qint64> latencies; // presses that reached the database
    int peakConnections = 0;
    int idleConnections = -1;
    double restartSeconds = -1;
    int savedBeforeRestart = 0;
    int errorCount() const
    {
        // Adds up the times, not the distinct texts: one text seen twice and another seen once
        // make 3.
        int n = 0;
        for (int c : errors)
            n += c;
        return n;
    }
};

// One run: a shop's database, its terminals, the check at the end.
class Run : public QObject {
public:
    // The options are kept by reference and must outlive the run; the shop's location is copied.
    // The saves are per terminal.
    Run(const CoordinatorOptions& o, const db::ServerLocation& shop, int terminals, int saves, bool restart)
        : o_(o), shop_(shop), terminals_(terminals), saves_(saves), restart_(restart)
    {
        r_.terminals = terminals;
    }

    // The order matters: the counters are read before any terminal starts, the idle sessions are
    // counted before the terminals are told to leave, and check() comes after the last output is
    // drained.
    Results go()
    {
        db::Database shopDb(QStringLiteral("carga_verificacao"));
        shopDb.openPostgres(superuser(o_, shop_.database));
        QMap<QString, double> before;
        for (const ScreenJob& job : screenJobs())
            if (job.counterControl)
                before[fieldName(job.counterTable, job.counterColumn)] = counterValue(shopDb, job);
        // Closed before the terminals start, or this session would be counted by connections()
        // among theirs.
        shopDb.close();

        start();
        // The terminals wait for one another here, so that their start-up does not overlap the
        // measured saves. One that ends early would never report ready, hence the second
        // condition.
        waitUntil([this] { return ready_ == terminals_ || exited_ > 0; });
        for (auto& p : processes_)
            p->write("vai\n");
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [this] { sample(); });
        // Fires inside the waitUntil() below. The peak is the highest of these samples, so a burst
        // shorter than 100 ms can go unseen.
        sampler.start(100);
        // A terminal that ended counts as done, or the wait would go on for its missing report.
        // The test is >= because one terminal can both finish and exit.
        waitUntil([this] { return finished_ + exited_ >= terminals_; });
        sampler.stop();
        // Every terminal idle and still connected, as between two saves.
        QThread_msleep(300);
        r_.idleConnections = connections();
        for (auto& p : processes_)
            p->write("sai\n");
        for (auto& p : processes_)
            if (!p->waitForFinished(30000))
                p->kill();
        // Lines still in the buffers must be tallied before check(), which relies on the last
        // values and increments reported.
        for (auto& p : processes_)
            drain(*p);
        check(before);
        return r_;
    }

private:
    // Waits in an event loop instead of blocking the thread, so output and exits are still handled
    // meanwhile.
    static void QThread_msleep(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Tests the condition again after each 50 ms of event handling. It has no time limit of its
    // own, so the condition must be one that the terminals' signals can make true.
    void waitUntil(const std::function<bool()>& done)
    {
        while (!done()) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The shop's password reaches the terminals out of sight of the process list.
        env.insert(QStringLiteral("ZOP_CARGA_SENHA"), shop_.password);
        for (int i = 0; i < terminals_; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            // Standard output carries the protocol alone; what a terminal writes to its error
            // output goes straight to this process's own.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The shop's name is part of the path, so the terminal 0 of the single run and the
            // terminal 0 of the full run do not share a working folder.
            const QString folder = QDir(o_.workRoot).filePath(QStringLiteral("%1/terminal%2").arg(shop_.database).arg(i));
            // The unique_ptr is moved into processes_ below, but the QProcess itself stays where
            // it is, so the handler can keep this pointer.
            QProcess* raw = p.get();
            connect(raw, &QProcess::readyReadStandardOutput, this, [this, raw] { drain(*raw); });
            connect(raw, &QProcess::finished, this, [this] { ++exited_; });
            // The arguments are positional: index, number of terminals, saves, pause, folder, then
            // the server's host, port, user and database. The terminal side must read them in this
            // same order.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("terminal"), QString::number(i), QString::number(terminals_), QString::number(saves_),
                      QString::number(o_.pauseMs), folder, shop_.host, QString::number(shop_.port), shop_.user, shop_.database});
            processes_.push_back(std::move(p));
        }
    }

    // Takes complete lines only. Half a line stays in the process's buffer until the rest arrives,
    // so no report is read in two pieces.
    void drain(QProcess& p)
    {
        while (p.canReadLine())
            line(QString::fromUtf8(p.readLine()).trimmed());
    }

    // A report is a kind, a space and the rest. A click's rest is its time and its outcome: 1500
    // with protocol::saved adds one save and a latency of 1500 microseconds. Kinds and outcomes
    // not listed here are ignored.
    void line(const QString& text)
    {
        const QString kind = text.section(QLatin1Char(' '), 0, 0);
        const QString rest = text.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String(protocol::ready)) {
            ++ready_;
        } else if (kind == QLatin1String(protocol::finished)) {
            ++finished_;
        } else if (kind == QLatin1String(protocol::click)) {
            const qint64 micros = rest.section(QLatin1Char(' '), 0, 0).toLongLong();
            const QString outcome = rest.section(QLatin1Char(' '), 1);
            if (outcome == QLatin1String(protocol::saved)) {
                ++r_.saves;
                r_.latencies.push_back(micros);
                maybeRestart();
            } else if (outcome == QLatin1String(protocol::conflict)) {
                ++r_.conflicts;
                r_.latencies.push_back(micros);
            } else if (outcome == QLatin1String(protocol::serverGone)) {
                // No latency is kept: the press did not reach the database, and its time would
                // distort the percentiles.
                ++r_.goneClicks;
            }
        } else if (kind == QLatin1String(protocol::gone)) {
            ++r_.goneSaid;
        } else if (kind == QLatin1String(protocol::error)) {
            ++r_.errors[rest];
        } else if (kind == QLatin1String(protocol::intended)) {
            // The last report replaces the one before, so the map ends with the value its owner
            // stored last.
            intended_[rest.section(QLatin1Char(' '), 0, 0)] = rest.section(QLatin1Char(' '), 1);
        } else if (kind == QLatin1String(protocol::increments)) {
            // Added up, unlike the intended values, because several terminals can raise the same
            // counter.
            increments_[rest.section(QLatin1Char(' '), 0, 0)] += rest.section(QLatin1Char(' '), 1).toLongLong();
        }
    }

    // Runs after each stored save and acts once, at half the planned saves rounded down: 3
    // terminals of 5 saves restart the server at the 7th.
    void maybeRestart()
    {
        if (!restart_ || restarted_ || r_.saves < terminals_ * saves_ / 2)
            return;
        restarted_ = true;
        r_.savedBeforeRestart = r_.saves;
        QElapsedTimer clock;
        clock.start();
        // Blocks until the command ends, so the time covers the whole restart. Sampling and the
        // reading of reports stand still meanwhile and resume afterwards.
        const int code = QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), o_.restartCommand});
        r_.restartSeconds = double(clock.elapsed()) / 1000.0;
        if (code != 0)
            ++r_.errors[QStringLiteral("O servidor não foi reiniciado (código %1).").arg(code)];
        // The restart ended the monitor's session; closing it makes connections() open a new one.
        monitor_.close();
    }

    // Connections to the shop's database, other than the monitor's own.
    int connections()
    {
        // The monitor connects at first use and then stays open between samples. A failure gives
        // -1 and closes it, so the next sample tries again, as is needed around a restart.
        try {
            if (!monitor_.isOpen())
                monitor_.openPostgres(superuser(o_, QStringLiteral("postgres")));
            QSqlQuery q = monitor_.run(
                // Sessions of programs only: not the server's own workers (autovacuum).
                QStringLiteral("select count(*) from pg_stat_activity where datname = ? and pid <> pg_backend_pid() "
                               "and backend_type = 'client backend'"),
                {shop_.database});
            return q.next() ? q.value(0).toInt() : -1;
        } catch (const Error&) {
            monitor_.close();
            return -1;
        }
    }

    // The peak starts at 0, so a failed count of -1 never changes it.
    void sample() { r_.peakConnections = std::max(r_.peakConnections, connections()); }

    // Compares the stored data with the reports in three passes: owned fields, shared counters,
    // and the number of records. The first two add to the lost updates, the last to the errors.
    void check(const QMap<QString, double>& before)
    {
        db::Database shopDb(QStringLiteral("carga_verificacao"));
        shopDb.openPostgres(superuser(o_, shop_.database));
        // Each field as its owner last stored it.
        const auto all = allOwnedFields();
        for (const FieldRef& ref : all) {
            const QString name = fieldName(ref.field->table, ref.field->column);
            // A field that no terminal reported has no value to compare with.
            if (!intended_.contains(name))
                continue;
            QSqlQuery q = shopDb.run(QStringLiteral("select %1 from %2").arg(QLatin1String(ref.field->column), QLatin1String(ref.field->table)));
            const QString stored = q.next() ? q.value(0).toString() : QString();
            if (!sameValue(*ref.field, intended_[name], stored)) {
                ++r_.lost;
                r_.lostWhat << QStringLiteral("%1 = \"%2\", not \"%3\"").arg(name, stored, intended_[name]);
            }
        }
        // Every counter raised once for every save stored.
        for (const ScreenJob& job : screenJobs()) {
            if (!job.counterControl)
                continue;
            const QString name = fieldName(job.counterTable, job.counterColumn);
            // A counter at 10 with 40 reported increments should read 50. If it reads 48, two
            // updates were lost.
            const double expected = before.value(name) + double(increments_.value(name));
            const double stored = counterValue(shopDb, job);
            const long long missing = std::llround(expected - stored);
            if (missing != 0) {
                // The distance counts in both directions: a counter that reads 51 where 50 was
                // expected is one lost update too.
                r_.lost += int(std::llabs(missing));
                r_.lostWhat << QStringLiteral("%1 = %2, not %3 (%4 increments)").arg(name).arg(stored).arg(expected).arg(increments_.value(name));
            }
        }
        // Still the one record each that the screens write.
        for (const char* table : {"sistema", "confignf"}) {
            QSqlQuery q = shopDb.run(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
            const int rows = q.next() ? q.value(0).toInt() : -1;
            if (rows != 1)
                ++r_.errors[QStringLiteral("%1 tem %2 registros.").arg(QLatin1String(table)).arg(rows)];
        }
    }

    const CoordinatorOptions& o_;
    db::ServerLocation shop_;
    int terminals_;
    int saves_;
    bool restart_;
    bool restarted_ = false;
    std::vector<std::unique_ptr<QProcess>> processes_;
    int ready_ = 0;
    int finished_ = 0;
    int exited_ = 0;
    QMap<QString, QString> intended_;
    QMap<QString, qint64> increments_;
    // Kept apart from the shop's connections under its own name, and opened on the postgres
    // database rather than on the shop's.
    db::Database monitor_{QStringLiteral("carga_monitor")};
    Results r_;
};

// A new shop on the server, and the login its terminals use: not the
// owner of its tables, as a shop's terminals connect.
db::ServerLocation makeShop(const CoordinatorOptions& o, const QString& name, const db::ServerLocation& login)
{
    db::ServerLocation admin = superuser(o, name);
    db::createServerDatabase(admin);
    db::Database db(QStringLiteral("carga_loja"));
    db.openPostgres(admin);
    // Must come before the grants: ALL TABLES and ALL SEQUENCES cover what exists at that moment,
    // not what is created later.
    db::provisionNewShop(db);
    db.run(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(login.user));
    db.run(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(login.user));
    // Inserts that take their number from a sequence need this besides the right to the table.
    db.run(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(login.user));
    db.close();
    db.openPostgres(superuser(o, QStringLiteral("postgres")));
    db.run(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(name, login.user));
    // The caller gets the login's host, port, user and password with this shop's database filled
    // in.
    db::ServerLocation shop = login;
    shop.database = name;
    return shop;
}

// The name is pasted into the SQL text, so it must be a plain setting name, as the fixed ones
// passed below are.
QString setting(const CoordinatorOptions& o, const char* name)
{
    db::Database db(QStringLiteral("carga_ajustes"));
    db.openPostgres(superuser(o, QStringLiteral("postgres")));
    QSqlQuery q = db.run(QStringLiteral("select current_setting('%1')").arg(QLatin1String(name)));
    return q.next() ? q.value(0).toString() : QString();
}

void print(const char* label, const QString& value)
{
    std::printf("%-26s %s\n", label, value.toUtf8().constData());
}

QString latencyText(const Latency& l)
{
    return QStringLiteral("p50 %1  p99 %2  max %3 ms  (%4 presses of the save button)")
        .arg(l.p50, 0, 'f', 2)
        .arg(l.p99, 0, 'f', 2)
        .arg(l.max, 0, 'f', 2)
        .arg(l.count);
}

} // namespace

// Returns 0 normally, 1 when the options require the goals and updates were lost, errors occurred
// or too many sessions stayed open, and 2 when an exception ended the test. The latency ratio is
// printed but does not change the result.
int runCoordinator(const CoordinatorOptions& o)
{
    try {
        db::ServerLocation login = superuser(o, QString());
        login.user = QStringLiteral("caixa_") + randomWord(8);
        login.password = randomWord(20);
        {
            db::Database db(QStringLiteral("carga_papel"));
            db.openPostgres(superuser(o, QStringLiteral("postgres")));
            // A role belongs to the whole server, not to one database, so this login serves both
            // shops.
            db.run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(login.user, login.password));
        }
        // The process number keeps the database names apart from those of another coordinator
        // running at the same time.
        const QString tag = QString::number(QCoreApplication::applicationPid());

        std::printf("== load: %d terminals x %d saves%s, PostgreSQL on 127.0.0.1:%d\n", o.terminals, o.saves,
                    o.restart ? ", the server restarted once mid-run" : "", login.port);
        // The option is the mean, so the range printed goes up to twice its value: 50 gives 0-100
        // ms.
        if (o.pauseMs > 0)
            std::printf("   each operator pauses 0-%d ms (mean %d) before a save\n", 2 * o.pauseMs, o.pauseMs);
        else
            std::printf("   no pause between saves: every terminal presses save again at once\n");
        std::fflush(stdout);
        // The baseline: the same number of saves by one terminal with nobody to compete with, and
        // no restart even when the options ask for one.
        Run alone(o, makeShop(o, QStringLiteral("carga_um_") + tag, login), 1, o.saves, false);
        const Results one = alone.go();
        const Latency single = latencyOf(one.latencies);
        Run all(o, makeShop(o, QStringLiteral("carga_todos_") + tag, login), o.terminals, o.saves, o.restart);
        const Results r = all.go();
        const Latency many = latencyOf(r.latencies);

        const int maxConnections = setting(o, "max_connections").toInt();
        const int reserved = setting(o, "superuser_reserved_connections").toInt();
        print("terminals", QString::number(r.terminals));
        print("saves", QStringLiteral("%1 of %2").arg(r.saves).arg(o.terminals * o.saves));
        print("conflicts detected", QString::number(r.conflicts));
        if (o.restart)
            print("server restart", QStringLiteral("after %1 saves, took %2 s; the program said the server was gone %3 times "
                                                   "(%4 of them pressing save)")
                                        .arg(r.savedBeforeRestart)
                                        .arg(r.restartSeconds, 0, 'f', 1)
                                        .arg(r.goneSaid)
                                        .arg(r.goneClicks));
        else if (r.goneSaid > 0)
            print("server gone", QStringLiteral("said %1 times").arg(r.goneSaid));
        print("lost updates", QString::number(r.lost));
        for (const QString& w : r.lostWhat)
            print("  lost", w);
        // Errors of both runs together. Conflicts are not among them: a detected conflict is a
        // normal answer to a press.
        print("errors", QString::number(r.errorCount() + one.errorCount()));
        for (const auto& errors : {one.errors, r.errors})
            for (auto it = errors.cbegin(); it != errors.cend(); ++it)
                print("  error", QStringLiteral("%1 x %2").arg(it.value()).arg(it.key()));
        print("save latency", latencyText(many));
        print("one terminal alone", latencyText(single) + QStringLiteral(", lost %1").arg(one.lost));
        // 30 ms against 12 ms gives 2.5. A baseline without a p99 gives 0 instead of a division by
        // zero.
        const double ratio = single.p99 > 0 ? many.p99 / single.p99 : 0;
        print("ratio p99", QStringLiteral("%1 (goal <= 3)").arg(ratio, 0, 'f', 2));
        print("connections", QStringLiteral("peak %1 while saving, %2 with every terminal idle (%3 terminals); "
                                            "server max_connections %4, %5 kept for superusers")
                                 .arg(r.peakConnections)
                                 .arg(r.idleConnections)
                                 .arg(r.terminals)
                                 .arg(maxConnections)
                                 .arg(reserved));
        const bool kept = r.lost == 0 && one.lost == 0 && r.errorCount() + one.errorCount() == 0;
        // At most one session per idle terminal (-1: the count could not be read).
        const bool fewSessions = r.idleConnections <= r.terminals;
        print("goal", QStringLiteral("%1 lost updates and errors, p99 %2 3 x one terminal's, %3 one session per idle terminal")
                          .arg(kept ? QStringLiteral("no") : QStringLiteral("SOME"))
                          .arg(ratio <= 3 ? QStringLiteral("<=") : QStringLiteral(">"))
                          .arg(fewSessions ? QStringLiteral("at most") : QStringLiteral("MORE than")));
        std::fflush(stdout);
        return o.require && !(kept && fewSessions) ? 1 : 0;
    } catch (const std::exception& e) {
        std::printf("load: %s\n", errorText(e).toUtf8().constData());
        return 2;
    }
}

} // namespace zop::load
