#include "common/labelpreview/labelpreviewwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zop::labelpreview {

namespace {

constexpr int margin = 8; // pixels around what is drawn

} // namespace

LabelPreviewWidget::LabelPreviewWidget(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    rebuild();
}

void LabelPreviewWidget::setLayout(const LabelLayout& layout)
{
    layout_ = layout;
    rebuild();
}

void LabelPreviewWidget::setElements(const QList<LabelElement>& elements)
{
    elements_ = elements;
    rebuild();
}

void LabelPreviewWidget::setHighlighted(int element)
{
    preview_.setHighlighted(element);
    update();
}

void LabelPreviewWidget::rebuild()
{
    const int highlighted = preview_.highlighted();
    preview_ = LabelPreview(layout_, elements_);
    preview_.setHighlighted(highlighted);
    update();
}

double LabelPreviewWidget::pixelsPerMm() const
{
    const QRectF bounds = preview_.bounds();
    const double mm = millimetresPerUnit(layout_);
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return 1;
    const double across = (width() - 2 * margin) / (bounds.width() * mm);
    const double down = (height() - 2 * margin) / (bounds.height() * mm);
    return std::max(0.01, std::min(across, down));
}

QPointF LabelPreviewWidget::labelOrigin() const
{
    const double factor = pixelsPerMm() * millimetresPerUnit(layout_);
    const QRectF bounds = preview_.bounds();
    const QSizeF drawn = bounds.size() * factor;
    const QPointF corner((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    return corner - bounds.topLeft() * factor;
}

QSize LabelPreviewWidget::sizeHint() const
{
    return QSize(320, 240);
}

QSize LabelPreviewWidget::minimumSizeHint() const
{
    return QSize(80, 60);
}

void LabelPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    const double scale = pixelsPerMm();
    painter.translate(labelOrigin());

    // The label's edge, just outside it so that it covers nothing drawn.
    const QRectF label = preview_.labelRect();
    const double factor = scale * millimetresPerUnit(layout_);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawRect(QRectF(label.topLeft() * factor, label.size() * factor).adjusted(-1, -1, 0, 0));

    preview_.paint(painter, scale);
}

void LabelPreviewWidget::mousePressEvent(QMouseEvent* event)
{
    const int element = preview_.elementAt(event->position() - labelOrigin(), pixelsPerMm());
    if (element >= 0)
        emit elementClicked(element);
    QWidget::mousePressEvent(event);
}

} // namespace zop::labelpreview
