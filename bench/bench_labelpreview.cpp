// Drawing the preview of a label layout of 5, 50 and 500 mixed elements
// into an image: from the stored elements (placing them and making their
// symbols) against its floor, a bare drawing of the same: Zint's symbols
// for the codes and plain QPainter calls for the texts, bars, boxes and
// lines; and, at 50, as the layouts screen refreshes it (the elements read
// again from etiq1 of a folder database, then drawn) against the same
// floor. Pairs run in alternating order.
//   bench_labelpreview [runs]
#include "common/labelpreview/barcodesymbol.h"
#include "common/labelpreview/labelpreview.h"
#include "pairs.h"
#include "screens/general/labelfeed.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cstdio>

using namespace zop::labelpreview;

namespace {

// 100 x 60 mm at 8 pixels a millimetre, about what the layouts screen shows.
constexpr double pixelsPerMm = 8;
const LabelLayout layout{.ETQ_Unidade = Milimetros, .ETQ_DPI = 0, .ETQ_Largura = 100, .ETQ_Altura = 60};

// Of every ten elements: four text lines, two barcodes (the types in turn),
// one QR code, two boxes and one line.
QList<LabelElement> elementsOf(int count)
{
    static const Operacao mix[10] = {LinhaDeTexto, LinhaDeTexto, LinhaDeTexto, LinhaDeTexto, CodigoDeBarras,
                                     CodigoDeBarras, QRCode, Retangulo, Retangulo, LinhaDeTracado};
    QList<LabelElement> elements;
    for (int i = 0; i < count; ++i) {
        switch (mix[i % 10]) {
        case LinhaDeTexto:
            elements << LabelElement{.operacao = LinhaDeTexto, .Orientacao = i % 4, .Horizontal = (i * 7) % 80,
                                     .Vertical = (i * 3) % 50, .fonte = QString::number(1 + i % 5),
                                     .MultiplicadorH = 1 + i % 2, .MultiplicadorV = 1 + i % 3,
                                     .ImprimirReverso = i % 3 == 0, .texto = QStringLiteral("PRODUTO %1").arg(i)};
            break;
        case CodigoDeBarras:
            elements << LabelElement{.operacao = CodigoDeBarras, .Horizontal = (i * 9) % 60, .Vertical = (i * 5) % 40,
                                     .TipoBarras = (i / 5) % tiposDeBarras, .LarguraBarraFina = 2,
                                     .AlturaCodBarras = 8, .ExibeCodigo = i % 3};
            break;
        case QRCode:
            elements << LabelElement{.operacao = QRCode, .Horizontal = 70 + (i % 9) * 3, .Vertical = (i * 10) % 50,
                                     .LarguraModulo = 3, .ErrorLevel = i % 4};
            break;
        case Retangulo:
            elements << LabelElement{.operacao = Retangulo, .Horizontal = (i * 10) % 90, .Vertical = (i * 5) % 50,
                                     .EspessuraVertical = 1, .EspessuraHorizontal = 1, .Altura = 10, .Largura = 15};
            break;
        default:
            elements << LabelElement{.operacao = LinhaDeTracado, .Horizontal = 0, .Vertical = (i * 10) % 60,
                                     .EspessuraHorizontal = 1, .Altura = 0, .Largura = 100};
            break;
        }
    }
    return elements;
}

// The layout and its elements stored as the element editor stores them.
void store(zop::Tdm& dm, const QList<LabelElement>& elements)
{
    dm.dbdadosbd.run(QStringLiteral("insert into etiquetas (descricao, ETQ_Unidade, ETQ_DPI, ETQ_Largura, ETQ_Altura) "
                                    "values ('BENCH', ?, ?, ?, ?)"),
                     {layout.ETQ_Unidade, layout.ETQ_DPI, layout.ETQ_Largura, layout.ETQ_Altura});
    QSqlQuery last = dm.dbdadosbd.run(QStringLiteral("select max(codigo) from etiquetas"));
    last.next();
    const QVariant numero = last.value(0);
    for (const LabelElement& e : elements)
        dm.dbdadosbd.run(
            QStringLiteral("insert into etiq1 (numero, operacao, Orientacao, Horizontal, Vertical, fonte, "
                           "MultiplicadorH, MultiplicadorV, ImprimirReverso, TipoBarras, LarguraBarraFina, "
                           "AlturaCodBarras, ExibeCodigo, EspessuraVertical, EspessuraHorizontal, Altura, Largura, "
                           "LarguraModulo, ErrorLevel, dado_fonte, dado_literal) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {numero, e.operacao, e.Orientacao, e.Horizontal, e.Vertical, e.fonte, e.MultiplicadorH, e.MultiplicadorV,
             e.ImprimirReverso, e.TipoBarras, e.LarguraBarraFina, e.AlturaCodBarras, e.ExibeCodigo,
             e.EspessuraVertical, e.EspessuraHorizontal, e.Altura, e.Largura, e.LarguraModulo, e.ErrorLevel, e.texto});
}

void drawInto(QImage& image, const LabelPreview& preview)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    preview.paint(painter, pixelsPerMm);
}

void drawSymbol(QPainter& painter, const VectorSymbol& symbol, QPointF at, double module)
{
    for (const QRectF& bar : symbol.bars)
        painter.fillRect(QRectF(at + bar.topLeft() * module, bar.size() * module), Qt::black);
    for (const SymbolText& t : symbol.texts)
        painter.drawText(at + t.position * module, t.text);
}

// The floor: the same elements drawn bare, each symbol made by Zint anew.
double bareDrawingMs(QImage& image, const QList<LabelElement>& elements)
{
    QElapsedTimer clock;
    clock.start();
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const LabelElement& e : elements) {
        const QPointF at(e.Horizontal * pixelsPerMm, e.Vertical * pixelsPerMm);
        switch (e.operacao) {
        case LinhaDeTexto: {
            QFont font;
            font.setPixelSize(int(3 * pixelsPerMm * e.MultiplicadorV));
            painter.setFont(font);
            painter.save();
            painter.translate(at);
            painter.rotate(90.0 * e.Orientacao);
            painter.drawText(QPointF(0, 0), e.texto);
            painter.restore();
            break;
        }
        case CodigoDeBarras:
            drawSymbol(painter, encodeBarcode(e.TipoBarras, e.AlturaCodBarras * 4.0, e.ExibeCodigo != Nao), at,
                       e.LarguraBarraFina);
            break;
        case QRCode:
            drawSymbol(painter, encodeQrCode(e.ErrorLevel), at, e.LarguraModulo);
            break;
        default:
            painter.drawRect(QRectF(at, QSizeF(e.Largura, e.Altura) * pixelsPerMm));
            break;
        }
    }
    painter.end();
    return clock.nsecsElapsed() / 1e6;
}

template <typename Run>
double timed(Run run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 31;

    QImage image(100 * int(pixelsPerMm), 60 * int(pixelsPerMm), QImage::Format_RGB32);
    // Fonts and the barcodes' module loaded once, outside the figures.
    drawInto(image, LabelPreview(layout, elementsOf(10)));
    bareDrawingMs(image, elementsOf(10));

    for (int count : {5, 50, 500}) {
        const QList<LabelElement> elements = elementsOf(count);
        const auto p = zop::bench::pairwise(
            runs, [&] { return timed([&] { drawInto(image, LabelPreview(layout, elements)); }); },
            [&] { return bareDrawingMs(image, elements); });
        zop::bench::printPairs(qPrintable(QStringLiteral("label preview, %1 elements").arg(count)), "ms", p, 1.5);
    }

    zop::test::ScriptedUi ui;
    zop::test::TestTerminal terminal;
    terminal.connectFresh(zop::test::Engine::Sqlite);
    auto& dm = terminal.dm();
    const QList<LabelElement> fifty = elementsOf(50);
    store(dm, fifty);
    dm.tbletiquetas.open();
    dm.tbletiq1.open();
    const auto p = zop::bench::pairwise(
        runs,
        [&] {
            return timed([&] {
                dm.tbletiq1.refresh();
                drawInto(image, LabelPreview(zop::screens::labels::previewLayout(dm.tbletiquetas),
                                             zop::screens::labels::previewElements(dm.tbletiq1)));
            });
        },
        [&] { return bareDrawingMs(image, fifty); });
    zop::bench::printPairs("label preview, 50 read again from etiq1", "ms", p, 1.5);
    return 0;
}
