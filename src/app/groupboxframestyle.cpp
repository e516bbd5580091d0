/*
 * Draws the group box frame from a picture that is read once, and leaves other elements to the
 * Fusion style it wraps. If the picture can't be read, the frame goes to Fusion as well.
 */
#include "groupboxframestyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <qdrawutil.h>

namespace zop {

namespace {

// Fusion's picture and measures for the frame.
const QString fusionFramePicture = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int fusionFrameTopMargin = 3;
constexpr int fusionFramePictureBorder = 6;

} // namespace

const QPixmap& GroupBoxFrameStyle::frame() const
{
    if (!frameRead_) {
        // Set before the read, so a failed read is not tried again at the next paint; frame_ then
        // stays null.
        frameRead_ = true;
        QImageReader reader(fusionFramePicture, "png");
        reader.setAutoDetectImageFormat(false);
        frame_ = QPixmap::fromImage(reader.read());
    }
    return frame_;
}

GroupBoxFrameStyle::GroupBoxFrameStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    if (element != PE_FrameGroupBox || frame().isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    int top = fusionFrameTopMargin;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // The frame starts below the title or check box. With an indicator of 14 and a font height of
    // 16, top is 3 + 16 = 19; a plain untitled box keeps 3.
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0),
                      QMargins(fusionFramePictureBorder, fusionFramePictureBorder, fusionFramePictureBorder, fusionFramePictureBorder), frame());
}

void GroupBoxFrameStyle::installOver(QApplication& app)
{
    // QApplication takes ownership of the new style.
    if (app.style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0)
        QApplication::setStyle(new GroupBoxFrameStyle);
}

} // namespace zop
