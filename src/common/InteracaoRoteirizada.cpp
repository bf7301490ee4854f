#include "common/InteracaoRoteirizada.h"

namespace rot
{

QStringList InteracaoRoteirizada::textos() const
{
    QStringList out;
    for (const auto& m : mensagens_)
        out << m.texto;
    return out;
}

Resposta InteracaoRoteirizada::mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes)
{
    const Mensagem m { tipo, texto };
    mensagens_.append(m);
    if (eco_)
        eco_(m);
    if (botoes == Botoes::Ok)
        return Resposta::Ok;
    Resposta r = respostas_.isEmpty() ? respostaPadrao_ : respostas_.takeFirst();
    if (botoes == Botoes::OkCancelar && r == Resposta::Sim)
        r = Resposta::Ok;
    return r;
}

QString InteracaoRoteirizada::proximoArquivo()
{
    return arquivos_.isEmpty() ? QString() : arquivos_.takeFirst();
}

QString InteracaoRoteirizada::arquivoParaSalvar(
    const QString& titulo, const QString& filtro, const QString& extensaoPadrao, const QString&)
{
    ultimoSeletor_ = { titulo, filtro, extensaoPadrao };
    return proximoArquivo();
}

QString InteracaoRoteirizada::arquivoParaAbrir(const QString& titulo, const QString& filtro, const QString&)
{
    ultimoSeletor_ = { titulo, filtro, QString() };
    return proximoArquivo();
}

void InteracaoRoteirizada::progressoInicia(int maximo, const QString& texto)
{
    progressoVisivel_ = true;
    progresso_ << QStringLiteral("inicia %1 %2").arg(maximo).arg(texto);
}

void InteracaoRoteirizada::progressoAvanca(int posicao, const QString& texto)
{
    progresso_ << QStringLiteral("avanca %1 %2").arg(posicao).arg(texto);
}

void InteracaoRoteirizada::progressoTermina()
{
    progressoVisivel_ = false;
    progresso_ << QStringLiteral("termina");
}

} // namespace rot
