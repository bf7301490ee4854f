#include "console/DadosConsole.h"

namespace rot::test
{

namespace
{
void executa(Database& db, std::initializer_list<const char*> comandos)
{
    for (const char* sql : comandos)
        db.exec(QString::fromUtf8(sql));
}
} // namespace

void cadastroConsole(Database& db)
{
    executa(db,
        {
            "SELECT norax.set_nls_parameters()",
            "INSERT INTO norax.usuario_empresa (usuario, codigo_empresa) VALUES (current_user, 0)",
            "INSERT INTO norax_mat.estado (uf, nome) VALUES ('SP', 'São Paulo')",
            "INSERT INTO norax_ven.entidade (id_entidade, nome) VALUES (10, 'Mercearia São José Ltda'), "
            "(11, 'Padaria Pão Quente Ltda'), (12, 'Vendedor Um')",
            "INSERT INTO norax_fin.representante (codigo_representante, id_entidade, razao_social, "
            "nome_fantasia) "
            "VALUES (1, 12, 'Vendedor Um Representações', 'Vendedor Um')",
            "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, "
            "endereco, numero, "
            "bairro, cidade, uf, cep, cgc, situacao) VALUES "
            "(10, 10, 'Mercearia São José Ltda', 'São José', 'Rua das Flores', '12', 'Centro', 'Campinas', "
            "'SP', "
            "'13010-100', '33.333.333/0001-33', 'A'), "
            "(11, 11, 'Padaria Pão Quente Ltda', 'Pão Quente', 'Av. Brasil', '500', 'Jardim', 'Santos', "
            "'SP', "
            "'11010-000', '44.444.444/0001-44', 'A')",
            "INSERT INTO norax_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, "
            "numero, bairro, "
            "cidade, uf, cep) VALUES (1, 11, 'Rua do Porto', '7', 'Cais', 'Santos', 'SP', '11013-000'), "
            "(2, 11, 'Rua da Praia', NULL, 'Gonzaga', 'Santos', 'SP', '11060-000')",
            "INSERT INTO norax_ven.categoria_pedido (sequencial_categoria_pedido, descricao) VALUES (1, "
            "'Venda')",
            "INSERT INTO norax_mat.unidade_medida (codigo_unidade, descricao) VALUES ('UN', 'Unidade'), "
            "('KG', 'Quilo')",
            "INSERT INTO norax_mat.familia (codigo_familia, descricao) VALUES (1, 'Laticínios'), (2, "
            "'Bebidas')",
            "INSERT INTO norax_mat.grupo (codigo_grupo, codigo_familia, descricao, ativo) VALUES "
            "(10, 1, 'Queijos', 1), (20, 2, 'Sucos', 1), (30, 2, 'Refrigerantes', 0)",
            "INSERT INTO norax_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo) "
            "VALUES "
            "(1, 'Queijo minas', 1, 10), (2, 'Suco de uva', 2, 20)",
            "INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, "
            "codigo_unidade_medida, peso_liquido) VALUES (1, 'QJ01', 'Queijo minas 500 g', 1, 'UN', 0.5), "
            "(2, 'SC01', 'Suco de uva 1 l', 2, 'UN', 1.1)",
        });
}

void empresaConsole(Database& db, int codigo, const QVariant& layout)
{
    const Params p { { QStringLiteral("codigo"), codigo },
        { QStringLiteral("razao"), QStringLiteral("Empresa %1 Ltda").arg(codigo) },
        { QStringLiteral("cgc"), QStringLiteral("%1.111.111/0001-11").arg(codigo, 2, 10, QChar(u'0')) },
        { QStringLiteral("layout"), layout } };
    db.exec(QStringLiteral("INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc) "
                           "VALUES (:codigo, :razao, :cgc)"),
        p);
    db.exec(QStringLiteral("INSERT INTO norax_ven.parametros (codigo_empresa, layout_exportacao_dados, "
                           "roteirizar_pedidos, roteirizar_pedidos_filtro) "
                           "VALUES (:codigo, CAST(:layout AS numeric), 'L', 'E')"),
        p);
}

void empresaCorrente(Database& db, int codigo)
{
    db.exec(QStringLiteral("SELECT norax.pkg_norax_set_empresa(:codigo)"),
        { { QStringLiteral("codigo"), codigo } });
}

qlonglong pedido(Database& db, const Pedido& p)
{
    const Params params { { QStringLiteral("pedido"), p.numero }, { QStringLiteral("empresa"), p.empresa },
        { QStringLiteral("situacao"), p.situacao }, { QStringLiteral("sintegra"), p.sintegra },
        { QStringLiteral("dias"), p.diasAtras }, { QStringLiteral("cliente"), p.cliente },
        { QStringLiteral("quantidade"), p.quantidade } };
    db.exec(
        QStringLiteral("INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, data_emissao, "
                       "data_entrega, situacao, fechado, situacao_sintegra, codigo_cliente, "
                       "sequencial_categoria_pedido, codigo_representante) "
                       "VALUES (:pedido, :empresa, CURRENT_DATE - CAST(:dias AS integer), CURRENT_DATE + 1, "
                       ":situacao, 1, :sintegra, :cliente, 1, 1)"),
        params);
    db.exec(QStringLiteral(
                "INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, quantidade, "
                "tipo_unidade_medida, valor_unitario) VALUES (:pedido, 1, :quantidade, 'U', 10)"),
        params);
    return p.numero;
}

void enviado(Database& db, qlonglong pedido, const QString& arquivo)
{
    db.exec(
        QStringLiteral("INSERT INTO norax_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, "
                       "situacao_pedido, situacao_integracao, nome_arquivo) "
                       "VALUES (nextval('norax_ven.sq_pedido_integracao'), :pedido, 'L', 'E', :arquivo)"),
        { { QStringLiteral("pedido"), pedido }, { QStringLiteral("arquivo"), arquivo } });
}

void veiculo(Database& db, qlonglong codigo, const QString& placa, bool ativo, const QVariant& idRavex)
{
    db.exec(
        QStringLiteral("INSERT INTO norax_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, "
                       "ativo_inativo, id_integracao_ravex) VALUES (:codigo, :placa, 'SP', :ativo, :ravex)"),
        { { QStringLiteral("codigo"), codigo }, { QStringLiteral("placa"), placa },
            { QStringLiteral("ativo"), ativo ? QStringLiteral("A") : QStringLiteral("I") },
            { QStringLiteral("ravex"), idRavex } });
}

} // namespace rot::test
