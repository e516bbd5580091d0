#pragma once

#include <QImage>
#include <QString>

namespace zop::screens {

// A snapshot of the IP camera, or why there is none.
struct CameraSnapshot {
    QImage picture; // null when nothing usable came
    QString why;    // one short line for the operator; empty with a picture
};

// Fetches the camera's JPEG through the common download helper, which bounds
// the exchange in time and size and keeps the window painting meanwhile.
CameraSnapshot takeCameraSnapshot(const QString& address);

} // namespace zop::screens
