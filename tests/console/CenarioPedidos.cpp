#include "console/CenarioPedidos.h"

namespace rot::test
{

void cadastroBase(Database& db)
{
    for (const char* sql :
        {
            "INSERT INTO NORAX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES"
            " (1, 'Distribuidora Teste Ltda', '11.111.111/0001-11'), (2, 'Segunda Empresa Ltda', "
            "'22.222.222/0001-22')",
            "INSERT INTO NORAX_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, ROTEIRIZAR_PEDIDOS,"
            " ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 3, 'L', 'E'), (2, 3, 'L', 'E')",
            "INSERT INTO NORAX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (current_user, 1)",
            "INSERT INTO NORAX_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo'), ('MG', 'Minas Gerais')",
            "INSERT INTO NORAX_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) VALUES (1, "
            "'Supermercado')",
            "INSERT INTO NORAX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Capital')",
            "INSERT INTO NORAX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, NOME_FANTASIA)"
            " VALUES (1, 'José Representações Ltda', 'Vendas Zé')",
            "INSERT INTO NORAX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
            "CONSULTA_SIT_CLIENTE_SEFAZ)"
            " VALUES (1, 'Venda', 1), (2, 'Bonificação', NULL)",
            "INSERT INTO NORAX_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE, DESCRICAO) VALUES ('UN', 'Unidade'), "
            "('KG', 'Quilo')",
            "INSERT INTO NORAX_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'Frios')",
            "INSERT INTO NORAX_MAT.GRUPO (CODIGO_GRUPO, CODIGO_FAMILIA, DESCRICAO) VALUES (10, 1, 'Queijos')",
            "INSERT INTO NORAX_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, CODIGO_FAMILIA, CODIGO_GRUPO)"
            " VALUES (1, 'Queijo', 1, 10)",
        })
        db.exec(QString::fromUtf8(sql));
    insereCliente(db,
        { .codigo = 100,
            .razaoSocial = "Mercado Bom Preço Ltda",
            .nomeFantasia = "Bom Preço",
            .endereco = "Rua das Flores",
            .numero = "12",
            .bairro = "Centro",
            .cidade = "São Paulo",
            .cep = "01.234-567",
            .ddd = "11",
            .telefone = "3456-7890" });
    db.exec("UPDATE NORAX_FIN.CLIENTE SET SEQUENCIAL_TIPO_CLIENTE = 1, SEQUENCIAL_REGIAO_VENDA = 1,"
            " CGC = '33.333.333/0001-33', INSCRICAO_ESTADUAL = '123456', E_MAIL = 'compras@bompreco.com.br',"
            " CONTATO = 'Ana', ID_INTEGRACAO_RAVEX = 'RX100' WHERE CODIGO_CLIENTE = 100");
    insereCliente(db,
        { .codigo = 200,
            .razaoSocial = "Padaria Pão Quente ME",
            .uf = "MG",
            .endereco = "Av. Minas",
            .numero = "500",
            .bairro = "Savassi",
            .cidade = "Belo Horizonte",
            .cep = "30110-000" });
    insereProduto(db, { .sequencial = 1, .pesoLiquido = 2.5 });
}

void defineParametros(Database& db, int empresa, const QVariant& filtro, const QVariant& roteirizar)
{
    db.exec("UPDATE NORAX_VEN.PARAMETROS SET ROTEIRIZAR_PEDIDOS_FILTRO = :filtro, ROTEIRIZAR_PEDIDOS = "
            ":roteirizar"
            " WHERE CODIGO_EMPRESA = :empresa",
        { { "filtro", filtro }, { "roteirizar", roteirizar }, { "empresa", empresa } });
}

void insereProduto(Database& db, const Produto& p)
{
    db.exec("INSERT INTO NORAX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_MATERIAL,"
            " CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, PESO_LIQUIDO)"
            " VALUES (:seq, :codigo, :descricao, 1, :medida, :peso_unidade, :peso)",
        { { "seq", p.sequencial }, { "codigo", QStringLiteral("P%1").arg(p.sequencial) },
            { "descricao", QStringLiteral("Produto %1").arg(p.sequencial) }, { "medida", p.unidadeMedida },
            { "peso_unidade", p.unidadePeso }, { "peso", p.pesoLiquido } });
}

void insereCliente(Database& db, const Cliente& c)
{
    db.exec("INSERT INTO NORAX_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (:codigo, :nome)",
        { { "codigo", c.codigo }, { "nome", c.razaoSocial } });
    db.exec(
        "INSERT INTO NORAX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, "
        "ENDERECO,"
        " NUMERO, BAIRRO, CIDADE, CEP) VALUES (:codigo, :codigo, :nome, :fantasia, :uf, :endereco, :numero,"
        " :bairro, :cidade, :cep)",
        { { "codigo", c.codigo }, { "nome", c.razaoSocial }, { "fantasia", c.nomeFantasia }, { "uf", c.uf },
            { "endereco", c.endereco }, { "numero", c.numero }, { "bairro", c.bairro },
            { "cidade", c.cidade }, { "cep", c.cep } });
    if (!c.telefone.isNull())
        db.exec("INSERT INTO NORAX_VEN.ENTIDADE_TELEFONE (ID_ENTIDADE, DDD, NUMERO, PRINCIPAL) VALUES "
                "(:codigo, :ddd, :tel, 1)",
            { { "codigo", c.codigo }, { "ddd", c.ddd }, { "tel", c.telefone } });
}

void insereLocalEntrega(Database& db, const LocalEntrega& l)
{
    db.exec("INSERT INTO NORAX_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, ENDERECO, "
            "NUMERO, BAIRRO,"
            " CIDADE, UF, CEP) VALUES (:seq, :cliente, :endereco, :numero, :bairro, :cidade, :uf, :cep)",
        { { "seq", l.sequencial }, { "cliente", l.cliente }, { "endereco", l.endereco },
            { "numero", l.numero }, { "bairro", l.bairro }, { "cidade", l.cidade }, { "uf", l.uf },
            { "cep", l.cep } });
}

qlonglong inserePedido(Database& db, const Pedido& p, const QList<Item>& itens)
{
    db.exec("INSERT INTO NORAX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, DATA_EMISSAO, "
            "DATA_ENTREGA,"
            " DATA_FATURAMENTO, SITUACAO, FECHADO, SITUACAO_SINTEGRA, CODIGO_CLIENTE, CODIGO_CLIENTE_REMESSA,"
            " SEQUENCIAL_LOCAL_ENTREGA, HORA_INICIAL, HORA_FINAL, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "CODIGO_REPRESENTANTE,"
            " OBSERVACAO_PEDIDO) VALUES (:seq, :empresa, :seq, :emissao, :entrega, :faturamento, :situacao, "
            ":fechado,"
            " :sintegra, :cliente, :remessa, :local, :hora_inicial, :hora_final, :categoria, :representante, "
            ":obs)",
        { { "seq", p.sequencial }, { "empresa", p.empresa }, { "emissao", p.emissao },
            { "entrega", p.entrega }, { "faturamento", p.faturamento }, { "situacao", p.situacao },
            { "fechado", p.fechado }, { "sintegra", p.sintegra }, { "cliente", p.cliente },
            { "remessa", p.clienteRemessa }, { "local", p.localEntrega }, { "hora_inicial", p.horaInicial },
            { "hora_final", p.horaFinal }, { "categoria", p.categoria }, { "representante", p.representante },
            { "obs", p.observacao } });
    for (const Item& i : itens)
        db.exec("INSERT INTO NORAX_VEN.ITEM_PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
                "QUANTIDADE_EXPEDIDO,"
                " QUANTIDADE_PESO, TIPO_UNIDADE_MEDIDA, PESO_MEDIO_ESTOQUE, MODO_EMBARQUE, VALOR_UNITARIO, "
                "ROTULO, EXPEDIDO)"
                " VALUES (:pedido, :produto, :q, :qe, :qp, :tipo, :pme, :modo, :vu, :rotulo, :expedido)",
            { { "pedido", p.sequencial }, { "produto", i.produto }, { "q", i.quantidade },
                { "qe", i.quantidadeExpedido }, { "qp", i.quantidadePeso }, { "tipo", i.tipo },
                { "pme", i.pesoMedio }, { "modo", i.modoEmbarque }, { "vu", i.valorUnitario },
                { "rotulo", i.rotulo }, { "expedido", i.expedido } });
    return p.sequencial;
}

void registraEnvio(Database& db, qlonglong pedido, const QString& situacao, const QString& arquivo)
{
    db.exec(
        "INSERT INTO NORAX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO,"
        " SITUACAO_INTEGRACAO, NOME_ARQUIVO) SELECT nextval('norax_ven.sq_pedido_integracao'), "
        "SEQUENCIAL_PEDIDO,"
        " SITUACAO, :situacao, :arquivo FROM NORAX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido",
        { { "pedido", pedido }, { "situacao", situacao }, { "arquivo", arquivo } });
}

Result lista(Database& db, ListaPedidos qual, const QDate& de, const QDate& ate, qlonglong empresa)
{
    return abreListaPedidos(db, qual, { empresa, de, ate });
}

QList<qlonglong> pedidosDe(const Result& r)
{
    QList<qlonglong> pedidos;
    for (int i = 0; i < r.rowCount(); ++i)
        pedidos << r.value(i, "SEQUENCIAL_PEDIDO").toLongLong();
    return pedidos;
}

int linhaDoPedido(const Result& r, qlonglong pedido)
{
    for (int i = 0; i < r.rowCount(); ++i)
        if (r.value(i, "SEQUENCIAL_PEDIDO").toLongLong() == pedido)
            return i;
    return -1;
}

} // namespace rot::test
