#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace zop {

// Fusion, with the group box frame drawn from its picture decoded as PNG by
// name. Fusion loads that picture by file name, which makes Qt load every
// image format plugin (GIF, ICO, JPEG: about 12 MB and tens of
// milliseconds) to guess a format it already knows, on the first screen
// with a group box. Everything drawn is Fusion's, to the pixel.
class GroupBoxFrameStyle : public QProxyStyle {
public:
    GroupBoxFrameStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // Puts it in place of Fusion when Fusion is the application's style; any
    // other style (a desktop's own) is left as it is.
    static void installOver(class QApplication& app);

private:
    const QPixmap& frame() const;

    // Read at the first frame drawn; held by the style, which the application owns.
    mutable QPixmap frame_;
    mutable bool frameRead_ = false;
};

} // namespace zop
