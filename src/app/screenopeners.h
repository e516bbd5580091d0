#pragma once

// One function per menu button: creates that button's screen and shows it
// modally; the screen is released when it closes.

namespace zop::openers {

void bancodedados();
void terminal();
void nfce();
void nfe();
void documentosfiscais();
void configuracoesgerais();
void impressoras();
void pix();

} // namespace zop::openers
