#include "cli/ComumVerbos.h"

#include "common/CausaEmPortugues.h"
#include "common/ModeloGrade.h"

#include <cstdio>
#include <QSet>

namespace rot::cli
{

namespace
{

// "1,2,3" as positive numbers; empty when any is not one.
QList<qlonglong> numeros(const QString& texto)
{
    QList<qlonglong> lidos;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = parte.trimmed().toLongLong(&ok);
        if (!ok || n <= 0)
            return {};
        lidos.append(n);
    }
    return lidos;
}

} // namespace

Recusa confereNumeros(const Opcoes& opcoes, const QString& nome)
{
    if (opcoes.tem(nome) && numeros(opcoes.valor(nome)).isEmpty())
        return QStringLiteral("--%1 deve listar números separados por vírgula: %2")
            .arg(nome, opcoes.valor(nome));
    return std::nullopt;
}

QList<qlonglong> numerosDaOpcao(const Opcoes& opcoes, const QString& nome)
{
    return opcoes.tem(nome) ? numeros(opcoes.valor(nome)) : QList<qlonglong>();
}

QStringList marcaLinhas(ModeloGrade& modelo, const QString& campo, const QList<qlonglong>& chaves)
{
    const QSet<qlonglong> procuradas(chaves.cbegin(), chaves.cend());
    QSet<qlonglong> achadas;
    QList<int> linhas;
    for (int i = 0; i < modelo.totalLinhas(); ++i) {
        const qlonglong chave = modelo.valor(i, campo).toLongLong();
        if (procuradas.isEmpty() || procuradas.contains(chave)) {
            linhas.append(i);
            achadas.insert(chave);
        }
    }
    modelo.defineMarcas(linhas, QList<bool>(linhas.size(), true));
    QStringList ausentes;
    for (qlonglong chave : chaves)
        if (!achadas.contains(chave))
            ausentes.append(QString::number(chave));
    return ausentes;
}

QString textoPedidosAusentes(const QStringList& ausentes, const QString& lista, qlonglong empresa)
{
    const bool um = ausentes.size() == 1;
    return QStringLiteral("%1 %2 %3 entre os %4 da empresa %5 no período")
        .arg(um ? QStringLiteral("o pedido") : QStringLiteral("os pedidos"),
            ausentes.join(QStringLiteral(", ")),
            um ? QStringLiteral("não está") : QStringLiteral("não estão"), lista)
        .arg(empresa);
}

void configuraInteracao(InteracaoRoteirizada& ui, bool sim)
{
    ui.setRespostaPadrao(sim ? Resposta::Sim : Resposta::Nao);
    ui.setEco([sim](const InteracaoRoteirizada::Mensagem& m) {
        // A cause in English from below reads in Portuguese (the recorded message keeps
        // it as it came).
        QString texto = causaEmPortugues(m.texto);
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (m.tipo == TipoMensagem::Confirmacao)
            texto += sim ? QStringLiteral(" Sim (--sim)") : QStringLiteral(" Não (sem --sim)");
        const QByteArray bytes = (texto + QLatin1Char('\n')).toUtf8();
        const bool erro = m.tipo == TipoMensagem::Erro || m.tipo == TipoMensagem::Aviso;
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), erro ? stderr : stdout);
        std::fflush(erro ? stderr : stdout);
    });
}

QString textoResultadosSefaz(const QList<sefaz::ResultadoSefaz>& resultados)
{
    QString texto = QStringLiteral("Pedido").rightJustified(10) + QStringLiteral("  ")
        + QStringLiteral("Cliente").leftJustified(40) + QStringLiteral("  ")
        + QStringLiteral("Situação Sefaz").leftJustified(30) + QStringLiteral("  Bloqueado\n");
    // Padded, never cut: a long representative's name pushes the columns instead.
    for (const sefaz::ResultadoSefaz& r : resultados)
        texto += QString::number(r.pedido).rightJustified(10) + QStringLiteral("  ")
            + r.cliente.leftJustified(40) + QStringLiteral("  ") + r.situacao.leftJustified(30)
            + QStringLiteral("  ") + r.bloqueado
            + (r.motivo.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(r.motivo)) + QLatin1Char('\n');
    return texto;
}

} // namespace rot::cli
