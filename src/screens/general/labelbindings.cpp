/*
 * Describes the label layouts screen and the element editor as data: which control goes with which
 * field, under which rule and key behaviour, and what a new record starts with. Bindings move
 * values between controls and a record, while the lists of starting values go through recordOf to
 * make a record that exists only in memory. Control and field names are plain strings, so a
 * misspelt one is not caught when compiling. Fields bound by position hold an index, which makes
 * the order of choices in the form part of the stored data; `operacao` is also the index into the
 * list of panels.
 */
#include "labelbindings.h"

#include "data/memoryrecord.h"

namespace zop::screens::labels {

using R = Rule;

namespace {

// Every edit box of both screens types capitals and holds at most 30 characters.
constexpr Options box{.upperCase = true, .maxLength = 30};
// Boxes with the focus colour and the navigation keys (Esc leaves the page or screen).
constexpr BoxKeys moving{.highlight = true, .navigate = true};
// The same focus colour and navigation as the other boxes, with typing limited to digits as well.
constexpr BoxKeys movingDigits{.highlight = true, .navigate = true, .filter = CharFilter::Digits};
// Used for the numbers of a layout. Unlike the measures of an element, it names no value for text
// that is not a number, so the two sets of options are not interchangeable: an emptied element
// width stores 0 by its own option, while an emptied layout width follows the default of Options.
constexpr Options digitBox{.upperCase = true, .maxLength = 30, .keys = movingDigits};
// A measure of an element: not a number (empty included) stores 0.
constexpr Options measure{.whenNotNumber = 0, .upperCase = true, .maxLength = 30, .keys = movingDigits};

} // namespace

// Builds an unsaved record of the given table by setting the listed fields in list order. A field
// missing from the list gets no value here: a new layout has no `codigo`, `descricao` or
// `ETQ_Avanco` set, and a new element no `dado_literal`, `dado_mascara` or `dado_campo`. With the
// element list, for example, `MultiplicadorH` becomes 1 and `MultiplicadorV` 2.
db::MemoryRecord recordOf(const db::TableDef& table, const FieldValues& values)
{
    // The table definition comes first because the values are then set by field name alone. Names
    // are read as Latin-1, so they have to stay within that character set.
    db::MemoryRecord record(table);
    for (const auto& [field, value] : values)
        record.setValue(QLatin1String(field), value);
    return record;
}

// The two positions are crossed on purpose: stored layouts keep "Posição X"
// in ETQ_PY and "Posição Y" in ETQ_PX.
const Bindings layoutSettings{
    {"edtdescricao_etiqueta", "descricao", R::Text,
     {.upperCase = true, .maxLength = 30, .keys = {.highlight = true, .navigate = true, .swallow = enterEsc}}},
    {"edtetq_avanco", "ETQ_Avanco", R::WholeNumber, digitBox},
    {"cbetq_ativar_avanco", "ETQ_BackFeed", R::BoolByText},
    {"rgetq_resolucao", "ETQ_DPI", R::Position},
    {"edtetq_Margem_esquerda", "ETQ_MargemEsquerda", R::WholeNumber, digitBox},
    {"rgetq_modelo", "ETQ_Modelo", R::Position, {.whenEmpty = "1", .whenNotNumber = 1}},
    {"rgetq_origem", "ETQ_Origem", R::Position},
    {"cbetq_codigo_pagina", "ETQ_PaginaDeCodigo", R::Position},
    {"edtetq_Temperatura", "ETQ_Temperatura", R::WholeNumber, digitBox},
    {"rgetq_unidade", "ETQ_Unidade", R::Position},
    {"edtetq_py", "ETQ_PY", R::WholeNumber, digitBox},
    {"edtetq_px", "ETQ_PX", R::WholeNumber, digitBox},
    {"edtetq_altura", "ETQ_Altura", R::WholeNumber, digitBox},
    {"edtetq_largura", "ETQ_Largura", R::WholeNumber, digitBox},
    {"cbscript", "ETQ_Impressao_por_Script", R::BoolByText},
    {"edtcodigo_etiqueta", "codigo", R::Text, {.direction = Direction::LoadOnly}},
};

// Code, description and advance stay empty; the model is "PPLA".
const FieldValues newLayout{
    {"ETQ_MargemEsquerda", 0},
    {"ETQ_PaginaDeCodigo", 0},
    {"ETQ_Temperatura", 14},
    {"ETQ_BackFeed", true},
    {"ETQ_PY", 0},
    {"ETQ_PX", 0},
    {"ETQ_Altura", 50},
    {"ETQ_Largura", 50},
    {"ETQ_DPI", 0},
    {"ETQ_Modelo", 1},
    {"ETQ_Origem", 0},
    {"ETQ_Unidade", 0},
    {"ETQ_Impressao_por_Script", false},
};

// `edtetq_py` comes before `edtetq_px` because the positions are crossed: the PY field holds
// "Posição X", so the focus still goes from X to Y. The code box takes part although its binding
// only loads, and the grid and buttons are listed without having a binding at all.
const QStringList layoutFocusOrder{
    "edtcodigo_etiqueta", "edtdescricao_etiqueta", "edtetq_avanco", "cbetq_ativar_avanco",
    "edtetq_Margem_esquerda", "cbetq_codigo_pagina", "edtetq_Temperatura",
    "rgetq_resolucao", "rgetq_modelo", "rgetq_origem", "rgetq_unidade",
    "edtetq_py", "edtetq_px", "edtetq_largura", "edtetq_altura",
    "dbgridetqitens", "btetq_novoitem", "btetq_alteraitem", "btetq_apagaitem",
    "cbscript", "btsalva_etiqueta", "btvolta_etiqueta",
};

// Every field is written whatever the kind, those of hidden panels too.
const Bindings elementSettings{
    {"rgtipocomponente", "operacao", R::Position},
    {"edtetq_px", "Horizontal", R::WholeNumber, measure},
    {"edtetq_py", "Vertical", R::WholeNumber, measure},
    {"rgorientacao", "Orientacao", R::Position},
    {"edtfonte", "fonte", R::Text, box},
    {"edtmultiplicadorh", "MultiplicadorH", R::WholeNumber, measure},
    {"edtmultiplicadorv", "MultiplicadorV", R::WholeNumber, measure},
    {"edtsubfonte", "SubFonte", R::WholeNumber, measure},
    {"cbreverso", "ImprimirReverso", R::BoolByText},
    {"cbtipocodigobarras", "TipoBarras", R::Position},
    {"edtlargurabarralarga", "LarguraBarraLarga", R::WholeNumber, measure},
    {"edtlargurabarrafina", "LarguraBarraFina", R::WholeNumber, measure},
    {"edtaltura", "AlturaCodBarras", R::WholeNumber, measure},
    {"cbimpressaocodigobarras", "ExibeCodigo", R::Position},
    {"edtlarguracaixa", "Largura", R::WholeNumber, measure},
    {"edtalturacaixa", "Altura", R::WholeNumber, measure},
    {"edtespessurav", "EspessuraVertical", R::WholeNumber, measure},
    {"edtespessurah", "EspessuraHorizontal", R::WholeNumber, measure},
    {"edtlarguramodulo", "LarguraModulo", R::WholeNumber, measure},
    {"edterrorlevel", "ErrorLevel", R::WholeNumber, measure},
    {"edttipoqrcode", "Tipo", R::WholeNumber, measure},
    {"cbfonte_de_dados", "dado_fonte", R::Position},
    {"edtliteral", "dado_literal", R::Text, box},
    {"edtinicio", "dado_pinicio", R::WholeNumber, measure},
    {"edtfim", "dado_pfim", R::WholeNumber, measure},
    {"edtmascara", "dado_mascara", R::Text, {.upperCase = true, .maxLength = 30, .keys = moving}},
};

// Lines "007 PRECO": the element stores the code in front of the chosen line.
const Bindings elementField{
    {"cbcampodados", "dado_campo", R::CodedEntry},
};

// A text line of font "1", literal and mask empty.
const FieldValues newElement{
    {"operacao", 0},
    {"Orientacao", 0},
    {"Horizontal", 0},
    {"Vertical", 0},
    {"dado_fonte", 0},
    {"fonte", QStringLiteral("1")},
    {"SubFonte", 0},
    {"MultiplicadorH", 1},
    {"MultiplicadorV", 2},
    {"ImprimirReverso", true},
    {"dado_pinicio", 0},
    {"dado_pfim", 0},
    {"TipoBarras", 0},
    {"LarguraBarraLarga", 4},
    {"LarguraBarraFina", 3},
    {"AlturaCodBarras", 90},
    {"ExibeCodigo", 0},
    {"EspessuraVertical", 1},
    {"EspessuraHorizontal", 1},
    {"Altura", 10},
    {"Largura", 10},
    {"LarguraModulo", 1},
    {"ErrorLevel", 1},
    {"Tipo", 0},
};

// One order serves all five kinds of element, since Qt passes over hidden controls when moving
// with Tab. Here `edtetq_px` comes first because an element's positions are not crossed: it holds
// `Horizontal`, and `edtetq_py` holds `Vertical`. `cbcampodados` stands among the data controls
// although it is bound apart from the others.
const QStringList elementFocusOrder{
    "rgtipocomponente", "rgorientacao", "edtetq_px", "edtetq_py", "cbfonte_de_dados",
    "cbcampodados", "edtliteral", "edtmascara",
    "edtfonte", "edtsubfonte", "edtmultiplicadorh", "edtmultiplicadorv", "cbreverso", "edtinicio", "edtfim",
    "cbtipocodigobarras", "edtlargurabarralarga", "edtlargurabarrafina", "edtaltura", "cbimpressaocodigobarras",
    "edtespessurav", "edtespessurah", "edtalturacaixa", "edtlarguracaixa",
    "edtlarguramodulo", "edterrorlevel", "edttipoqrcode",
    "btsalvar", "btcancelar",
};

// "Retângulo" and "Linha de traçado" share the box panel.
const std::vector<const char*> kindPanels{"pntexto", "pnbarras", "pncaixa", "pncaixa", "pnqrcode"};

} // namespace zop::screens::labels
