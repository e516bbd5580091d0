#pragma once

#include "common/labelpreview/labelpreview.h"

#include <QWidget>

namespace zop::labelpreview {

// The preview of a layout, scaled to fit the widget with whatever is drawn off
// the label. A click on an element reports its index.
class LabelPreviewWidget : public QWidget {
    Q_OBJECT

public:
    explicit LabelPreviewWidget(QWidget* parent = nullptr);

    using QWidget::setLayout; // the widget's own layout of children stays reachable
    void setLayout(const LabelLayout& layout);
    void setElements(const QList<LabelElement>& elements);
    void setHighlighted(int element);

    const LabelPreview& preview() const { return preview_; }

    // The scale and the place of the label's corner at the widget's current size.
    double pixelsPerMm() const;
    QPointF labelOrigin() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void elementClicked(int element);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();

    LabelLayout layout_;
    QList<LabelElement> elements_;
    LabelPreview preview_;
};

} // namespace zop::labelpreview
