#pragma once
// Text routines of the file writers and the helpers.
#include <QString>
#include <QVariant>

namespace rot
{

// The digits "0" to "9" of the text, in order.
QString SoNumeros(const QString& texto);
// Accented letters replaced by plain ones; with `removeEspeciais`, special
// characters dropped as well (blank, ".", "-", "/", "\" and "'" always stay).
QString RemoveAcentos(const QString& texto, bool removeEspeciais);
QString Espacos(int quantidade);
QString TrocaCaractere(const QString& texto, QChar de, QChar para);
// Every occurrence of `antigo` replaced, left to right, without rescanning what was inserted.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// Filler prepended (or appended) up to `largura`, then cut to its first `largura` characters.
QString PreencheEsquerda(const QString& texto, int largura, QChar preenchimento = u' ');
QString PreencheDireita(const QString& texto, int largura, QChar preenchimento = u' ');
QVariant Nvl(const QVariant& a, const QVariant& b);

} // namespace rot
