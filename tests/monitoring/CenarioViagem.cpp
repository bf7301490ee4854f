#include "monitoring/CenarioViagem.h"

#include "console/CenarioPedidos.h"

namespace rot::test
{

namespace
{

qlonglong pedidoNoRomaneio(Database& db, const Pedido& p, int ordem)
{
    const qlonglong n = inserePedido(db, p);
    db.exec("UPDATE NORAX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 500, ORDEM_CARREGAMENTO = :ordem,"
            " ROTA_MONITORAMENTO_ID = 'PF-77', ROTA_MONITORAMENTO_POI = :poi WHERE SEQUENCIAL_PEDIDO = :n",
        { { "ordem", ordem }, { "poi", ordem % 2 ? "POI-1" : "POI-2" }, { "n", n } });
    return n;
}

void nota(Database& db, qlonglong id, qlonglong numero, qlonglong cliente, qlonglong pedido, const char* uf,
    const char* valor)
{
    db.exec("INSERT INTO NORAX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, NUMERO, SERIE, DATA_EMISSAO,"
            " CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, UF_DESTINO, VALOR_TOTAL)"
            " VALUES (:id, 1, :numero, '1', TIMESTAMP '2026-03-10 14:00:00', :cliente, :pedido, 500, :uf,"
            " CAST(:valor AS numeric))",
        { { "id", id }, { "numero", numero }, { "cliente", cliente }, { "pedido", pedido }, { "uf", uf },
            { "valor", valor } });
}

void conhecimento(Database& db, qlonglong id, qlonglong numero, qlonglong cliente, const char* situacao,
    const char* valor, qlonglong nf)
{
    db.exec(
        "INSERT INTO NORAX_NFE.CONHECIMENTO (ID_CONHECIMENTO, CODIGO_EMPRESA, NUMERO, SERIE, DATA_EMISSAO,"
        " SITUACAO, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, VALOR)"
        " VALUES (:id, 1, :numero, '1', TIMESTAMP '2026-03-10 15:00:00', :situacao, :cliente, 500,"
        " CAST(:valor AS numeric))",
        { { "id", id }, { "numero", numero }, { "situacao", situacao }, { "cliente", cliente },
            { "valor", valor } });
    db.exec(
        "INSERT INTO NORAX_NFE.CONHECIMENTO_NOTA_FISCAL (ID_CONHECIMENTO, ID_NOTA_FISCAL) VALUES (:id, :nf)",
        { { "id", id }, { "nf", nf } });
}

} // namespace

void cenarioViagem(Database& db)
{
    for (const char* sql :
        {
            "UPDATE NORAX_FIS.EMPRESA SET NOME_FANTASIA = 'Distribuidora Teste', ENDERECO = 'Rua da Matriz',"
            " NUMERO = '1000', BAIRRO = 'Centro', CIDADE = 'São Paulo', UF = 'SP', CEP = '01000-000'"
            " WHERE CODIGO_EMPRESA = 1",
            "INSERT INTO NORAX_MAT.ESTADO (UF, NOME) VALUES ('EX', 'Exterior')",
            // the driver, the assistant and the carrier
            "INSERT INTO NORAX_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_PESSOA) VALUES"
            " (811, 'João Motorista', '123.456.789-09', 'F'), (812, 'Zé Ajudante', '987.654.321-00', 'F'),"
            " (813, 'Transportes \"Águia\" Ltda', '44.444.444/0001-44', 'J')",
            "INSERT INTO NORAX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, CODIGO_EMPRESA, ID_ENTIDADE, NOME, CPF, "
            "FUNCAO)"
            " VALUES (11, 1, 811, 'João Motorista', '123.456.789-09', 'M'),"
            " (12, 1, 812, 'Zé Ajudante', '987.654.321-00', 'A')",
            "INSERT INTO NORAX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL, CGC)"
            " VALUES (1, 813, 'Transportes \"Águia\" \\ Cia Ltda', '44.444.444/0001-44')",
            "INSERT INTO NORAX_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_EMPRESA, NUMERO_PLACA, "
            "TIPO_RODADO)"
            " VALUES (10, 1, 'ABC-1234', '02')",
            "UPDATE NORAX_VEN.ROMANEIO SET PLACA_VEICULO = 'ABC 1234', CODIGO_VEICULO = 10, CODIGO_MOTORISTA "
            "= 11,"
            " CODIGO_ENTREGADOR = 12, SEQUENCIAL_TRANSPORTADORA = 1, POLYLINE_ROTEIRIZADOR = 'a~b`c\\\\d'"
            " WHERE SEQUENCIAL_ROMANEIO = 500",
            // the company's own customer record gives the origin's coordinates
            "INSERT INTO NORAX_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (900, 'Distribuidora Teste Ltda')",
            "INSERT INTO NORAX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CGC, LATITUDE, "
            "LONGITUDE)"
            " VALUES (900, 900, 'Distribuidora Teste Ltda', '11111111000111', '-23.5505', '-46.6333')",
        })
        db.exec(QString::fromUtf8(sql));

    insereCliente(db,
        { .codigo = 400,
            .razaoSocial = "AÇOUGUE SÃO JOÃO LTDA",
            .uf = "SP",
            .endereco = "AVENIDA DOUTOR JOÃO CONCEIÇÃO DAS GRAÇAS MAGALHÃES FILHO",
            .numero = "1234",
            .bairro = "CONCEIÇÃO",
            .cidade = "São Paulo",
            .cep = "04000-000" });
    insereCliente(db,
        { .codigo = 300,
            .razaoSocial = "Importadora del Sur SA",
            .uf = "EX",
            .endereco = "Calle 9",
            .numero = "1",
            .cidade = "Montevideo" });
    db.exec("UPDATE NORAX_FIN.CLIENTE SET CODIGO_MUNICIPIO_IBGE = 3550308, LATITUDE = '-23.6', LONGITUDE = "
            "'-46.7'"
            " WHERE CODIGO_CLIENTE IN (100, 400)");
    insereLocalEntrega(db,
        { .sequencial = 50,
            .cliente = 200,
            .endereco = "Rua do Depósito",
            .numero = "77",
            .bairro = "Distrito Industrial",
            .cidade = "Contagem",
            .uf = "MG",
            .cep = "32000-000" });
    db.exec("UPDATE NORAX_FIN.LOCAL_ENTREGA SET CODIGO_MUNICIPIO_IBGE = 3118601, LATITUDE = '-19.9',"
            " LONGITUDE = '-44.0' WHERE SEQUENCIAL_LOCAL_ENTREGA = 50");

    const qlonglong a = pedidoNoRomaneio(db, { .sequencial = 9001, .cliente = 400 }, 1);
    const qlonglong b = pedidoNoRomaneio(db, { .sequencial = 9002, .cliente = 200, .localEntrega = 50 }, 2);
    pedidoNoRomaneio(db, { .sequencial = 9003, .cliente = 300 }, 3);
    const qlonglong d = pedidoNoRomaneio(db, { .sequencial = 9004, .cliente = 100 }, 4);

    nota(db, 71, 5001, 400, a, "SP", "1500.25");
    nota(db, 72, 5002, 200, b, "MG", "320.10");
    nota(db, 74, 5004, 100, d, "SP", "99.99");
    conhecimento(db, 81, 7001, 400, "A", "52.51", 71);
    conhecimento(db, 82, 7002, 200, "C", "11.20", 72); // cancelled: not sent
    conhecimento(db, 84, 7004, 100, "A", "3.50", 74);

    db.exec(
        "INSERT INTO NORAX_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE) VALUES"
        " (2, 'EnviarMotorista', '/motorista'), (2, 'BuscarAjudante', '/ajudante/'),"
        " (2, 'EnviarAjudante', '/ajudante'), (2, 'BuscarTransportador', '/transportador/'),"
        " (2, 'EnviarTransportador', '/transportador'), (2, 'BuscarVeiculo', '/veiculo/'),"
        " (2, 'EnviarVeiculo', '/veiculo'), (2, 'InserirViagem', '/viagem'),"
        " (2, 'AtualizarViagem', '/viagem/:id_viagem/status'), (2, 'cancelarViagem', "
        "'/viagem/:id_viagem/status'),"
        " (3, 'confirmarCarregamento', '/carregamentos/confirmar'),"
        " (3, 'consultarliberacaoViagem', '/rotas/:idRoute/liberacao'),"
        " (3, 'liberarViagem', '/rotas/:idRoute/liberacao'),"
        " (3, 'consultaliberacaoViagem', '/rotas/:idRoute/liberacao/situacao'),"
        " (3, 'reverterliberacaoViagem', '/rotas/:idRoute/liberacao/reverter')");
}

} // namespace rot::test
