/*
 * Checks how label elements are turned into placed items, into pixels and into clicks on a widget.
 * Elements and a LabelLayout go into a LabelPreview; items(scale) gives each drawn element's
 * rectangle in layout units and in pixels, and render(scale) paints them at the same scale, given
 * in pixels per millimetre. Geometry is compared with sizes worked out by hand from font dots and
 * barcode modules, while painting is judged by counting pixels of certain colours inside the item
 * rectangles. Several cases share one six-element fixture and refer to its elements by position,
 * so its order matters. The last case drives the same data through LabelPreviewWidget.
 */
#include "common/labelpreview/barcodesymbol.h"
#include "common/labelpreview/labelpainting.h"
#include "common/labelpreview/labelpreview.h"
#include "common/labelpreview/labelpreviewwidget.h"

#include <QSignalSpy>
#include <QTest>

// Lets a LabelElement travel through a QTest data column as a QVariant. It has to stand at global
// scope and ahead of the addColumn and QFETCH uses of the type.
Q_DECLARE_METATYPE(zop::labelpreview::LabelElement)

using namespace zop::labelpreview;

namespace {

// One dot of the fonts' 203 DPI reference, in millimetres.
const double fontDotMm = 25.4 / 203;

// Splits at mid grey, so blurred edge pixels count as ink only when they are at least about half
// covered. Pure red has a grey value of 87 and also passes.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Accepts strong red only: black fails on the red channel, white on green and blue.
bool isWarning(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// Accepts strong blue and ignores green. White fails because its red is 255, black because its
// blue is 0.
bool isHighlight(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 120;
}

// The area is clipped to the image first, because items may run off the label and pixel() must not
// be asked for points outside. QRect's bottom() and right() are inclusive, hence the <= in the
// loops; an empty intersection counts as 0.
int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Position is in layout units, while wider and taller are whole multipliers of the font's own dot
// size. Designated initialisers must follow the declaration order of the fields, here and in the
// helpers below.
LabelElement textLine(int x, int y, const QString& text, const QString& font, int wider, int taller)
{
    return LabelElement{.operacao = LinhaDeTexto, .Horizontal = x, .Vertical = y, .fonte = font,
                        .MultiplicadorH = wider, .MultiplicadorV = taller, .ImprimirReverso = false,
                        .texto = text};
}

// Width comes before height here, the reverse of the field order. The vertical thickness is that
// of the left and right sides, the horizontal one that of the top and bottom.
LabelElement box(int x, int y, int width, int height, int vertical, int horizontal)
{
    return LabelElement{.operacao = Retangulo, .Horizontal = x, .Vertical = y, .EspessuraVertical = vertical,
                        .EspessuraHorizontal = horizontal, .Altura = height, .Largura = width};
}

// The units are mixed: position and bar height are in layout units, but the narrow bar is counted
// in dots even on a millimetre layout.
LabelElement barcode(int x, int y, int tipo, int narrowDots, int height, int exibe)
{
    return LabelElement{.operacao = CodigoDeBarras, .Horizontal = x, .Vertical = y, .TipoBarras = tipo,
                        .LarguraBarraFina = narrowDots, .AlturaCodBarras = height, .ExibeCodigo = exibe};
}

// There is no data argument; the symbol is built from the fixed text of qrPlaceholderData(), so
// its size depends only on the error level and the module width.
LabelElement qrCode(int x, int y, int moduleDots, int errorLevel)
{
    return LabelElement{.operacao = QRCode, .Horizontal = x, .Vertical = y, .LarguraModulo = moduleDots,
                        .ErrorLevel = errorLevel};
}

// A 60 x 40 mm label at 203 DPI; the last element runs off its right edge.
const LabelLayout mmLayout{.ETQ_Unidade = Milimetros, .ETQ_DPI = 0, .ETQ_Largura = 60, .ETQ_Altura = 40};

// Tests index this list by position: 1 is the box that gets highlighted, 4 the QR code that gets
// clicked and 5 the text that overflows. Append new elements at the end and adjust the size
// checks. The elements do not overlap, which lets colours be counted item by item.
QList<LabelElement> mmFixture()
{
    // Altura is 0 on purpose: the line's height must then come from its horizontal thickness.
    LabelElement line{.operacao = LinhaDeTracado, .Horizontal = 40, .Vertical = 2, .EspessuraVertical = 1,
                      .EspessuraHorizontal = 1, .Altura = 0, .Largura = 15};
    return {textLine(5, 5, QStringLiteral("ABC"), QStringLiteral("2"), 2, 1),
            box(2, 12, 30, 15, 1, 1),
            line,
            barcode(5, 30, 4, 2, 5, Nao),
            qrCode(45, 15, 4, 1),
            textLine(50, 5, QStringLiteral("OUTSIDE"), QStringLiteral("3"), 2, 1)};
}

// Takes the element by value, so the caller's original stays unreversed and both can be compared.
LabelElement reversed(LabelElement element)
{
    element.ImprimirReverso = true;
    return element;
}

} // namespace

class TestLabelPreview : public QObject {
    Q_OBJECT

private slots:
    void unitsInMillimetres_data();
    void unitsInMillimetres();
    void elementText_data();
    void elementText();
    void millimetreLayoutItems();
    void dotLayoutItems();
    void pixelRectsFollowTheScale();
    void rotation_data();
    void rotation();
    void outsideTheLabel_data();
    void outsideTheLabel();
    void unknownKindsDrawNothing();
    void barcodeSymbologies_data();
    void barcodeSymbologies();
    void barcodeDigitsAddHeight();
    void qrCodeIsSquare_data();
    void qrCodeIsSquare();
    void renderedInkStaysInItsItems();
    void boxEdgesHaveTheirThicknesses();
    void reverseTextIsInkOnPaper();
    void outsideElementIsInTheWarningColour();
    void highlightFramesOneElement();
    void widgetFitsAndReportsClicks();
};

void TestLabelPreview::unitsInMillimetres_data()
{
    // Unit and resolution are the stored indexes, not measures: a dpi of 1 means 300 dots an inch,
    // for example. For units other than dots the resolution must make no difference, as the first
    // row shows with index 2.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("mm");
    QTest::newRow("millimetres") << 0 << 2 << 1.0;
    QTest::newRow("inches") << 1 << 0 << 25.4;
    QTest::newRow("dots at 203") << 2 << 0 << 25.4 / 203;
    QTest::newRow("dots at 300") << 2 << 1 << 25.4 / 300;
    QTest::newRow("dots at 600") << 2 << 2 << 25.4 / 600;
    QTest::newRow("tenths") << 3 << 0 << 0.1;
    QTest::newRow("unknown unit reads as millimetres") << 7 << 0 << 1.0;
    QTest::newRow("no unit chosen") << -1 << 0 << 1.0;
    QTest::newRow("unknown resolution reads as 203") << 2 << -1 << 25.4 / 203;
}

void TestLabelPreview::unitsInMillimetres()
{
    QFETCH(int, unit);
    QFETCH(int, dpi);
    QFETCH(double, mm);
    QCOMPARE(millimetresPerUnit(LabelLayout{.ETQ_Unidade = unit, .ETQ_DPI = dpi}), mm);
}

void TestLabelPreview::elementText_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("shown");
    // The trailing space must survive, and the catalogue text must be ignored for a literal.
    QTest::newRow("literal as typed") << 0 << "Oferta " << "PRECO" << "Oferta ";
    QTest::newRow("no source chosen") << -1 << "LIVRE" << "" << "LIVRE";
    QTest::newRow("product field") << 1 << "ignored" << "PRECO" << "PRECO";
    QTest::newRow("company field") << 3 << "" << "RAZAO" << "RAZAO";
    // An empty catalogue value shows as a question mark, so the element still has something to
    // draw.
    QTest::newRow("field not in the catalogue") << 2 << "" << "" << "?";
}

void TestLabelPreview::elementText()
{
    QFETCH(int, source);
    QFETCH(QString, literal);
    QFETCH(QString, catalogue);
    QFETCH(QString, shown);
    // The full qualification is needed: inside this slot the plain name would find the slot
    // itself, not the function under test.
    QCOMPARE(zop::labelpreview::elementText(source, literal, catalogue), shown);
}

void TestLabelPreview::millimetreLayoutItems()
{
    const LabelPreview preview(mmLayout, mmFixture());
    // The scale affects only pixelRect. The label rectangles checked below are in millimetres
    // whatever is passed here.
    const QList<DrawnItem> items = preview.items(1);
    QCOMPARE(items.size(), 6);

    // Font "2" is 10 + 2 dots wide and 16 high; twice as wide, three characters.
    QCOMPARE(items[0].kind, ItemKind::Text);
    // Three characters of 12 dots, doubled, are 72 dots or about 9.0 mm; the 16 dots of height are
    // about 2.0 mm.
    QCOMPARE(items[0].labelRect, QRectF(5, 5, 3 * 12 * 2 * fontDotMm, 16 * fontDotMm));

    QCOMPARE(items[1].kind, ItemKind::Box);
    QCOMPARE(items[1].labelRect, QRectF(2, 12, 30, 15));

    // A line with no height takes its horizontal thickness.
    QCOMPARE(items[2].kind, ItemKind::Line);
    QCOMPARE(items[2].labelRect, QRectF(40, 2, 15, 1));

    // Code 128 of "ZOPETIQ": start, seven characters and the check of 11
    // modules each and the stop of 13; two dots a module, 5 mm of bars.
    QCOMPARE(items[3].kind, ItemKind::Barcode);
    QCOMPARE(items[3].labelRect.topLeft(), QPointF(5, 30));
    // 112 modules of 2 dots are 224 dots, about 28 mm.
    QCOMPARE(items[3].labelRect.width(), (9 * 11 + 13) * 2 * fontDotMm);
    // Zint measures in single precision.
    QVERIFY(qAbs(items[3].labelRect.height() - 5.0) < 1e-6);

    // Version 1 QR code (21 modules) of four dots a module.
    QCOMPARE(items[4].kind, ItemKind::QrCode);
    // 21 modules of 4 dots are 84 dots, about 10.5 mm, so the symbol ends near 55.5 mm and stays
    // inside the 60 mm label.
    QCOMPARE(items[4].labelRect, QRectF(45, 15, 21 * 4 * fontDotMm, 21 * 4 * fontDotMm));

    // Stops before the sixth element, the one that overflows. Each item must also carry the index
    // of the element it came from.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items[i].element, i);
        QVERIFY2(!items[i].outside, qPrintable(QString::number(i)));
        QCOMPARE(items[i].rotation, 0);
        QVERIFY(!items[i].highlighted);
    }
    QVERIFY(items[5].outside);
}

void TestLabelPreview::dotLayoutItems()
{
    // 600 x 400 dots at 300 DPI: bar widths are dots of the layout, fonts keep
    // their size on paper.
    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_DPI = 1, .ETQ_Largura = 600, .ETQ_Altura = 400};
    // Layout dots per font dot, about 1.48. Fonts are defined at 203 DPI, so on a 300 DPI layout
    // the same paper size takes more dots.
    const double fontDot = 300.0 / 203;
    const LabelPreview preview(layout, {textLine(10, 20, QStringLiteral("AB"), QStringLiteral("1"), 2, 3),
                                        barcode(50, 100, 0, 3, 120, Nao), box(0, 0, 600, 400, 4, 2)});
    const QList<DrawnItem> items = preview.items(1);
    QCOMPARE(items.size(), 3);
    // Two characters of 10 dots, doubled, are 40 font dots or about 59.1 layout dots; 12 dots
    // tripled are 36, about 53.2.
    QCOMPARE(items[0].labelRect, QRectF(10, 20, 2 * 10 * 2 * fontDot, 12 * 3 * fontDot));
    // EAN-13: 95 modules with its quiet zones of 11 and 7; the guard bars reach
    // 5 modules below the others.
    QCOMPARE(items[1].labelRect, QRectF(50, 100, 113 * 3, 120 + 5 * 3));
    // A box that covers the label exactly still counts as inside, because its edges touch the
    // label's edges without crossing them.
    QCOMPARE(items[2].labelRect, QRectF(0, 0, 600, 400));
    QVERIFY(!items[2].outside);
}

void TestLabelPreview::pixelRectsFollowTheScale()
{
    // Tenths of a millimetre, drawn at 10 pixels a millimetre: one pixel a unit.
    const LabelLayout layout{.ETQ_Unidade = DecimoDeMilimetro, .ETQ_Largura = 500, .ETQ_Altura = 300};
    const LabelPreview preview(layout, {box(100, 50, 200, 100, 5, 5)});
    QCOMPARE(preview.items(10).at(0).pixelRect, QRectF(100, 50, 200, 100));
    // At 4 pixels a millimetre, 100 tenths are 10 mm and so 40 pixels.
    QCOMPARE(preview.items(4).at(0).pixelRect, QRectF(40, 20, 80, 40));
    const QImage image = preview.render(10);
    QCOMPARE(image.size(), QSize(500, 300));
}

void TestLabelPreview::rotation_data()
{
    QTest::addColumn<int>("orientacao");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("firstCharacterCorner");
    // "ABCD" in font "1" is 40 x 12 dots at 203 DPI; placed at (100, 50).
    QTest::newRow("normal") << 0 << 0 << QSizeF(40, 12) << QPointF(100, 50);
    QTest::newRow("270") << 1 << 270 << QSizeF(12, 40) << QPointF(100, 90);
    QTest::newRow("180") << 2 << 180 << QSizeF(40, 12) << QPointF(140, 62);
    QTest::newRow("90") << 3 << 90 << QSizeF(12, 40) << QPointF(112, 50);
    QTest::newRow("unknown reads as normal") << 9 << 0 << QSizeF(40, 12) << QPointF(100, 50);
}

void TestLabelPreview::rotation()
{
    QFETCH(int, orientacao);
    QFETCH(int, degrees);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, firstCharacterCorner);
    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_Largura = 400, .ETQ_Altura = 200};
    LabelElement text = textLine(100, 50, QStringLiteral("ABCD"), QStringLiteral("1"), 1, 1);
    text.Orientacao = orientacao;

    const DrawnItem item = LabelPreview(layout, {text}).items(1).at(0);
    QCOMPARE(item.rotation, degrees);
    QCOMPARE(item.labelRect, QRectF(QPointF(100, 50), size));
    // The text's own top-left corner turns with it, clockwise.
    const auto placed = placeElement(layout, text, 0);
    // Placing an element can give no result, so this check has to come before placed is
    // dereferenced.
    QVERIFY(placed);
    QCOMPARE(placed->contentTransform().map(QPointF(0, 0)), firstCharacterCorner);

    // Boxes do not turn.
    LabelElement frame = box(10, 10, 40, 12, 1, 1);
    frame.Orientacao = orientacao;
    const DrawnItem boxItem = LabelPreview(layout, {frame}).items(1).at(0);
    QCOMPARE(boxItem.rotation, 0);
    QCOMPARE(boxItem.labelRect, QRectF(10, 10, 40, 12));
}

void TestLabelPreview::outsideTheLabel_data()
{
    QTest::addColumn<LabelElement>("element");
    QTest::addColumn<bool>("outside");
    // On a 100 x 50 label, in dots.
    QTest::newRow("inside") << box(10, 10, 20, 20, 1, 1) << false;
    QTest::newRow("exactly the label") << box(0, 0, 100, 50, 1, 1) << false;
    // The right edge falls at 81 + 20 = 101 on a label 100 wide, one dot too far. The next row
    // does the same at the bottom, with 31 + 20 = 51 against 50.
    QTest::newRow("past the right edge") << box(81, 10, 20, 20, 1, 1) << true;
    QTest::newRow("past the bottom edge") << box(10, 31, 20, 20, 1, 1) << true;
    QTest::newRow("before the left edge") << box(-1, 10, 20, 20, 1, 1) << true;
    QTest::newRow("wholly beyond") << box(200, 200, 5, 5, 1, 1) << true;
    // Upright, the text is 20 x 12 dots and ends at y 47. Turned by 90 degrees it is 12 x 20 and
    // ends at 55, past the 50 of the label, so rotation has to be applied before the check.
    LabelElement text = textLine(50, 35, QStringLiteral("AB"), QStringLiteral("1"), 1, 1);
    QTest::newRow("text that fits") << text << false;
    text.Orientacao = 3;
    QTest::newRow("the same text turned down past the bottom") << text << true;
}

void TestLabelPreview::outsideTheLabel()
{
    QFETCH(LabelElement, element);
    QFETCH(bool, outside);
    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_Largura = 100, .ETQ_Altura = 50};
    QCOMPARE(LabelPreview(layout, {element}).items(1).at(0).outside, outside);
}

void TestLabelPreview::unknownKindsDrawNothing()
{
    LabelElement unknown = box(1, 1, 5, 5, 1, 1);
    unknown.operacao = 7;
    LabelElement none = unknown;
    none.operacao = -1;
    const QList<DrawnItem> items = LabelPreview(mmLayout, {box(1, 1, 5, 5, 1, 1), unknown, none,
                                                           box(10, 1, 5, 5, 1, 1)})
                                       .items(1);
    // Undrawn kinds are left out of the list, so an item's place in it is not its element index:
    // the second item here comes from element 3. Code that maps items to elements must use the
    // element field.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].element, 0);
    QCOMPARE(items[1].element, 3);
}

void TestLabelPreview::barcodeSymbologies_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("fewestModules");
    QTest::addColumn<int>("mostModules");
    QTest::addColumn<int>("guardDescent");
    // Widths of the placeholder data by each symbology's structure; where wide
    // elements are 2 to 3 narrow ones, both ends of that range.
    QTest::newRow("EAN13") << 0 << QByteArray("789123456789") << 113 << 113 << 5;
    // 67 modules and two quiet zones of 7 make 81.
    QTest::newRow("EAN8: 67 modules and quiet zones of 7") << 1 << QByteArray("7891234") << 81 << 81 << 5;
    // Industrial: 5 bars a digit, 2 wide, each followed by a narrow space;
    // start and stop of 3 bars.
    QTest::newRow("STANDARD") << 2 << QByteArray("1234567890") << 10 * 12 + 16 << 10 * 14 + 20 << 0;
    // 5 elements a digit, 2 wide; start of 4 narrow, stop wide-narrow-narrow.
    QTest::newRow("INTERLEAVED") << 3 << QByteArray("1234567890") << 10 * 7 + 8 << 10 * 9 + 9 << 0;
    // Seven characters, start and check at 11 modules and a stop of 13 make 9 * 11 + 13 = 112.
    QTest::newRow("CODE128") << 4 << QByteArray("ZOPETIQ") << 112 << 112 << 0;
    // Ten characters with the two stars, 6 narrow and 3 wide, 9 gaps.
    QTest::newRow("CODE39") << 5 << QByteArray("ZOP12345") << 10 * 12 + 9 << 10 * 15 + 9 << 0;
    // Start, eight characters, two checks, stop of 9 modules and a last bar.
    QTest::newRow("CODE93") << 6 << QByteArray("ZOP12345") << 12 * 9 + 1 << 12 * 9 + 1 << 0;
    QTest::newRow("UPCA: 95 modules and quiet zones of 9") << 7 << QByteArray("78912345678") << 113 << 113 << 5;
    // Digits have 2 wide elements, A and B 3; 7 gaps.
    QTest::newRow("CODABAR") << 8 << QByteArray("A123456B") << 6 * 9 + 2 * 10 + 7 << 6 * 11 + 2 * 13 + 8 << 0;
    // 12 modules a digit, start of 3, stop of 4, one check digit or none.
    QTest::newRow("MSI") << 9 << QByteArray("1234567") << 7 * 12 + 7 << 8 * 12 + 7 << 0;
    // 5 elements a character, 1 or 2 wide; with or without its two checks.
    QTest::newRow("ODE11 (Code 11)") << 10 << QByteArray("123-45") << 8 * 6 + 7 << 10 * 9 + 9 << 0;
    QTest::newRow("no type chosen reads as EAN13") << -1 << QByteArray("789123456789") << 113 << 113 << 5;
}

void TestLabelPreview::barcodeSymbologies()
{
    QFETCH(int, tipo);
    QFETCH(QByteArray, data);
    QFETCH(int, fewestModules);
    QFETCH(int, mostModules);
    QFETCH(int, guardDescent);
    // The data is checked first, because the module ranges below hold only for these very
    // characters.
    QCOMPARE(placeholderData(tipo), data);

    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_Largura = 800, .ETQ_Altura = 400};
    const LabelPreview preview(layout, {barcode(10, 10, tipo, 2, 100, Nao)});
    const double pixelsPerDot = 203 / 25.4; // one pixel a dot
    const DrawnItem item = preview.items(pixelsPerDot).at(0);
    QCOMPARE(item.kind, ItemKind::Barcode);
    // The narrow bar was set to 2 dots, so half the width in dots is the width in modules.
    const double modules = item.labelRect.width() / 2;
    QVERIFY2(modules >= fewestModules && modules <= mostModules, qPrintable(QString::number(modules)));
    // Guard bars reach 5 modules of 2 dots below the rest, so EAN and UPC come to 110 dots and the
    // others to 100.
    QCOMPARE(item.labelRect.height(), 100.0 + guardDescent * 2);

    // Bars are drawn, not an empty frame: a good share of the box is ink.
    QCOMPARE(item.pixelRect, item.labelRect);
    const QImage image = preview.render(pixelsPerDot);
    const int ink = countPixels(image, item.pixelRect.toRect(), isDark);
    QVERIFY2(ink > item.pixelRect.width() * item.pixelRect.height() / 4, qPrintable(QString::number(ink)));
}

void TestLabelPreview::barcodeDigitsAddHeight()
{
    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_Largura = 800, .ETQ_Altura = 400};
    // Code 128 has no descending guard bars, so without digits the height is exactly the 100 dots
    // asked for and anything above that comes from the text.
    auto height = [&](int exibe) {
        return LabelPreview(layout, {barcode(10, 10, 4, 2, 100, exibe)}).items(1).at(0).labelRect.height();
    };
    QCOMPARE(height(Nao), 100.0);
    QVERIFY(height(Padrao) > 100.0);
    // Padrao, the default choice, must behave as Sim and not as Nao.
    QCOMPARE(height(Sim), height(Padrao));
}

void TestLabelPreview::qrCodeIsSquare_data()
{
    QTest::addColumn<int>("errorLevel");
    QTest::addColumn<int>("modules");
    // "ZOP 7891234567895" takes 93 bits (4 alphanumeric characters, then 13
    // digits); version 1 holds 152 at L, 128 at M, 104 at Q and 72 at H.
    QTest::newRow("L") << 0 << 21;
    QTest::newRow("M") << 1 << 21;
    QTest::newRow("Q") << 2 << 21;
    QTest::newRow("H") << 3 << 25;
    QTest::newRow("above H reads as H") << 9 << 25;
}

void TestLabelPreview::qrCodeIsSquare()
{
    QFETCH(int, errorLevel);
    QFETCH(int, modules);
    // Guards the bit count the rows rely on: a longer placeholder could change the version and
    // with it the sizes.
    QCOMPARE(qrPlaceholderData(), QByteArray("ZOP 7891234567895"));
    const LabelLayout layout{.ETQ_Unidade = Dots, .ETQ_Largura = 400, .ETQ_Altura = 400};
    const DrawnItem item = LabelPreview(layout, {qrCode(20, 30, 3, errorLevel)}).items(1).at(0);
    QCOMPARE(item.labelRect, QRectF(20, 30, modules * 3, modules * 3));
}

void TestLabelPreview::renderedInkStaysInItsItems()
{
    const LabelPreview preview(mmLayout, mmFixture());
    const double scale = 8;
    const QImage image = preview.render(scale);
    QCOMPARE(image.size(), QSize(60 * 8, 40 * 8));
    const QList<DrawnItem> items = preview.items(scale);
    // Both colours are counted because the element off the label is painted in the warning colour.
    // A pixel may pass both tests, which does no harm as only a sum above zero is asked for.
    for (const DrawnItem& item : items)
        QVERIFY2(countPixels(image, item.pixelRect.toRect(), isDark) + countPixels(image, item.pixelRect.toRect(), isWarning) > 0,
                 qPrintable(QString::number(item.element)));

    // Nothing is drawn more than a pixel away from its item.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Paper and the palest edge blur are passed over; anything darker has to belong to an
            // item.
            if (qGray(pixel) > 200)
                continue;
            // The pixel's centre is tested, half a pixel in from its corner, against each item
            // grown by 1.5 pixels. That leaves room for rounding and smoothing at the edges.
            const bool covered = std::any_of(items.begin(), items.end(), [&](const DrawnItem& item) {
                return item.pixelRect.adjusted(-1.5, -1.5, 1.5, 1.5).contains(QPointF(x + 0.5, y + 0.5));
            });
            QVERIFY2(covered, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        }
}

void TestLabelPreview::boxEdgesHaveTheirThicknesses()
{
    // A 40 x 20 mm box with sides 3 mm thick and top and bottom 1 mm, at 10
    // pixels a millimetre.
    const LabelPreview preview(mmLayout, {box(5, 5, 40, 20, 3, 1)});
    const QImage image = preview.render(10);
    // The box spans 50 to 450 pixels across and 50 to 250 down. Probing at mid height and mid
    // width keeps each probe clear of the corners, where two edges meet.
    const int middleY = 150;
    const int middleX = 250;
    // A side is 30 pixels thick, so 25 pixels in is ink and 35 is paper. Top and bottom are 10
    // thick and are probed at 5 and 15. Swapped thicknesses would fail both pairs.
    QVERIFY(isDark(image.pixel(50 + 25, middleY))); // 2.5 mm into the left side
    QVERIFY(!isDark(image.pixel(50 + 35, middleY))); // 3.5 mm in
    QVERIFY(isDark(image.pixel(450 - 25, middleY)));
    QVERIFY(!isDark(image.pixel(450 - 35, middleY)));
    QVERIFY(isDark(image.pixel(middleX, 50 + 5))); // 0.5 mm into the top
    QVERIFY(!isDark(image.pixel(middleX, 50 + 15)));
    QVERIFY(isDark(image.pixel(middleX, 250 - 5)));
    QVERIFY(!isDark(image.pixel(middleX, 250 - 15)));
}

void TestLabelPreview::reverseTextIsInkOnPaper()
{
    const LabelElement plain = textLine(5, 5, QStringLiteral("ABC"), QStringLiteral("4"), 2, 2);
    // Gives the dark share of the item's rectangle, between 0 and 1. The rectangle is shrunk by a
    // pixel on each side so that blurred borders do not count.
    auto inkShare = [](const LabelElement& element) {
        const LabelPreview preview(mmLayout, {element});
        const QRect area = preview.items(10).at(0).pixelRect.toRect().adjusted(1, 1, -1, -1);
        return double(countPixels(preview.render(10), area, isDark)) / (area.width() * area.height());
    };
    const double plainInk = inkShare(plain);
    const double reverseInk = inkShare(reversed(plain));
    QVERIFY2(plainInk > 0.05 && plainInk < 0.6, qPrintable(QString::number(plainInk)));
    QVERIFY2(reverseInk > 0.4 && reverseInk < 0.95, qPrintable(QString::number(reverseInk)));
    // Reversing swaps ink and paper within the same rectangle, so the shares must add up to about
    // 1: 0.3 plain would go with 0.7 reversed. The ranges above rule out a blank or a solid block,
    // which could also satisfy this sum.
    QVERIFY(qAbs(plainInk + reverseInk - 1) < 0.05);
}

void TestLabelPreview::outsideElementIsInTheWarningColour()
{
    const LabelPreview preview(mmLayout, mmFixture());
    const QImage image = preview.render(8);
    const QList<DrawnItem> items = preview.items(8);
    for (const DrawnItem& item : items) {
        const int warning = countPixels(image, item.pixelRect.toRect(), isWarning);
        // The warning colour must show on the overflowing item and on no other. The comparison
        // with zero works because the fixture's items lie clear of each other.
        QVERIFY2(item.outside ? warning > 0 : warning == 0, qPrintable(QString::number(item.element)));
    }
}

void TestLabelPreview::highlightFramesOneElement()
{
    LabelPreview preview(mmLayout, mmFixture());
    // Set before items() is called, since the highlighted flag is part of the items it returns.
    preview.setHighlighted(1);
    const QList<DrawnItem> items = preview.items(8);
    for (const DrawnItem& item : items)
        QCOMPARE(item.highlighted, item.element == 1);

    const QImage image = preview.render(8);
    // Grown by 5 pixels because the frame is drawn around the item and may lie outside its
    // rectangle.
    const QRect frame = items[1].pixelRect.toRect().adjusted(-5, -5, 5, 5);
    const int framed = countPixels(image, frame, isHighlight);
    // The right side is the perimeter of the grown area, 2 * (250 + 130) = 760 pixels, so a frame
    // passes only if its line is thicker than one pixel.
    QVERIFY(framed > 2 * (frame.width() + frame.height()));
    // The whole image holds no more highlight pixels than the area around the box, so no other
    // element is framed.
    QCOMPARE(countPixels(image, image.rect(), isHighlight), framed);

    // -1 means no element, and the frame must then vanish from the next rendering.
    preview.setHighlighted(-1);
    QCOMPARE(countPixels(preview.render(8), image.rect(), isHighlight), 0);
}

void TestLabelPreview::widgetFitsAndReportsClicks()
{
    LabelPreviewWidget widget;
    widget.resize(400, 300);
    widget.setLayout(mmLayout);
    widget.setElements(mmFixture());
    widget.setHighlighted(4);
    QCOMPARE(widget.preview().items(1).size(), 6);
    QCOMPARE(widget.preview().highlighted(), 4);

    // The label and the text off its edge both fit.
    const QRectF bounds = widget.preview().bounds();
    QVERIFY(bounds.right() > 60);
    const double scale = widget.pixelsPerMm();
    const QPointF origin = widget.labelOrigin();
    // Millimetres become widget pixels by scaling and then adding the label's origin; the same
    // mapping is used for the click below.
    const QRectF drawn(origin + bounds.topLeft() * scale, bounds.size() * scale);
    QVERIFY(QRectF(widget.rect()).contains(drawn));
    // The tighter direction must fill the widget up to a total margin of 16 pixels: 400 - 16 = 384
    // or 300 - 16 = 284. Without this check a tiny drawing would pass as fitting.
    QVERIFY(qAbs(drawn.width() - 384) < 0.5 || qAbs(drawn.height() - 284) < 0.5);

    // grab() paints the widget into a pixmap without it being shown, so the paint code itself is
    // exercised.
    const QImage shot = widget.grab().toImage();
    QVERIFY(countPixels(shot, shot.rect(), isHighlight) > 0);

    // The spy has to exist before the first click, as it records only signals sent after it is
    // attached.
    QSignalSpy clicked(&widget, &LabelPreviewWidget::elementClicked);
    // Items are taken at the widget's own scale. Their pixel rectangles count from the label's
    // corner, so the origin is added to reach the widget point to click.
    const DrawnItem qr = widget.preview().items(scale).at(4);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, (origin + qr.pixelRect.center()).toPoint());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 4);
    // A click in the margin, clear of all elements, must send no signal, so the count stays at 1.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(clicked.size(), 1);

    // Changing the layout keeps the highlighted element.
    widget.setLayout(LabelLayout{.ETQ_Unidade = Milimetros, .ETQ_Largura = 100, .ETQ_Altura = 80});
    QCOMPARE(widget.preview().highlighted(), 4);
    // The text starting at 50 mm overflowed the 60 mm label but fits one 100 mm wide, which shows
    // that the elements were kept and placed anew on the new layout.
    QVERIFY(!widget.preview().items(1).at(5).outside);
}

#include "support/testmain.h"
// The full QTEST_MAIN is needed here: a QWidget requires a QApplication.
QTEST_MAIN(TestLabelPreview)
#include "tst_labelpreview.moc"
