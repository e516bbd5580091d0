// What the program calls; the work is done in the barcodes module.
#include "barcodesmodule.h"

#include "common/modules/module.h"

namespace zop::labelpreview {

namespace {

const BarcodesModule& module()
{
    return modules::load<BarcodesModule>("barcodes");
}

} // namespace

QByteArray placeholderData(int TipoBarras)
{
    return module().placeholderData(TipoBarras);
}

QByteArray qrPlaceholderData()
{
    return module().qrPlaceholderData();
}

VectorSymbol encodeBarcode(int TipoBarras, double barHeight, bool showText)
{
    return module().encodeBarcode(TipoBarras, barHeight, showText);
}

VectorSymbol encodeQrCode(int ErrorLevel)
{
    return module().encodeQrCode(ErrorLevel);
}

} // namespace zop::labelpreview
