#include "frmalerta.h"

#include "common/outsidetext.h"
#include "ui_frmalerta.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zop {

namespace {

const QChar breakHere(0x200B); // zero-width space: a line may break there

// The alert ends on the key's press; the rest of that stroke (its repeats
// while held, its release) belongs to it too, not to the window beneath,
// where a held Enter would press the button that raised the alert again.
class KeyStrokeRest : public QObject {
public:
    explicit KeyStrokeRest(int key) : QObject(qApp), key_(key)
    {
        qApp->installEventFilter(this);
        // A release that never comes (the window lost the keyboard) frees the key.
        QTimer::singleShot(releaseBound, this, &QObject::deleteLater);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != key_)
            return false;
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            deleteLater(); // a new stroke
            return false;
        }
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            deleteLater();
        return true;
    }

private:
    static constexpr int releaseBound = 3000;
    int key_;
};

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u'-' || c == u'_' || c == u'.' || c == u',' || c == u';' || c == u':'
        || c == u'=' || c == u'&' || c == u'?';
}

// A word wider than the line (a folder path, an address) would be cut at
// the label's edge: it may break after its separators, and where a piece is
// still too wide, between any two characters.
QString breakableWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QString out;
    QString word;
    auto flush = [&] {
        if (metrics.horizontalAdvance(word) <= width) {
            out += word;
        } else {
            QString piece;
            for (qsizetype i = 0; i < word.size(); ++i) {
                const QChar c = word.at(i);
                if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width) {
                    out += breakHere;
                    piece.clear();
                }
                out += c;
                piece += c;
                if (isSeparator(c) && i + 1 < word.size()) {
                    out += breakHere;
                    piece.clear();
                }
            }
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c.isSpace()) {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

} // namespace

Tfrmalerta::Tfrmalerta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(std::make_unique<Ui::Tfrmalerta>())
{
    ui_->setupUi(this);
    designSize_ = size();
    designMessage_ = ui_->lbalerta->geometry();
    buttonsTop_ = ui_->btok->y();
    // The message lies in a frameless area that looks like the window
    // itself; only a text taller than maxMessageHeight makes it scroll.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("rolagem"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setGeometry(designMessage_);
    scroll_->setWidget(ui_->lbalerta);
    scroll_->viewport()->setAutoFillBackground(false);
    ui_->lbalerta->setAutoFillBackground(false);
    // Texts from files, servers and libraries are shown as they are.
    ui_->lbalerta->setTextFormat(Qt::PlainText);
    ui_->lbalerta->setGeometry(QRect(QPoint(0, 0), designMessage_.size()));
    setFixedSize(size());
    connect(ui_->btok, &QPushButton::clicked, this, [this] { answer(true); });
    connect(ui_->btcancela, &QPushButton::clicked, this, [this] { answer(false); });
    ui_->btok->installEventFilter(this);
    ui_->btcancela->installEventFilter(this);
}

Tfrmalerta::~Tfrmalerta() = default;

QLabel* Tfrmalerta::lbalerta() const { return ui_->lbalerta; }
QPushButton* Tfrmalerta::btok() const { return ui_->btok; }
QPushButton* Tfrmalerta::btcancela() const { return ui_->btcancela; }

void Tfrmalerta::showEvent(QShowEvent* event)
{
    // Before the dialog centres itself, so that it centres its final size.
    fitMessage();
    applyKind();
    QDialog::showEvent(event);
}

void Tfrmalerta::fitMessage()
{
    QLabel* label = ui_->lbalerta;
    if (label->text() != shown_)
        message_ = label->text();
    const QFontMetrics metrics(label->font());
    const int width = designMessage_.width();
    int areaHeight = designMessage_.height();
    if (!message_.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(message_) <= width) {
        // Fits on its line: the alert as designed.
        shown_ = message_;
        label->setWordWrap(false);
        label->setText(shown_);
        label->setGeometry(0, 0, width, areaHeight);
    } else {
        label->setWordWrap(true);
        const int chrome = designSize_.height() - designMessage_.height();
        const int screenRoom = screen() ? screen()->availableGeometry().height() - chrome - 80 : maxMessageHeight;
        const int tallest = std::max(designMessage_.height(), std::min(maxMessageHeight, screenRoom));
        auto wrapAt = [&](int lineWidth) {
            shown_ = breakableWords(message_, metrics, lineWidth);
            label->setText(shown_);
            // The label's own measure and the painter's may differ by a pixel.
            const QRect painted = metrics.boundingRect(QRect(0, 0, lineWidth, 100000),
                                                       int(label->alignment()) | Qt::TextWordWrap, shown_);
            return std::max(label->heightForWidth(lineWidth), painted.height()) + 2;
        };
        int needed = wrapAt(width);
        int labelWidth = width;
        if (needed > tallest) {
            labelWidth = width - scroll_->verticalScrollBar()->sizeHint().width();
            needed = wrapAt(labelWidth);
        }
        areaHeight = std::clamp(needed, designMessage_.height(), tallest);
        label->setGeometry(0, 0, labelWidth, std::max(needed, areaHeight));
    }
    const int grown = areaHeight - designMessage_.height();
    scroll_->setGeometry(designMessage_.x(), designMessage_.y(), width, areaHeight);
    for (QPushButton* b : {ui_->btok, ui_->btcancela})
        b->move(b->x(), buttonsTop_ + grown);
    setFixedSize(designSize_.width(), designSize_.height() + grown);
}

bool Tfrmalerta::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        applyKind();
    return QDialog::event(event);
}

void Tfrmalerta::applyKind()
{
    ui_->btcancela->setVisible(qual != 0);
    (qual == 2 ? ui_->btcancela : ui_->btok)->setFocus();
}

void Tfrmalerta::answer(bool yes)
{
    confirma = yes;
    done(yes ? Accepted : Rejected);
}

bool Tfrmalerta::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Space press the button that has the focus; Esc cancels.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            new KeyStrokeRest(key);
            answer(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            new KeyStrokeRest(key);
            answer(watched == ui_->btok);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmalerta::keyPressEvent(QKeyEvent* event)
{
    // Without a close box only the buttons end the alert; Esc anywhere cancels.
    if (event->key() == Qt::Key_Escape) {
        new KeyStrokeRest(event->key());
        answer(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool showAlert(const QString& message, int kind, QWidget* parent)
{
    Tfrmalerta form(parent);
    form.lbalerta()->setText(visibleControls(message));
    form.qual = kind;
    form.exec();
    return form.confirma;
}

} // namespace zop
