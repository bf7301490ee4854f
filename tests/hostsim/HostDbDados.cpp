#include "hostsim/HostDbDados.h"

namespace rot::test
{

void executa(Database& db, const QStringList& comandos)
{
    for (const QString& sql : comandos)
        db.exec(sql);
}

void cadastroMinimo(Database& db)
{
    executa(db,
        {
            QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc) "
                           "VALUES (1, 'Distribuidora Teste Ltda', '11.111.111/0001-11')"),
            QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc) "
                           "VALUES (2, 'Comercial Segunda Ltda', '22.222.222/0001-22')"),
            QStringLiteral("INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj) "
                           "VALUES (10, 'Mercearia São José Ltda', '33.333.333/0001-33')"),
            QStringLiteral("INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, uf) "
                           "VALUES (10, 10, 'Mercearia São José Ltda', 'SP')"),
            QStringLiteral(
                "INSERT INTO norax_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo) "
                "VALUES (7, 'ABC-1234', 'A')"),
        });
}

qlonglong novoPedido(Database& db, qlonglong sequencialPedido, int empresa)
{
    db.exec(QStringLiteral(
                "INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, data_emissao, "
                "situacao, fechado, codigo_cliente) VALUES (:pedido, :empresa, CURRENT_DATE, 'L', 1, 10)"),
        { { QStringLiteral("pedido"), sequencialPedido }, { QStringLiteral("empresa"), empresa } });
    return sequencialPedido;
}

qlonglong novaImportacao(Database& db, qlonglong id, int empresa)
{
    db.exec(
        QStringLiteral("INSERT INTO norax_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, "
                       "data_importacao, nome_arquivo, situacao) "
                       "VALUES (:id, :empresa, LOCALTIMESTAMP(0), 'retorno.txt', 'F')"),
        { { QStringLiteral("id"), id }, { QStringLiteral("empresa"), empresa } });
    return id;
}

qlonglong novoRomaneio(
    Database& db, qlonglong sequencialRomaneio, int empresa, bool expedido, qlonglong idRetorno)
{
    db.exec(QStringLiteral(
                "INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa, tipo_transporte, "
                "expedido, liberado, codigo_veiculo, id_retorno_roteirizador)"
                " VALUES (:romaneio, :empresa, 'PR', :expedido, 1, 7, NULLIF(:retorno, 0))"),
        { { QStringLiteral("romaneio"), sequencialRomaneio }, { QStringLiteral("empresa"), empresa },
            { QStringLiteral("expedido"), expedido ? 1 : 0 }, { QStringLiteral("retorno"), idRetorno } });
    return sequencialRomaneio;
}

void vinculaPedido(Database& db, qlonglong idRetorno, qlonglong sequencialRomaneio,
    qlonglong sequencialPedido, double ordemCarregamento)
{
    const Params p { { QStringLiteral("retorno"), idRetorno },
        { QStringLiteral("romaneio"), sequencialRomaneio }, { QStringLiteral("pedido"), sequencialPedido },
        { QStringLiteral("ordem"), ordemCarregamento } };
    db.exec(QStringLiteral(
                "INSERT INTO norax_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, "
                "id_retorno_roteirizador, codigo_empresa, placa, ordem_carregamento, sequencial_pedido) "
                "SELECT nextval('norax_ven.sq_retorno_roteirizador_pedido'), :retorno, r.codigo_empresa, "
                "'ABC-1234', :ordem, :pedido FROM norax_ven.romaneio r "
                "WHERE r.sequencial_romaneio = :romaneio"),
        p);
    db.exec(QStringLiteral(
                "UPDATE norax_ven.pedido SET sequencial_romaneio = :romaneio, "
                "usuario_inclusao_romaneio = norax.usuario_erp(), data_inclusao_romaneio = LOCALTIMESTAMP(0) "
                "WHERE sequencial_pedido = :pedido"),
        p);
}

} // namespace rot::test
