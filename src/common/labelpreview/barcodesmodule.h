#pragma once

// The barcodes module (Zint): its functions, listed once.
#include "barcodesymbol.h"
#include "common/modules/module.h"

#define ZOP_BARCODES_FUNCTIONS(X)                                                                        \
    X(QByteArray, placeholderData, (int TipoBarras), (TipoBarras))                                       \
    X(QByteArray, qrPlaceholderData, (), ())                                                             \
    X(VectorSymbol, encodeBarcode, (int TipoBarras, double barHeight, bool showText),                    \
      (TipoBarras, barHeight, showText))                                                                 \
    X(VectorSymbol, encodeQrCode, (int ErrorLevel), (ErrorLevel))

namespace zop::labelpreview {

ZOP_MODULE_TABLE_TYPE(BarcodesModule, ZOP_BARCODES_FUNCTIONS)

} // namespace zop::labelpreview
