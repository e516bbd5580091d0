#pragma once

#include <QString>

// Scans the local /24 network for the suite's database server and returns
// the host name chosen (one found: that one; more: the operator picks one
// on Tfrmselecionabd); "" when none was found or the operator cancelled.
QString buscaservidor();
