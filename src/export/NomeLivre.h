#pragma once
// The one naming rule of the files a planner picks up, so that a file never replaces
// another (an earlier run's file may still wait to be read): the name is the root and
// its extension; when a file has it, the root with "_1", "_2"… the first one free.
#include <functional>
#include <QString>

namespace rot
{

// `raiz` + extension for 0, else `raiz` + "_" + sufixo + extension.
QString nomeComSufixo(const QString& raiz, int sufixo, const QString& extensao);

// Publishes into `pasta` under the first free name of the rule: `publicaSeLivre` writes
// the file only while no file has the name and says whether it did (it throws when the
// file cannot be written). `raiz` is asked again for every name tried. Returns the full
// path used.
QString publicaComNomeLivre(const QString& pasta, const std::function<QString()>& raiz,
    const QString& extensao, const std::function<bool(const QString& caminho)>& publicaSeLivre);

} // namespace rot
