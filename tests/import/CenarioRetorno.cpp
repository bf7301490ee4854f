#include "import/CenarioRetorno.h"

#include "CaminhosTeste.h"
#include "console/DadosConsole.h"

#include <QFile>

namespace rot::test
{

void cenarioRetorno(Database& db)
{
    cadastroConsole(db);
    empresaConsole(db, kEmpresaPathFind, 3);
    empresaConsole(db, kEmpresaRoadnet, 5);
    for (qlonglong n : { 301, 302, 303 })
        pedido(db, { .numero = n, .empresa = kEmpresaPathFind });
    for (qlonglong n : { 501, 502, 503 })
        pedido(db, { .numero = n, .empresa = kEmpresaRoadnet });
    db.exec("UPDATE norax_ven.pedido SET codigo_cliente = 11, sequencial_local_entrega = 1 WHERE "
            "sequencial_pedido = 302");
    db.exec(
        "INSERT INTO norax_fro.proprietario (codigo_proprietario, descricao) VALUES (7, 'Frota Própria')");
    veiculo(db, 1, "ABC-1234");
    veiculo(db, 2, "XYZ 9876");
    veiculo(db, 3, "DEF-5678");
    db.exec("UPDATE norax_fro.equipamento SET codigo_proprietario = 7 WHERE codigo_equipamento = 3");
}

void cadastroPedagio(Database& db, int empresa, bool necessitaAprovacao)
{
    db.exec("INSERT INTO norax_fro.grupo_despesa (id_grupo_despesa, descricao) VALUES (5, 'Viagem')"
            " ON CONFLICT DO NOTHING");
    db.exec("INSERT INTO norax_fro.tipo_despesa (sequencial_tipo_despesa, descricao, id_grupo_despesa, "
            "necessita_aprovacao)"
            " VALUES (50, 'Pedágio', 5, :aprovacao) ON CONFLICT DO NOTHING",
        { { "aprovacao", necessitaAprovacao ? 1 : 0 } });
    db.exec("INSERT INTO norax_fro.categoria_viagem (id_categoria_viagem, descricao) VALUES (4, 'Entrega')"
            " ON CONFLICT DO NOTHING");
    db.exec("INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj)"
            " SELECT 900 + codigo_empresa, razao_social, cgc FROM norax_fis.empresa WHERE codigo_empresa = "
            ":empresa",
        { { "empresa", empresa } });
    db.exec("INSERT INTO norax_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (800 + :empresa, 900 + "
            ":empresa)",
        { { "empresa", empresa } });
    db.exec("UPDATE norax_ven.parametros SET id_tipo_despesa_pedagio = 50, id_categoria_viagem = 4"
            " WHERE codigo_empresa = :empresa",
        { { "empresa", empresa } });
}

QByteArray arquivoFixo(const QString& nome)
{
    QFile f(QStringLiteral(ROT_SOURCE_DIR "/tests/import/arquivos/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("arquivo de teste ausente: " + nome.toStdString());
    return f.readAll();
}

namespace
{
QString esquerda(const QString& s, int largura)
{
    return s.leftJustified(largura, u' ', true);
}
QString direita(const QString& s, int largura)
{
    return s.rightJustified(largura, u' ', true);
}
} // namespace

QString linhaCabecalho(const QString& placa, int entregas, const QString& km, const QString& pedagio)
{
    return esquerda("HEADER", 7) + esquerda(placa, 8) + QString(9, u' ')
        + direita(QString::number(entregas), 2) + QString(49, u' ') + direita(km, 8) + direita(pedagio, 7);
}

QString linhaParada(const QString& placa, int ordem, qlonglong cliente, qlonglong pedido,
    const QString& latitude, const QString& longitude)
{
    return esquerda("STOP", 7) + esquerda(placa, 8) + u' ' + direita(QString::number(ordem), 3)
        + direita(QString::number(cliente), 15) + QString(9, u' ') + direita(QString::number(pedido), 15)
        + QString(3, u' ') + esquerda(latitude, 10) + u' ' + esquerda(longitude, 10);
}

QString linhaParada146(const QString& idRoute, const QString& placa, int ordem, qlonglong cliente,
    qlonglong pedido, const QString& codigo, const QString& poi)
{
    return esquerda(codigo, 9) + esquerda(idRoute, 25) + esquerda(placa, 8) + u' '
        + direita(QString::number(ordem), 3) + direita(QString::number(cliente), 15) + QString(9, u' ')
        + direita(QString::number(pedido), 15) + u' ' + esquerda(poi, 15) + QString(3, u' ')
        + esquerda("-23.5", 10) + u' ' + esquerda("-46.6", 10);
}

QString linhaPoly(const QString& polyline)
{
    return esquerda("POLY", 16) + polyline;
}

QByteArray arquivoDe(const QStringList& linhas)
{
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += l.toLatin1() + "\r\n";
    return bytes;
}

ExecucaoRetorno Importacao::executa(
    retorno::ImportadorArquivoRetorno& importador, const QByteArray& arquivo, qlonglong empresa)
{
    const QString nome = caminho(QStringLiteral("RETORNO.TXT"));
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(arquivo) != arquivo.size())
        throw std::runtime_error("não foi possível escrever o arquivo de teste");
    f.close();
    const qsizetype antes = ui_.mensagens().size();
    ExecucaoRetorno e;
    e.resultado = importador.processaArquivo(nome, empresa);
    e.detalhes = importador.resultado();
    e.mensagens = ui_.textos().mid(antes);
    return e;
}

ExecucaoRetorno Importacao::roadnet(const QByteArray& arquivo, qlonglong empresa, bool ensaio)
{
    retorno::ImportadorRoadnet importador(db_, ui_);
    importador.ensaio = ensaio;
    return executa(importador, arquivo, empresa);
}

ExecucaoRetorno Importacao::pathFind(
    const QByteArray& arquivo, qlonglong empresa, qlonglong tipoPedagio, bool monitoramento, bool ensaio)
{
    retorno::ImportadorPathFind importador(db_, ui_);
    importador.idTipoDespesaPedagio = tipoPedagio;
    importador.monitoramento = monitoramento;
    importador.ensaio = ensaio;
    return executa(importador, arquivo, empresa);
}

QString estadoDoBanco(Database& db)
{
    return db
        .scalar(
            "SELECT concat_ws(' | ',"
            " (SELECT count(*) FROM norax_ven.retorno_roteirizador),"
            " (SELECT count(*) FROM norax_ven.romaneio),"
            " (SELECT count(*) FROM norax_ven.retorno_roteirizador_pedido),"
            " (SELECT count(*) FROM norax_ven.retorno_roteirizador_inconsis),"
            " (SELECT count(*) FROM norax_fro.lancamento_despesa),"
            " (SELECT count(*) FROM norax_fro.item_lancamento_despesa),"
            " (SELECT string_agg(concat_ws(',', sequencial_pedido, sequencial_romaneio, ordem_carregamento,"
            "   usuario_inclusao_romaneio, rota_monitoramento_id), ';' ORDER BY sequencial_pedido)"
            "    FROM norax_ven.pedido),"
            " (SELECT string_agg(concat_ws(',', codigo_cliente, latitude, longitude), ';' ORDER BY "
            "codigo_cliente)"
            "    FROM norax_fin.cliente),"
            " (SELECT string_agg(concat_ws(',', sequencial_local_entrega, latitude, longitude), ';'"
            "   ORDER BY sequencial_local_entrega) FROM norax_fin.local_entrega))")
        .toString();
}

} // namespace rot::test
