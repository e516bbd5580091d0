#include "terminal.h"

#include "jobs.h"
#include "loadui.h"
#include "protocol.h"

#include "common/errors.h"
#include "data/dm.h"
#include "screens/fiscal/frmconfignfce.h"
#include "screens/fiscal/frmconfignfe.h"
#include "screens/framework/controls.h"
#include "screens/general/frmconfigcompras.h"
#include "screens/general/frmetiquetadora.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace zop::load {

namespace {

using screens::findControl;

// What the program says when the server is gone: a lost connection, a
// server that stops or starts, or one that does not answer.
const char* const goneSentences[] = {
    "A conexão com o servidor caiu", "O servidor encerrou a conexão", "O servidor parou de repente",
    "O servidor ainda não aceita conexões", "não responde na porta", "não aceitou a conexão",
};

bool saysServerGone(const QString& text)
{
    for (const char* s : goneSentences)
        if (text.contains(QString::fromUtf8(s)))
            return true;
    return false;
}

void tell(const char* kind, const QString& rest = {})
{
    QString line = QLatin1String(kind);
    if (!rest.isEmpty())
        line += QLatin1Char(' ') + QString(rest).replace(QLatin1Char('\n'), QLatin1String(" | "));
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void tellClick(qint64 micros, const char* outcome)
{
    tell(protocol::click, QStringLiteral("%1 %2").arg(micros).arg(QLatin1String(outcome)));
}

// Numbers as an operator types them: a comma before the decimals, no dots.
QLocale typedNumbers()
{
    QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    brazil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brazil;
}
const QLocale brazil = typedNumbers();

std::unique_ptr<screens::Screen> openScreen(ScreenKind kind)
{
    switch (kind) {
    case ScreenKind::Nfce:
        return std::make_unique<screens::Tfrmconfignfce>();
    case ScreenKind::Nfe:
        return std::make_unique<screens::Tfrmconfignfe>();
    case ScreenKind::General:
        return std::make_unique<screens::Tfrmetiquetadora>();
    case ScreenKind::Purchases:
        return std::make_unique<screens::Tfrmconfigcompras>();
    }
    return nullptr;
}

// What one save of this terminal sets, kept until the save is stored.
struct Typed {
    QMap<QString, QString> values;
    QString counter;
};

class Terminal {
public:
    explicit Terminal(const TerminalOptions& o) : o_(o) {}

    void setUp()
    {
        dm_ = std::make_unique<Tdm>(o_.workingFolder);
        if (!dm_->creationError().isEmpty())
            throw Error(dm_->creationError());
        auto& path = dm_->tblpath;
        path.close();
        path.open();
        path.edit();
        const QList<QPair<const char*, QString>> fields{
            {"local", QStringLiteral("False")},      {"ipserver", o_.shop.host},
            {"hostserver", o_.shop.host},            {"portabanco", QString::number(o_.shop.port)},
            {"user", o_.shop.user},                  {"pw", o_.shop.password},
            {"banco", o_.shop.database},
        };
        for (const auto& [name, text] : fields)
            path.setText(QLatin1String(name), text);
        path.post();
        if (!dm_->conectabd())
            throw Error(dm_->lastConnectionError());
        ui_.clear();
    }

    // Saves number `save` on its screen, again after another terminal's
    // change or a lost server, until it is stored.
    void save(int save)
    {
        const auto& jobs = screenJobs();
        const ScreenJob& job = jobs[std::size_t(o_.id + save) % jobs.size()];
        constexpr int pauseMs = 250;
        // A server back after a restart answers within seconds; a screen that
        // still cannot save after this many presses does not reconnect.
        constexpr int goneTriesOnScreen = 40;
        constexpr int goneTriesInAll = 400;
        constexpr int failuresAllowed = 3;
        std::unique_ptr<screens::Screen> screen;
        int goneOnScreen = 0;
        int goneInAll = 0;
        int failures = 0;
        // What was typed stays in the boxes until the screen shows what is stored.
        std::optional<Typed> typed;
        auto serverGone = [&](const QString& why) {
            tell(protocol::gone, why);
            if (++goneInAll > goneTriesInAll)
                throw Error(QStringLiteral("O servidor não voltou: %1").arg(why));
            QThread::msleep(pauseMs);
        };
        auto failed = [&](const QString& why) {
            tell(protocol::error, why);
            screen.reset();
            if (++failures >= failuresAllowed)
                throw Error(QStringLiteral("A gravação %1 não foi feita.").arg(save));
            QThread::msleep(pauseMs);
        };
        for (;;) {
            QCoreApplication::processEvents();
            if (!screen) {
                // The menu's button: connect, then open the screen, which loads.
                ui_.clear();
                if (!dm_->conectabd()) {
                    const QString why = ui_.messages.join(QLatin1Char('\n'));
                    saysServerGone(why) ? serverGone(why) : failed(why);
                    continue;
                }
                screen = openScreen(job.kind);
                screen->show();
                if (job.kind == ScreenKind::Purchases)
                    unlock(*screen);
                const QStringList said = ui_.errors + ui_.messages;
                if (!said.isEmpty()) {
                    const QString why = said.join(QLatin1Char('\n'));
                    screen.reset();
                    saysServerGone(why) ? serverGone(why) : failed(why);
                    continue;
                }
                goneOnScreen = 0;
                typed.reset();
            }
            if (!typed)
                typed = type(job, *screen, save);
            ui_.clear();
            QElapsedTimer clock;
            clock.start();
            findControl<QAbstractButton>(*screen, job.saveButton)->click();
            const qint64 micros = clock.nsecsElapsed() / 1000;
            if (screen->result() == QDialog::Accepted) {
                tellClick(micros, protocol::saved);
                for (auto it = typed->values.cbegin(); it != typed->values.cend(); ++it)
                    intended_[it.key()] = it.value();
                if (!typed->counter.isEmpty())
                    ++increments_[typed->counter];
                return;
            }
            if (!ui_.questions.isEmpty()) {
                // "Cancelar": the screen shows what is stored; type the change again.
                tellClick(micros, protocol::conflict);
                typed.reset();
                continue;
            }
            const QString why = (ui_.errors + ui_.messages).join(QLatin1Char('\n'));
            if (saysServerGone(why)) {
                tellClick(micros, protocol::serverGone);
                if (++goneOnScreen >= goneTriesOnScreen) {
                    failed(QStringLiteral("A tela não gravou em %1 tentativas: %2").arg(goneOnScreen).arg(why));
                    continue;
                }
                serverGone(why);
                continue;
            }
            tellClick(micros, protocol::failed);
            failed(why.isEmpty() ? QStringLiteral("A tela não fechou e não disse por quê.") : why);
        }
    }

    void report() const
    {
        for (auto it = intended_.cbegin(); it != intended_.cend(); ++it)
            tell(protocol::intended, it.key() + QLatin1Char(' ') + it.value());
        for (auto it = increments_.cbegin(); it != increments_.cend(); ++it)
            tell(protocol::increments, it.key() + QLatin1Char(' ') + QString::number(it.value()));
    }

private:
    // The purchase settings open locked: the administrator's code unlocks them.
    void unlock(screens::Screen& screen)
    {
        auto* code = findControl<QLineEdit>(screen, "edtuser");
        code->setText(dm_->appSettings().tablePassword1().toUpper());
        QTest::keyClick(code, Qt::Key_Return);
    }

    // Raises the screen's counter by one from what it shows, and types this
    // terminal's values into the fields it owns.
    Typed type(const ScreenJob& job, screens::Screen& screen, int save)
    {
        Typed typed;
        if (job.counterControl) {
            auto* box = findControl<QLineEdit>(screen, job.counterControl);
            const QString shown = box->text().trimmed();
            if (job.counterIsDecimal) {
                findControl<QCheckBox>(screen, "cbmargempadrao")->setChecked(true);
                bool ok = true;
                const double now = shown.isEmpty() ? 0 : brazil.toDouble(shown, &ok);
                if (!ok)
                    throw Error(QStringLiteral("A margem mostrada não é um número: %1").arg(shown));
                box->setText(brazil.toString(now + 1, 'f', 2));
            } else {
                box->setText(QString::number(shown.toLongLong() + 1));
            }
            typed.counter = fieldName(job.counterTable, job.counterColumn);
        }
        const auto all = allOwnedFields();
        for (int j = 0; j < int(all.size()); ++j) {
            if (all[std::size_t(j)].screen != &job || !owns(o_.id, o_.terminals, j))
                continue;
            const OwnedField& f = *all[std::size_t(j)].field;
            const QString value = valueFor(f, o_.id, save);
            findControl<QLineEdit>(screen, f.control)->setText(value);
            typed.values[fieldName(f.table, f.column)] = value;
        }
        return typed;
    }

    TerminalOptions o_;
    LoadUi ui_;
    std::unique_ptr<Tdm> dm_;
    QMap<QString, QString> intended_;
    QMap<QString, qint64> increments_;
};

} // namespace

int runTerminal(const TerminalOptions& options)
{
    QDir().mkpath(options.workingFolder);
    // The working folder is the process's current folder.
    QDir::setCurrent(options.workingFolder);
    Terminal terminal(options);
    std::string line;
    try {
        terminal.setUp();
        tell(protocol::ready);
        if (!std::getline(std::cin, line))
            return 1;
        for (int s = 0; s < options.saves; ++s) {
            // An operator between two saves; with the pauses drawn at random,
            // some terminals still press at the same moment.
            if (options.pauseMs > 0)
                QThread::msleep(QRandomGenerator::global()->bounded(2 * options.pauseMs + 1));
            try {
                terminal.save(s);
            } catch (const Error& e) {
                // Counted; the terminal goes on with its next save.
                tell(protocol::error, e.text());
            }
        }
    } catch (const std::exception& e) {
        tell(protocol::error, errorText(e));
    }
    terminal.report();
    tell(protocol::finished);
    // Idle, connected, until the coordinator has counted the connections.
    std::getline(std::cin, line);
    return 0;
}

} // namespace zop::load
