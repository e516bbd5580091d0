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

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

enum class Act { Shot, Click, Type, Login, Leave, Quit };

struct Step {
    Act act;
    const char* window; // object name of the window that must be on top
    const char* name = ""; // control, or the picture's file name
    const char* text = "";
};

Step shot(const char* window, const char* picture) { return {Act::Shot, window, picture}; }
Step click(const char* window, const char* button) { return {Act::Click, window, button}; }
Step type(const char* window, const char* box, const char* text) { return {Act::Type, window, box, text}; }
Step login() { return {Act::Login, "frmsenha"}; }
Step leave(const char* window) { return {Act::Leave, window}; }

// A guarded menu button asks for the operator first.
std::vector<Step> open(const char* button, const char* window, const char* picture, bool guarded = true)
{
    std::vector<Step> steps{click("frmprinc", button)};
    if (guarded)
        steps.push_back(login());
    steps.push_back(shot(window, picture));
    return steps;
}

std::vector<Step> tour()
{
    std::vector<std::vector<Step>> parts{
        {shot("frmprinc", "menu")},
        open("btdados", "frmbd", "banco-de-dados", false),
        {leave("frmbd")},
        open("btta", "frmterminal", "terminal"),
        {click("frmterminal", "btnconfigtef"), shot("frmconfigtef", "tef"), leave("frmconfigtef"), leave("frmterminal")},
        open("btnfce", "frmconfignfce", "nfce"),
        {leave("frmconfignfce")},
        open("btconfignfe", "frmconfignfe", "nfe"),
        {leave("frmconfignfe")},
        open("btnfe", "frmconfnf", "documentos-fiscais"),
        {click("frmconfnf", "btconfig"), shot("frmconfignf", "transmissao"), leave("frmconfignf"), leave("frmconfnf")},
        open("btetiquetadora", "frmetiquetadora", "configuracoes-gerais"),
        {click("frmetiquetadora", "btmodelos_etiquetas"), shot("frmconfetq", "etiquetas"),
         click("frmconfetq", "btnovaetiqueta"), type("frmconfetq", "edtdescricao_etiqueta", "GONDOLA 40X25"),
         click("frmconfetq", "btsalva_etiqueta"), shot("frmconfetq", "etiqueta"),
         click("frmconfetq", "btetq_novoitem"), shot("frmedtitemetq", "etiqueta-item"), leave("frmedtitemetq"),
         leave("frmconfetq"),
         click("frmetiquetadora", "btnconfigcompras"), shot("frmconfigcompras", "compras"), leave("frmconfigcompras"),
         leave("frmetiquetadora")},
        open("btimpressoras", "frmimpressoras", "impressoras"),
        {click("frmimpressoras", "btbuscamodelo_ta"), shot("frmmodelos", "modelos-de-impressora"), leave("frmmodelos"),
         leave("frmimpressoras")},
        open("btnpix", "frmconfigpix", "pix", false),
        {leave("frmconfigpix"), {Act::Quit, "frmprinc"}},
    };
    std::vector<Step> steps;
    for (const auto& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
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
    Tour() : steps_(tour())
    {
        folder_ = qEnvironmentVariable("ZOP_SCREENSHOTS_DIR");
        // Posted now, run once the program's event loop runs.
        QMetaObject::invokeMethod(this, &Tour::begin, Qt::QueuedConnection);
    }

private:
    void begin()
    {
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
        const bool ready = top && top->isVisible() && top->objectName() == QLatin1String(step.window);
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
        case Act::Login: {
            auto* user = window->findChild<QLineEdit*>(QStringLiteral("edtuser"));
            auto* password = window->findChild<QLineEdit*>(QStringLiteral("edtsenha"));
            auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("btok"));
            if (!user || !password || !ok) {
                fail(QStringLiteral("the login window has changed"));
                return;
            }
            user->setText(qEnvironmentVariable("ZOP_SCREENSHOTS_OPERATOR"));
            password->setText(qEnvironmentVariable("ZOP_SCREENSHOTS_PASSWORD"));
            QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        case Act::Leave:
            QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
            return;
        case Act::Quit:
            timer_.stop();
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            return;
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int settled_ = 0;
    int waited_ = 0;
    QString folder_;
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
