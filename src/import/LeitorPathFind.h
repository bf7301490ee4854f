#pragma once
// The PathFind return file: fixed-width records, one per line. A line whose first seven
// characters, trimmed, read "HEADER" opens a route (plate, deliveries, distance, toll);
// a line containing "POLY" anywhere carries the route's polyline from position 17 on
// (a header may be both); any other line is a stop, in the standard layout or in the
// layout used with trip monitoring (route code, idRoute and point of interest).
#include "common/Error.h"
#include "console/RetornoLido.h"

#include <QByteArray>

namespace rot::retorno
{

// The file is not a PathFind return at all: its first line is not a 90-character
// header. The message is the whole answer to the user (shown as information).
class ArquivoRecusado : public Error
{
public:
    using Error::Error;
};

// `tipo` is PathFind or PathFindMonitoramento. Throws ArquivoRecusado for a first line
// (or an empty file) that is not a 90-character header, and rot::Error naming the line
// for a number field that does not read (a negative distance, toll or loading order
// included).
RetornoLido leRetornoPathFind(const QByteArray& bytes, TipoRetorno tipo);

// The first line alone (its bytes, with or without its end), before the rest of the
// file is read: throws ArquivoRecusado as leRetornoPathFind would for it.
void conferePrimeiraLinhaPathFind(const QByteArray& primeira);

// The refusals, as the user reads them.
QString mensagemCabecalhoTamanho();
QString mensagemCabecalhoSemHeader();

} // namespace rot::retorno
