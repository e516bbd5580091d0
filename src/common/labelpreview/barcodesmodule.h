#pragma once

// The barcodes module (Zint): its table of functions.
#include "barcodesymbol.h"

namespace zop::labelpreview {

struct BarcodesModule {
    QByteArray (*placeholderData)(int TipoBarras);
    QByteArray (*qrPlaceholderData)();
    VectorSymbol (*encodeBarcode)(int TipoBarras, double barHeight, bool showText);
    VectorSymbol (*encodeQrCode)(int ErrorLevel);
};

} // namespace zop::labelpreview
