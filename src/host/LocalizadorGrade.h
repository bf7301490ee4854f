#pragma once
// Translations of the grids' own texts (filter, sort and column menus), loaded from
// an INI file whose sections are languages, in file order.
#include <QHash>
#include <QString>

namespace rot
{

class LocalizadorGrade
{
public:
    // Selects language `indice` (from 0; the last one when the file has fewer).
    bool carrega(const QString& arquivo, int indice);
    bool ativo() const { return ativo_; }
    QString idioma() const { return idioma_; }
    QString traduz(const QString& chave, const QString& padrao) const;

private:
    bool ativo_ = false;
    QString idioma_;
    QHash<QString, QString> textos_;
};

} // namespace rot
