#include "DadosRemessa.h"

#include "common/Funcoes.h"

#include <QStringList>

namespace rot::test
{

void carregaDadosRemessa(Database& db)
{
    const QStringList comandos = {
        "INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, cgc) VALUES"
        " (1, 'Distribuidora Teste Ltda', '11.111.111/0001-11'),"
        " (2, 'Comercial Segunda Ltda', '22.222.222/0001-22')",
        "INSERT INTO norax_mat.unidade_medida (codigo_unidade, descricao) VALUES ('UN', 'Unidade'), ('KG', "
        "'Quilo')",
        "INSERT INTO norax_mat.familia (codigo_familia, descricao) VALUES (1, 'Alimentos')",
        "INSERT INTO norax_mat.grupo (codigo_grupo, codigo_familia, descricao) VALUES (1, 1, 'Mercearia')",
        "INSERT INTO norax_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo) VALUES "
        "(1, 'Geral', 1, 1)",
        "INSERT INTO norax_fin.tipo_cadastro (id_tipo_cadastro, codigo, descricao) VALUES (1, 'VAREJISTA', "
        "'Varejo')",
        "INSERT INTO norax_ven.entidade (id_entidade, nome) VALUES (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), "
        "(5, 'e')",
        "INSERT INTO norax_fin.representante (codigo_representante, id_entidade, razao_social, nome_fantasia)"
        " VALUES (7, 5, 'REPRESENTAÇÕES Araújo & Cia', 'Araújo')",

        // A customer with its own address: accents, "Ç", "&" and a comma to fold away.
        "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, endereco, numero, "
        "bairro,"
        " cidade, uf, cep, latitude, longitude, situacao, id_tipo_cadastro) VALUES"
        " (101, 1, 'PADARIA CONCEIÇÃO & FILHOS Ltda', '12.345.678/0001-90', 'Rua São Sebastião', ' 123 ',"
        " 'Jardim América', 'São Paulo', 'SP', '01234-567', '-23.5505', '-46.633308', 'A', 1)",
        // An inactive customer whose order goes to a delivery place with a long street
        // and no latitude.
        "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, endereco, numero, "
        "bairro,"
        " cidade, uf, cep, latitude, longitude, situacao) VALUES"
        " (102, 2, 'Mercearia Irmãos Gonçalves', '98.765.432/0001-10', 'Avenida Brasil', '10', 'Centro',"
        " 'Campinas', 'SP', '13000-000', '-22.9', '-47.06', 'I')",
        "INSERT INTO norax_fin.local_entrega (sequencial_local_entrega, codigo_cliente, descricao, endereco, "
        "numero,"
        " bairro, cidade, uf, cep, latitude, longitude) VALUES"
        " (201, 102, 'Depósito', 'Rodovia Presidente Dutra quilômetro 225 lado norte', '1500', NULL,"
        " 'Guarulhos', 'SP', '07034-000', NULL, '-46.5333')",
        // Abroad.
        "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, endereco, numero, cidade, "
        "uf)"
        " VALUES (103, 3, 'Importadora Andina S.A.', 'Avenida Arequipa', '455', 'Lima', 'ex')",
        // The delivery customer of an order billed to 101; no street number.
        "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, endereco, numero, "
        "bairro,"
        " cidade, uf, cep, latitude, longitude) VALUES"
        " (104, 4, 'Açougue Boi Bravo', '123.456.789-09', 'Travessa Ângelo', NULL, 'Vila Esperança',"
        " 'Santo André', 'SP', '09010-100', '-23.6639', '-46.5383')",

        "INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, "
        "situacao,"
        " codigo_unidade_medida, peso_liquido, peso_bruto, quantidade_caixa, sequencial_linha, "
        "tipo_classificacao)"
        " VALUES"
        " (301, 'ARZ5', 'Arroz Agulhinha Tipo 1 5kg', 1, 0, 'UN', 5, 5.25, 120, 10, NULL),"
        " (302, 'FRG', 'Frango Congelado Inteiro Resfriado Especial', 1, 0, 'KG', 1.5, 1.6, 12, 20, 'CCO'),"
        " (303, 'SCH250', 'Sachê de Açúcar 250g', 1, 0, 'UN', 0.25, 0.2575, 0.5, 30, NULL),"
        " (304, 'OLD', 'Produto Descontinuado', 1, 1, 'UN', 2, 2, 1, 40, NULL),"
        " (305, 'LGT', 'Linguiça Toscana', 1, 0, 'KG', NULL, NULL, NULL, NULL, 'CCO')",

        "INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, data_emissao, "
        "data_entrega,"
        " situacao, fechado, codigo_cliente, codigo_cliente_remessa, sequencial_local_entrega, "
        "codigo_representante)"
        " VALUES"
        " (1001, 1, 501, '2026-12-01', '2026-12-13', 'L', 1, 101, NULL, NULL, 7),"
        " (1002, 1, 502, '2026-12-01', NULL, 'L', 1, 102, NULL, 201, NULL),"
        " (1003, 1, 503, '2026-12-02', '2026-12-05', 'L', 1, 103, NULL, NULL, 7),"
        " (1004, 1, 504, '2026-12-02', '2026-12-14', 'L', 1, 101, 104, NULL, 7),"
        " (1005, 1, 505, '2026-12-02', '2026-12-14', 'L', 1, 101, NULL, NULL, 7),"
        " (1006, 2, 506, '2026-12-02', '2026-12-14', 'L', 1, 101, NULL, NULL, 7),"
        " (1007, 1, 507, '2026-12-02', '2026-12-14', 'L', 1, 101, NULL, NULL, 7)",
        "INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, sequencia, quantidade,"
        " quantidade_expedido, quantidade_peso, tipo_unidade_medida, peso_medio_estoque, modo_embarque,"
        " valor_unitario, expedido) VALUES"
        // three items: units, a weight item by the kilo (CCO), units below 1 kg each
        " (1001, 301, 1, 10, NULL, NULL, 'U', NULL, NULL, 25.9, 0),"
        " (1001, 302, 2, 1234.5, NULL, NULL, 'P', 1.5, NULL, 12.3456, 0),"
        " (1001, 303, 3, 3, NULL, NULL, 'U', NULL, NULL, 0.333, 0),"
        // shipped and weighed: values below 1
        " (1002, 303, 1, 2, 2, 0.4, 'U', NULL, 'N', 0.45, 1),"
        " (1003, 304, 1, 1, NULL, NULL, 'U', NULL, NULL, 10, 0),"
        // a weight item without any weight (counts one box), and a shipment weighed on the scale
        " (1004, 305, 1, 2.5, NULL, NULL, 'P', NULL, NULL, 19.99, 0),"
        " (1004, 301, 2, 1, NULL, NULL, 'U', NULL, 'B', 25.9, 1),"
        " (1005, 301, 1, 1, NULL, NULL, 'U', NULL, NULL, 25.9, 0),"
        " (1006, 301, 1, 1, NULL, NULL, 'U', NULL, NULL, 25.9, 0)",

        "INSERT INTO norax_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo, "
        "capacidade_carga,"
        " capacidade_m3) VALUES"
        " (7, 'ABC 1234', 'A', 12000, 45.5),"
        " (8, 'XYZ9A87', 'A', 0.5, NULL),"
        " (9, 'INA0000', 'I', 1000, 10)",
    };
    for (const QString& sql : comandos)
        db.exec(sql);

    LimpaClausulaIn(db, 1);
    for (const qlonglong pedido : { 1001, 1002, 1003, 1004, 1006, 1007 })
        InsereClausulaIn(db, 1, pedido);
    LimpaClausulaIn(db, 2);
    for (const qlonglong veiculo : { 7, 8, 9 })
        InsereClausulaIn(db, 2, veiculo);
}

} // namespace rot::test
