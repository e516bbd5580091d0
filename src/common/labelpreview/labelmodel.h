#pragma once

#include <QString>

// A label layout and its elements as stored in `etiquetas` and `etiq1`, reduced
// to what the preview draws. Positions of lists are kept as stored (-1 when
// nothing was chosen); the preview reads anything out of range as the first item.
namespace zop::labelpreview {

// `ETQ_Unidade`
enum Unidade { Milimetros = 0, Polegadas = 1, Dots = 2, DecimoDeMilimetro = 3 };

// `operacao`
enum Operacao { LinhaDeTexto = 0, CodigoDeBarras = 1, Retangulo = 2, LinhaDeTracado = 3, QRCode = 4 };

// `ExibeCodigo`
enum ExibeCodigo { Padrao = 0, Sim = 1, Nao = 2 };

struct LabelLayout {
    int ETQ_Unidade = Milimetros;
    int ETQ_DPI = 0; // 0 "203 DPI", 1 "300 DPI", 2 "600 DPI"
    int ETQ_Largura = 50;
    int ETQ_Altura = 50;
};

// Defaults are those of a new element in the element editor. The preview does
// not use `SubFonte`, `LarguraBarraLarga` (Zint draws each symbology's own ratio
// of wide to narrow bars) nor the QR code's `Tipo`.
struct LabelElement {
    int operacao = LinhaDeTexto;
    int Orientacao = 0; // 0 Normal, 1 270, 2 180, 3 90 degrees
    int Horizontal = 0;
    int Vertical = 0;
    QString fonte = QStringLiteral("1");
    int SubFonte = 0;
    int MultiplicadorH = 1;
    int MultiplicadorV = 2;
    bool ImprimirReverso = true;
    int TipoBarras = 0;
    int LarguraBarraLarga = 4;
    int LarguraBarraFina = 3;
    int AlturaCodBarras = 90;
    int ExibeCodigo = Padrao;
    int EspessuraVertical = 1;
    int EspessuraHorizontal = 1;
    int Altura = 10;
    int Largura = 10;
    int LarguraModulo = 1;
    int ErrorLevel = 1;
    int Tipo = 0;
    // What a text line shows: see elementText().
    QString texto = {};
};

// The text a text line shows: the literal as typed when the source is
// "Texto Literal" (0) or none (-1), otherwise the catalogue name of the field
// (`etiq2`.`dado`), or "?" when the field is not in the catalogue.
QString elementText(int dado_fonte, const QString& dado_literal, const QString& catalogueName);

// Length of one unit of the layout, and of one printer dot, in millimetres.
// An unknown unit reads as millimetres and an unknown resolution as 203 DPI.
double millimetresPerUnit(const LabelLayout& layout);
double millimetresPerDot(const LabelLayout& layout);
int dotsPerInch(const LabelLayout& layout);

} // namespace zop::labelpreview
