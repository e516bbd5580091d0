/*
 * Builds the main menu from the screen registry: an entry that has a menu part becomes a button,
 * in registry order, and its click handler opens the screen by name after an access check where
 * the entry asks for one. The close, terminal copy and history buttons are added by hand below
 * them. Keys reach formKeyDown() by two ways, the filter on the buttons and the form's own
 * keyPressEvent(), so they act the same wherever the focus is.
 */
#include "frmprinc.h"

#include "autoriza.h"
#include "common/guarded.h"
#include "data/history/author.h"
#include "history/frmhistorico.h"
#include "screens/transfer/frmcopiaterminal.h"
#include "version.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zop {

QList<MenuButton> menuButtons()
{
    QList<MenuButton> buttons;
    for (const auto& entry : screens::allScreens())
        if (entry.menu)
            buttons << *entry.menu;
    return buttons;
}

// The cast gives nullptr both when there is no main form and when the main form is of another
// class, so callers must test the result.
Tfrmprinc* frmprinc()
{
    return qobject_cast<Tfrmprinc*>(mainForm());
}

Tfrmprinc::Tfrmprinc(QWidget* parent)
    : MainForm(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmprinc"));
    becomeMainForm();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);

    auto* title = new QLabel(QStringLiteral("Configurações"), this);
    title->setObjectName(QStringLiteral("lbtitulo"));
    title->setAlignment(Qt::AlignCenter);
    // Colours by palette, not style sheet: a style sheet brings its own
    // style engine into the start-up.
    title->setAutoFillBackground(true);
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::Window, QColor(0, 0, 128));
    titleColours.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titleColours);
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setMinimumHeight(60);
    layout->addWidget(title);

    auto addButton = [&](const char* control, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(control));
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
        // The filter sees a key before the button does; without it the button would handle the
        // arrow keys itself and formKeyDown() would not get them first.
        b->installEventFilter(this);
        layout->addWidget(b);
        return b;
    };
    for (const auto& entry : screens::allScreens()) {
        if (!entry.menu)
            continue;
        QPushButton* b = addButton(entry.menu->control, QString::fromUtf8(entry.menu->caption));
        // The handler keeps a reference to entry, not a copy, so the list behind allScreens() must
        // outlive this window and must not be rebuilt while it exists.
        onClick(b, [&entry] {
            if (entry.menu->guarded && !guardaacesso())
                return;
            // Declared as a named local so that it lives until openScreen() has returned; a
            // temporary would end before the screen opens.
            const history::Acting acting(entry.menu->guarded);
            screens::openScreen(entry.name, mainWindow());
        });
    }
    QPushButton* btvolta = addButton("btvolta", QStringLiteral("ESC - Fechar"));
    QPalette closeColours = btvolta->palette();
    closeColours.setColor(QPalette::ButtonText, Qt::red);
    btvolta->setPalette(closeColours);
    QFont closeFont = btvolta->font();
    closeFont.setBold(true);
    btvolta->setFont(closeFont);
    connect(btvolta, &QPushButton::clicked, this, &QWidget::close);
    // Below the menu's own buttons, guarded as the screens are: it writes
    // this terminal's settings.
    onClick(addButton("btcopiarterminal", QStringLiteral("Copiar configuração do terminal")), [] {
        if (guardaacesso())
            screens::transfer::openTerminalCopy(mainWindow());
    });
    // Below the settings areas: who changed what, guarded as they are.
    onClick(addButton("bthistorico", QStringLiteral("Histórico de alterações")), [] {
        if (guardaacesso())
            openHistory(mainWindow());
    });

    // The height comes from the layout, so this must follow the last addButton(): a button added
    // later would be squeezed into a height worked out without it.
    setFixedSize(420, sizeHint().height());
    // Needs the final size set above. With an available area of 1920 x 1040 at the origin and a
    // window 600 high, the centres are (959, 519) and (209, 299), so the window goes to (750,
    // 220).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(versionCaption());
}

Tfrmprinc::~Tfrmprinc() = default;

QPushButton* Tfrmprinc::button(const QString& control) const
{
    return findChild<QPushButton*>(control, Qt::FindDirectChildrenOnly);
}

QString Tfrmprinc::versionCaption()
{
    return QStringLiteral("Configuração do sistema - v. %1.%2.%3.%4")
        .arg(version::major)
        .arg(version::minor)
        .arg(version::patch)
        .arg(version::build);
}

bool Tfrmprinc::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        setWindowTitle(versionCaption());
    return QWidget::event(event);
}

// Returns true when the key was used, which tells both callers to stop its normal handling.
bool Tfrmprinc::formKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus widget is the application's, so the window() test keeps Enter from clicking a
        // button that belongs to another window.
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == this) {
            b->click();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    default:
        return false;
    }
}

bool Tfrmprinc::eventFilter(QObject* watched, QEvent* event)
{
    // A key that formKeyDown() declines, such as Space, goes on to the button, which then clicks
    // as usual.
    if (event->type() == QEvent::KeyPress && formKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void Tfrmprinc::keyPressEvent(QKeyEvent* event)
{
    if (!formKeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

} // namespace zop
