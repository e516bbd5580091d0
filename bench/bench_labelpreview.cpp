// Drawing the preview of a label layout of 50 mixed elements into an image:
// from the stored elements (placing them and making their symbols), again
// from a preview already made, and as the layouts screen refreshes it: the
// elements read again from etiq1 of a folder database, then drawn. Prints the
// median, minimum and maximum of several runs, in milliseconds.
//   bench_labelpreview [runs]
#include "common/labelpreview/labelpreview.h"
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

// 20 text lines, 11 barcodes (one of each type), 5 QR codes, 9 boxes, 5 lines.
QList<LabelElement> fiftyElements()
{
    QList<LabelElement> elements;
    for (int i = 0; i < 20; ++i)
        elements << LabelElement{.operacao = LinhaDeTexto, .Orientacao = i % 4, .Horizontal = (i * 7) % 80,
                                 .Vertical = (i * 3) % 50, .fonte = QString::number(1 + i % 5),
                                 .MultiplicadorH = 1 + i % 2, .MultiplicadorV = 1 + i % 3,
                                 .ImprimirReverso = i % 3 == 0, .texto = QStringLiteral("PRODUTO %1").arg(i)};
    for (int i = 0; i < 11; ++i)
        elements << LabelElement{.operacao = CodigoDeBarras, .Horizontal = (i * 9) % 60, .Vertical = (i * 5) % 40,
                                 .TipoBarras = i, .LarguraBarraFina = 2, .AlturaCodBarras = 8, .ExibeCodigo = i % 3};
    for (int i = 0; i < 5; ++i)
        elements << LabelElement{.operacao = QRCode, .Horizontal = 70 + i * 3, .Vertical = i * 10,
                                 .LarguraModulo = 3, .ErrorLevel = i % 4};
    for (int i = 0; i < 9; ++i)
        elements << LabelElement{.operacao = Retangulo, .Horizontal = i * 10, .Vertical = i * 5,
                                 .EspessuraVertical = 1, .EspessuraHorizontal = 1, .Altura = 10, .Largura = 15};
    for (int i = 0; i < 5; ++i)
        elements << LabelElement{.operacao = LinhaDeTracado, .Horizontal = 0, .Vertical = 10 + i * 10,
                                 .EspessuraHorizontal = 1, .Altura = 0, .Largura = 100};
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

template<typename Run>
QList<double> time(int runs, Run run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        times << clock.nsecsElapsed() / 1e6;
    }
    return times;
}

void report(const char* name, QList<double> times)
{
    std::sort(times.begin(), times.end());
    const auto n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-34s median %8.3f ms   min %8.3f ms   max %8.3f ms   (%lld runs)\n", name, median,
                times.first(), times.last(), static_cast<long long>(n));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 51;

    const QList<LabelElement> elements = fiftyElements();
    QImage image(100 * int(pixelsPerMm), 60 * int(pixelsPerMm), QImage::Format_RGB32);
    drawInto(image, LabelPreview(layout, elements)); // loads the fonts

    report("50 elements, from stored elements", time(runs, [&] { drawInto(image, LabelPreview(layout, elements)); }));
    const LabelPreview made(layout, elements);
    report("50 elements, preview already made", time(runs, [&] { drawInto(image, made); }));

    zop::test::ScriptedUi ui;
    zop::test::TestTerminal terminal;
    terminal.connectFresh(zop::test::Engine::Sqlite);
    auto& dm = terminal.dm();
    store(dm, elements);
    dm.tbletiquetas.open();
    dm.tbletiq1.open();
    report("50 elements, read again from etiq1", time(runs, [&] {
               dm.tbletiq1.refresh();
               drawInto(image, LabelPreview(zop::screens::labels::previewLayout(dm.tbletiquetas),
                                            zop::screens::labels::previewElements(dm.tbletiq1)));
           }));
    return 0;
}
