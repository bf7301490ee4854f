#pragma once
// The compound file (structured storage, version 3, 512-byte sectors) that wraps a
// legacy workbook: one stream named "Workbook" under the root storage.
#include <QByteArray>

namespace rot::biff
{

// The whole file holding `workbook` as its only stream. A stream shorter than 4096 bytes
// is padded with zeros up to that size, so it always lives in regular sectors and the
// file needs no mini stream.
QByteArray montaArquivoComposto(QByteArray workbook);

} // namespace rot::biff
