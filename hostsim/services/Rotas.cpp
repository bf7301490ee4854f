#include "Rotas.h"

#include <QUrl>

namespace servicos
{

namespace
{

QStringList segmentos(const QString& caminho)
{
    return caminho.split(u'/', Qt::SkipEmptyParts);
}

bool casa(const QStringList& padrao, const QStringList& caminho, QMap<QString, QString>& parametros)
{
    if (padrao.size() != caminho.size())
        return false;
    QMap<QString, QString> achados;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        if (padrao[i].startsWith(u':'))
            achados.insert(padrao[i].mid(1), caminho[i]);
        else if (padrao[i] != caminho[i])
            return false;
    }
    parametros = achados;
    return true;
}

} // namespace

QStringList segmentosRequisicao(const Requisicao& r)
{
    if (r.caminhoCodificado.isEmpty())
        return segmentos(r.caminho);
    QStringList partes = segmentos(r.caminhoCodificado);
    for (QString& parte : partes)
        parte = QUrl::fromPercentEncoding(parte.toUtf8());
    return partes;
}

void Rotas::adiciona(const QByteArray& metodo, const QString& padrao, Tratador tratador)
{
    rotas_.append({ metodo, segmentos(padrao), std::move(tratador) });
}

Resposta Rotas::atende(Requisicao requisicao) const
{
    const QStringList caminho = segmentosRequisicao(requisicao);
    bool outroMetodo = false;
    for (const Rota& rota : rotas_) {
        QMap<QString, QString> parametros;
        if (!casa(rota.segmentos, caminho, parametros))
            continue;
        if (rota.metodo != requisicao.metodo) {
            outroMetodo = true;
            continue;
        }
        requisicao.parametros = parametros;
        return rota.tratador(requisicao);
    }
    if (outroMetodo)
        return Resposta::texto(405,
            QStringLiteral("Método %1 não aceito em %2")
                .arg(QString::fromLatin1(requisicao.metodo), requisicao.caminho));
    return Resposta::texto(404, QStringLiteral("Recurso não encontrado: %1").arg(requisicao.caminho));
}

} // namespace servicos
