#include "frmconfigcompras.h"

#include "ui_frmconfigcompras.h"

#include "common/guarded.h"
#include "common/uiservices.h"
#include "data/dm.h"
#include "frmconfigcomprasbindings.h"
#include "screens/framework/controls.h"
#include "screens/framework/keys.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace zop::screens {

namespace {

const QString wrongCodeAlert = QStringLiteral("Configuração Habilitada somente para o administrador");

// The part of the default margin's caption before its blank gap.
const QString marginLead = QStringLiteral("Usar margem Padrão de ");

} // namespace

bool isAdministratorCode(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const AppSettings& settings = dm().appSettings();
    for (const QString& password : {settings.tablePassword1(), settings.tablePassword2()})
        if (!password.isEmpty() && typed == password.toUpper())
            return true;
    return false;
}

Tfrmconfigcompras::Tfrmconfigcompras(QWidget* parent)
    : Screen(parent),
      ui_(std::make_unique<Ui::Tfrmconfigcompras>()),
      confignf_(dm().tblconfignf)
{
    bind(confignf_, purchases::purchaseSettings);
    ui_->setupUi(this);
    for (const QString& name : purchases::unlockedControls)
        findControl<QWidget>(*this, name)->hide();
    setFocusOrder(*this, purchases::focusOrder);

    KeyRules code;
    code.upperCase = true;
    code.functionKeys = {{Qt::Key_Return, [this] { checkCode(); }}, {Qt::Key_Enter, [this] { checkCode(); }}};
    attachKeys(*ui_->edtuser, code);
    showMaskAs(*this, {QStringLiteral("edtuser")}, QLatin1Char('*'));

    ui_->edtmargempadrao->raise();
    ui_->cbmargempadrao->installEventFilter(this);
    onClick(ui_->btnsalva, [this] {
        // In a transaction, so the shop's one record is held and read as it
        // stands: other terminals write its other fields at any time.
        saveAll(&dm().dbdadosbd);
        accept();
    });

    adjustSize();
    centreOnScreen();
}

void Tfrmconfigcompras::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tfrmconfigcompras::~Tfrmconfigcompras() = default;

void Tfrmconfigcompras::load()
{
    confignf_.reopen();
    loadAll();
    if (locked_)
        ui_->edtuser->setFocus();
}

void Tfrmconfigcompras::checkCode()
{
    if (isAdministratorCode(ui_->edtuser->text()))
        liberaacesso();
    else
        ui().alerta(wrongCodeAlert, 1);
}

void Tfrmconfigcompras::liberaacesso()
{
    locked_ = false;
    ui_->edtuser->hide();
    ui_->Label1->hide();
    for (const QString& name : purchases::unlockedControls)
        findControl<QWidget>(*this, name)->show();
    resize(size().expandedTo(sizeHint()));
    // Grown for the settings, it stays centred on the screen.
    centreOnScreen();
    placeMarginInGap();
    ui_->cbmargem->setFocus();
}

bool Tfrmconfigcompras::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->cbmargempadrao && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeMarginInGap();
    return Screen::eventFilter(watched, event);
}

// The margin box sits in the blanks of "Usar margem Padrão de ... %",
// wherever the layout puts the check box.
void Tfrmconfigcompras::placeMarginInGap()
{
    QCheckBox& box = *ui_->cbmargempadrao;
    QStyleOptionButton option;
    option.initFrom(&box);
    option.text = box.text();
    const QRect text = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
    const QFontMetrics metrics = box.fontMetrics();
    const int gapStart = metrics.horizontalAdvance(marginLead);
    const int gapEnd = metrics.horizontalAdvance(box.text().left(box.text().lastIndexOf(QLatin1Char('%'))))
                       - metrics.horizontalAdvance(QLatin1Char(' '));
    const int height = std::min(ui_->edtmargempadrao->sizeHint().height(), box.height());
    ui_->edtmargempadrao->setGeometry(box.x() + text.x() + gapStart, box.y() + (box.height() - height) / 2,
                                      std::max(gapEnd - gapStart, 20), height);
}

} // namespace zop::screens
