// Pictures of the real program's windows for the README. The program
// loads this plugin when scripts/screenshots.sh starts it with
// QT_QPA_GENERIC_PLUGINS=zopscreenshots; it walks the menu as an operator
// does (presses the buttons, types the demonstration operator into the
// login window) and saves each window once it is on top and settled.
// It is never installed with the program.
//
//   ZOP_SCREENSHOTS_DIR        folder for the pictures (PNG)
//   ZOP_SCREENSHOTS_OPERATOR   the demonstration operator's code
//   ZOP_SCREENSHOTS_PASSWORD   and password
//   ZOP_SCREENSHOTS_NEW_SHOP   a folder without a shop's database: the tour
//                              then only shows how a new shop starts (the
//                              question and "Primeiro operador")
//
// A window is named by its object name or, for the program's own small
// dialogs, by its caption.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

enum class Act { Shot, Click, Type, FillLogin, Leave, Quit, End };

struct Step {
    Act act;
    const char* window; // object name of the window that must be on top
    const char* name = ""; // control, or the picture's file name
    const char* text = "";
};

Step shot(const char* window, const char* picture) { return {Act::Shot, window, picture}; }
Step click(const char* window, const char* button) { return {Act::Click, window, button}; }
Step type(const char* window, const char* box, const char* text) { return {Act::Type, window, box, text}; }
Step fillLogin() { return {Act::FillLogin, "frmsenha"}; }
std::vector<Step> login() { return {fillLogin(), click("frmsenha", "btok")}; }
Step leave(const char* window) { return {Act::Leave, window}; }

// A guarded menu button asks for the operator first.
std::vector<Step> open(const char* button, const char* window, const char* picture, bool guarded = true)
{
    std::vector<Step> steps{click("frmprinc", button)};
    if (guarded)
        for (const Step& s : login())
            steps.push_back(s);
    steps.push_back(shot(window, picture));
    return steps;
}

std::vector<Step> tour()
{
    std::vector<std::vector<Step>> parts{
        {shot("frmprinc", "menu")},
        open("btdados", "frmbd", "banco-de-dados", false),
        {leave("frmbd")},
        {click("frmprinc", "btta"), fillLogin(), shot("frmsenha", "login"), click("frmsenha", "btok"),
         shot("frmterminal", "terminal")},
        {click("frmterminal", "btnconfigtef"), shot("frmconfigtef", "tef"), leave("frmconfigtef"), leave("frmterminal")},
        open("btnfce", "frmconfignfce", "nfce"),
        // A change saved, for the history of changes.
        {type("frmconfignfce", "edtserie", "2"), type("frmconfignfce", "edtidtoken", "000002"),
         click("frmconfignfce", "btsalvacli")},
        open("btconfignfe", "frmconfignfe", "nfe"),
        {leave("frmconfignfe")},
        open("btnfe", "frmconfnf", "documentos-fiscais"),
        {click("frmconfnf", "btconfig"), shot("frmconfignf", "transmissao"), leave("frmconfignf"), leave("frmconfnf")},
        open("btetiquetadora", "frmetiquetadora", "configuracoes-gerais"),
        {click("frmetiquetadora", "btmodelos_etiquetas"),
         // A layout saved without its description: the alert.
         click("frmconfetq", "btnovaetiqueta"), click("frmconfetq", "btsalva_etiqueta"), shot("frmalerta", "alerta"),
         leave("frmalerta"),
         type("frmconfetq", "edtdescricao_etiqueta", "GONDOLA 40X25"), type("frmconfetq", "edtetq_largura", "40"),
         type("frmconfetq", "edtetq_altura", "25"), click("frmconfetq", "btsalva_etiqueta"),
         // A line of text and a barcode.
         click("frmconfetq", "btetq_novoitem"), type("frmedtitemetq", "edtetq_px", "2"),
         type("frmedtitemetq", "edtetq_py", "3"), type("frmedtitemetq", "edtliteral", "ARROZ TIPO 1 5KG"),
         shot("frmedtitemetq", "etiqueta-item"), click("frmedtitemetq", "btsalvar"),
         click("frmconfetq", "btetq_novoitem"), click("frmedtitemetq", "rbtipo1"), type("frmedtitemetq", "edtetq_px", "2"),
         type("frmedtitemetq", "edtetq_py", "10"), type("frmedtitemetq", "edtliteral", "7891234567895"),
         click("frmedtitemetq", "btsalvar"),
         shot("frmconfetq", "etiqueta"), click("frmconfetq", "btvolta_etiqueta"), shot("frmconfetq", "etiquetas"),
         leave("frmconfetq"),
         click("frmetiquetadora", "btnconfigcompras"), shot("frmconfigcompras", "compras"), leave("frmconfigcompras"),
         // A change not saved: the screen says so, and leaving asks.
         type("frmetiquetadora", "edtintervalo", "250"), shot("frmetiquetadora", "alteracoes-nao-salvas"),
         click("frmetiquetadora", "btvolta"), shot("frmalerta", "descartar-alteracoes"), click("frmalerta", "btok")},
        open("btimpressoras", "frmimpressoras", "impressoras"),
        {click("frmimpressoras", "btbuscamodelo_ta"), shot("frmmodelos", "modelos-de-impressora"), leave("frmmodelos"),
         leave("frmimpressoras")},
        open("btnpix", "frmconfigpix", "pix", false),
        {leave("frmconfigpix")},
        // The history, searched for the NFC-e's changes.
        {click("frmprinc", "bthistorico"), fillLogin(), click("frmsenha", "btok"),
         type("frmhistorico", "edtbusca", "NFCe"), shot("frmhistorico", "historico"), leave("frmhistorico"),
         {Act::Quit, "frmprinc"}},
    };
    std::vector<Step> steps;
    for (const auto& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

// A terminal whose data folder holds no shop's database yet.
std::vector<Step> newShopTour()
{
    return {click("frmprinc", "btta"), click("frmalerta", "btok"),
            type("Primeiro operador", "edtcodigo", "1"), type("Primeiro operador", "edtnome", "MARIA DA SILVA"),
            shot("Primeiro operador", "primeiro-operador"), {Act::End, "Primeiro operador"}};
}

// The demonstration terminal's printer models, so the picker lists some.
void addPrinterModels()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("screenshots"));
    db.setDatabaseName(QStringLiteral("terminal.db"));
    if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select count(*) from iescpos")) && q.next() && q.value(0).toInt() == 0) {
            const char* models[][4] = {
                {"EPSON TM-T20", "27,112,0,25,250", "29,86,0", "29,107,2"},
                {"BEMATECH MP-4200 TH", "27,118,140", "27,119", "29,107,73"},
                {"ELGIN I9", "27,112,0,60,120", "29,86,66,0", "29,107,67"},
            };
            for (const auto& m : models) {
                q.prepare(QStringLiteral("insert into iescpos (descricao, gaveta, guilhotina, barras) values (?, ?, ?, ?)"));
                for (const char* v : m)
                    q.addBindValue(QString::fromUtf8(v));
                q.exec();
            }
        }
    }
}

// Points this terminal at the folder without a database.
void pointAtNewShop(const QString& folder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("screenshots"));
    db.setDatabaseName(QStringLiteral("terminal.db"));
    if (db.open()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update path set dados = ?"));
        q.addBindValue(folder);
        q.exec();
    }
}

// The window an operator would be looking at: the top modal dialog, or the
// menu when none is open.
QWidget* onTop()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmprinc"))
            return w;
    return nullptr;
}

bool named(const QWidget* w, const char* name)
{
    return w->objectName() == QLatin1String(name) || w->windowTitle() == QString::fromUtf8(name);
}

QString describe(QWidget* w)
{
    if (!w)
        return QStringLiteral("no window");
    QString text = w->objectName() + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
    for (const QLabel* label : w->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            text += QStringLiteral("\n  ") + label->text();
    return text;
}

class Tour : public QObject {
    Q_OBJECT
public:
    Tour()
    {
        folder_ = qEnvironmentVariable("ZOP_SCREENSHOTS_DIR");
        newShop_ = qEnvironmentVariable("ZOP_SCREENSHOTS_NEW_SHOP");
        steps_ = newShop_.isEmpty() ? tour() : newShopTour();
        // Posted now, run once the program's event loop runs.
        QMetaObject::invokeMethod(this, &Tour::begin, Qt::QueuedConnection);
    }

private:
    void begin()
    {
        if (newShop_.isEmpty())
            addPrinterModels();
        else
            pointAtNewShop(newShop_);
        QSqlDatabase::removeDatabase(QStringLiteral("screenshots"));
        connect(&timer_, &QTimer::timeout, this, &Tour::poll);
        timer_.start(100);
    }

    void fail(const QString& why)
    {
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(why));
        timer_.stop();
        QCoreApplication::exit(1);
    }

    void poll()
    {
        if (next_ >= steps_.size())
            return;
        const Step& step = steps_[next_];
        QWidget* top = onTop();
        const bool ready = top && top->isVisible() && named(top, step.window);
        // Act only once the window has stayed on top a little: it has loaded
        // and painted.
        settled_ = ready ? settled_ + 1 : 0;
        waited_ = ready ? 0 : waited_ + 1;
        if (waited_ > 300) {
            fail(QStringLiteral("step %1 waited for %2; on top: %3").arg(next_).arg(QLatin1String(step.window), describe(top)));
            return;
        }
        if (settled_ < 6)
            return;
        settled_ = 0;
        ++next_;
        act(step, top);
    }

    void act(const Step& step, QWidget* window)
    {
        switch (step.act) {
        case Act::Shot: {
            const QString file = QDir(folder_).filePath(QLatin1String(step.name) + QStringLiteral(".png"));
            if (!window->grab().save(file))
                fail(QStringLiteral("cannot write ") + file);
            else
                std::printf("%s\n", qPrintable(file));
            return;
        }
        case Act::Click:
            if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(step.name)))
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            else
                fail(QStringLiteral("no button %1 on %2").arg(QLatin1String(step.name), QLatin1String(step.window)));
            return;
        case Act::Type:
            if (auto* box = window->findChild<QLineEdit*>(QLatin1String(step.name)))
                box->setText(QString::fromUtf8(step.text));
            else
                fail(QStringLiteral("no box %1 on %2").arg(QLatin1String(step.name), QLatin1String(step.window)));
            return;
        case Act::FillLogin: {
            auto* user = window->findChild<QLineEdit*>(QStringLiteral("edtuser"));
            auto* password = window->findChild<QLineEdit*>(QStringLiteral("edtsenha"));
            if (!user || !password) {
                fail(QStringLiteral("the login window has changed"));
                return;
            }
            user->setText(qEnvironmentVariable("ZOP_SCREENSHOTS_OPERATOR"));
            password->setText(qEnvironmentVariable("ZOP_SCREENSHOTS_PASSWORD"));
            return;
        }
        case Act::Leave:
            QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
            return;
        case Act::Quit:
            timer_.stop();
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            return;
        case Act::End:
            // Whatever dialog is still open: the pictures are taken.
            std::fflush(stdout);
            std::_Exit(0);
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int settled_ = 0;
    int waited_ = 0;
    QString folder_;
    QString newShop_;
    QTimer timer_;
};

class TourPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "roteiro.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        return key == QLatin1String("zopscreenshots") ? new Tour : nullptr;
    }
};

} // namespace

#include "roteiro.moc"
