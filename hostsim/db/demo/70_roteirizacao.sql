-- Demo route returns: one import run three days ago for each planner that returns routes
-- (companies 2 to 5), two manifests per run with three orders each, the invoices and
-- freight documents issued since, and a toll posted for the PathFind route.

CREATE TEMP TABLE demo_rota AS
SELECT p.empresa,
       p.sequencial_pedido,
       p.n,
       p.codigo_cliente,
       CASE WHEN p.n IN (6, 30, 42) THEN 1 ELSE 2 END AS rota,
       row_number() OVER (PARTITION BY p.empresa, p.n IN (6, 30, 42) ORDER BY p.n DESC) AS ordem,
       (CURRENT_DATE - 3) + time '10:15:00' AS importado
  FROM demo_pedido p
 WHERE p.roteirizado;

INSERT INTO norax_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,
                                            nome_arquivo, situacao)
SELECT 1000 + e.empresa, e.empresa, (CURRENT_DATE - 3) + time '10:15:00',
       CASE e.empresa
         WHEN 2 THEN 'WSVisilog.txt'
         WHEN 3 THEN 'retorno_pathfind_' || to_char(CURRENT_DATE - 3, 'DDMMYYYY') || '.txt'
         WHEN 4 THEN 'Retorno Integração RAVEX'
         ELSE 'rotas_roadnet_' || to_char(CURRENT_DATE - 3, 'YYYYMMDD') || '.txt' END,
       'F'
  FROM generate_series(2, 5) e(empresa);

INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, hora_saida, exportacao,
                                tipo_transporte, expedido, liberado, valor_frete, local_expedicao,
                                possui_romaneio_transbordo, codigo_modalidade_frete, frete, km_inicial, km_final,
                                usuario_visto, codigo_veiculo, placa_veiculo, valor_pedagio,
                                sequencial_transportadora, codigo_motorista, codigo_entregador, codigo_entregador2,
                                polyline_roteirizador, id_integracao_ravex, id_retorno_roteirizador,
                                status_monitoramento, id_viagem_trafegus)
SELECT r.empresa * 1000 + r.rota,
       r.empresa,
       (CURRENT_DATE - 3) + time '10:15:00',
       (CURRENT_DATE - 3) + time '10:15:00',
       CASE WHEN r.empresa = 3 AND r.rota = 1 THEN '07:30' END,
       0,
       CASE WHEN r.empresa = 2 THEN 'TE' ELSE 'PR' END,
       CASE WHEN r.empresa = 3 AND r.rota = 1 THEN 1 ELSE 0 END,
       1, 0, 'L', 0,
       CASE WHEN r.empresa = 2 THEN pa.frete_padrao ELSE coalesce(nullif(pa.frete_padrao, ''), '0') END,
       CASE WHEN r.empresa = 2 THEN NULL ELSE 'E' END,
       0,
       CASE WHEN r.empresa = 2 THEN 0 WHEN r.rota = 1 THEN 48.2 ELSE 63.75 END,
       'roteirizacao',
       r.empresa * 100 + r.rota,
       CASE WHEN r.empresa = 2 THEN v.numero_placa END,
       CASE WHEN r.empresa = 3 AND r.rota = 1 THEN 42.30 ELSE 0 END,
       CASE WHEN r.empresa = 2 THEN 3 END,
       (r.empresa - 1) * 4 + r.rota,
       (r.empresa - 1) * 4 + 2 + r.rota,
       CASE WHEN r.empresa = 5 AND r.rota = 1 THEN (r.empresa - 1) * 4 + 4 END,
       CASE WHEN r.empresa = 3 THEN '~x`uDzwuyH}AqC{@mB_BsDaAyBi@kAo@uAeBuDiAcC' END,
       CASE WHEN r.empresa = 4 THEN 'rota-900' || r.rota END,
       1000 + r.empresa,
       CASE WHEN r.empresa = 5 AND r.rota = 1 THEN 1
            WHEN r.empresa = 3 AND r.rota = 1 THEN 3 END,
       CASE WHEN r.empresa = 5 AND r.rota = 1 THEN 'VG-55012' END
  FROM (SELECT DISTINCT empresa, rota FROM demo_rota) r
  JOIN norax_ven.parametros pa ON pa.codigo_empresa = r.empresa
  JOIN norax_fro.equipamento v ON v.codigo_equipamento = r.empresa * 100 + r.rota
 ORDER BY 1;

INSERT INTO norax_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, id_retorno_roteirizador,
                                                   codigo_empresa, placa, ordem_carregamento,
                                                   sequencial_pedido, codigo_rota_visilog)
SELECT nextval('norax_ven.sq_retorno_roteirizador_pedido'), 1000 + r.empresa, r.empresa, v.numero_placa,
       r.ordem, r.sequencial_pedido,
       CASE WHEN r.empresa = 2 THEN 77000 + r.rota END
  FROM demo_rota r
  JOIN norax_fro.equipamento v ON v.codigo_equipamento = r.empresa * 100 + r.rota
 ORDER BY r.empresa, r.rota, r.ordem;

UPDATE norax_ven.pedido p
   SET sequencial_romaneio = r.empresa * 1000 + r.rota,
       usuario_inclusao_romaneio = 'roteirizacao',
       data_inclusao_romaneio = r.importado,
       ordem_carregamento = CASE WHEN r.empresa IN (2, 5) THEN r.ordem END,
       rota_monitoramento_id = CASE WHEN r.empresa = 3 THEN 'PF-ROUTE-' || (3000 + r.rota) END,
       rota_monitoramento_codigo = CASE WHEN r.empresa = 3 THEN lpad((r.rota * 100 + r.ordem)::text, 9, '0') END,
       rota_monitoramento_poi = CASE WHEN r.empresa = 3 THEN 'POI-' || r.codigo_cliente END,
       id_integracao_ravex = CASE WHEN r.empresa = 4 THEN (610000 + r.sequencial_pedido % 1000)::text END
  FROM demo_rota r
 WHERE p.sequencial_pedido = r.sequencial_pedido;

-- The loading order of each manifest is compacted to 1..n, as after an import.
SELECT norax_ven.pkg_romaneio_ajusta_sequencia_pedidos(r.sequencial_romaneio)
  FROM norax_ven.romaneio r;

-- Invoices of the manifests that were billed: company 3's first manifest (already shipped),
-- both manifests of company 4 and the first one of company 5.
INSERT INTO norax_nfe.nota_fiscal (codigo_empresa, numero, serie, data_emissao, situacao, codigo_cliente,
                                   sequencial_pedido, sequencial_romaneio, uf_destino, valor_total,
                                   peso_bruto, peso_liquido, quantidade_volumes, chave_acesso)
SELECT p.codigo_empresa,
       10000 + row_number() OVER (PARTITION BY p.codigo_empresa ORDER BY p.sequencial_pedido),
       '1',
       (CURRENT_DATE - 3) + time '14:40:00',
       'A',
       coalesce(p.codigo_cliente_remessa, p.codigo_cliente),
       p.sequencial_pedido,
       p.sequencial_romaneio,
       c.uf,
       p.valor,
       t.peso_bruto, t.peso_liquido, t.volumes,
       lpad(e.codigo_municipio_ibge::text, 7, '0') || to_char(CURRENT_DATE - 3, 'YYMM')
         || norax.so_numero(e.cgc) || '55001' || lpad(p.sequencial_pedido::text, 9, '0') || '1'
  FROM norax_ven.pedido p
  JOIN norax_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
  JOIN norax_fin.cliente c ON c.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente)
  JOIN LATERAL (SELECT round(sum(CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade
                                      ELSE it.quantidade * pr.peso_bruto END), 3) AS peso_bruto,
                       round(sum(CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade
                                      ELSE it.quantidade * pr.peso_liquido END), 3) AS peso_liquido,
                       count(*)::integer AS volumes
                  FROM norax_ven.item_pedido it
                  JOIN norax_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
                 WHERE it.sequencial_pedido = p.sequencial_pedido) t ON true
 WHERE p.sequencial_romaneio IN (3001, 4001, 4002, 5001)
 ORDER BY p.codigo_empresa, p.sequencial_pedido;

INSERT INTO norax_nfe.item_nota (id_nota_fiscal, sequencia, sequencial_produto, descricao, unidade, quantidade,
                                 valor_unitario, valor_total, peso_bruto, peso_liquido)
SELECT nf.id_nota_fiscal, it.sequencia, it.sequencial_produto, pr.descricao,
       CASE WHEN it.tipo_unidade_medida = 'P' THEN 'KG' ELSE pr.codigo_unidade_medida END,
       it.quantidade, it.valor_unitario,
       round(it.valor_unitario * CASE WHEN it.tipo_unidade_medida = 'U' AND pr.codigo_unidade_peso = 'KG'
                                      THEN it.quantidade * pr.peso_liquido ELSE it.quantidade END, 2),
       round(CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade ELSE it.quantidade * pr.peso_bruto END, 3),
       round(CASE WHEN it.tipo_unidade_medida = 'P' THEN it.quantidade ELSE it.quantidade * pr.peso_liquido END, 3)
  FROM norax_nfe.nota_fiscal nf
  JOIN norax_ven.item_pedido it ON it.sequencial_pedido = nf.sequencial_pedido
  JOIN norax_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
 ORDER BY nf.id_nota_fiscal, it.sequencia;

-- Freight documents of company 5's first manifest, one per recipient.
INSERT INTO norax_nfe.conhecimento (codigo_empresa, numero, serie, data_emissao, situacao, codigo_cliente,
                                    sequencial_romaneio, valor)
SELECT nf.codigo_empresa, 3000 + row_number() OVER (ORDER BY nf.codigo_cliente), '1',
       (CURRENT_DATE - 3) + time '15:05:00', 'A', nf.codigo_cliente, nf.sequencial_romaneio,
       round(sum(nf.valor_total) * 0.035, 2)
  FROM norax_nfe.nota_fiscal nf
 WHERE nf.sequencial_romaneio = 5001
 GROUP BY nf.codigo_empresa, nf.codigo_cliente, nf.sequencial_romaneio;

INSERT INTO norax_nfe.conhecimento_nota_fiscal (id_conhecimento, id_nota_fiscal)
SELECT c.id_conhecimento, nf.id_nota_fiscal
  FROM norax_nfe.conhecimento c
  JOIN norax_nfe.nota_fiscal nf
    ON nf.sequencial_romaneio = c.sequencial_romaneio AND nf.codigo_cliente = c.codigo_cliente;

-- Toll of the PathFind route, posted as a trip expense of the manifest.
INSERT INTO norax_fro.lancamento_despesa (sequencial_controle, codigo_equipamento, codigo_proprietario, data_viagem,
                                          data_final_viagem, quantidade_entrega, km_inicial, km_final,
                                          sequencial_romaneio, id_categoria_viagem)
VALUES (nextval('norax_fro.sq_lancamento_despesa'), 301, 3, CURRENT_DATE - 3, CURRENT_DATE - 3, 3, 0, 48.2, 3001, 2);
INSERT INTO norax_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle,
                                               sequencial_tipo_despesa, data_ocorrencia, valor_despesa,
                                               id_grupo_despesa, origem, codigo_fornecedor, situacao_aprovacao,
                                               data_criacao, usuario_criacao)
VALUES (nextval('norax_fro.sq_item_lancamento_despesa'), currval('norax_fro.sq_lancamento_despesa'),
        1, CURRENT_DATE - 3, 42.30, 1, 'A', 903, 'A', (CURRENT_DATE - 3) + time '10:15:00', 'roteirizacao');

-- Problems the Visilog run stored.
INSERT INTO norax_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio, sequencial_pedido,
                                                     descricao_inconsistencia, codigo_empresa, data_importacao,
                                                     placa)
VALUES (nextval('norax_ven.sq_retorno_roteirizador_incon'), 2003, 0, 'Veículo não cadastrado.', 2,
        CURRENT_DATE - 3, 'XYZ-0000'),
       (nextval('norax_ven.sq_retorno_roteirizador_incon'), 2003, 999999, 'O pedido não é da empresa selecionada.', 2,
        CURRENT_DATE - 3, 'XYZ-0000');

-- The files the Roadnet and PathFind runs imported, as the planners wrote them.
UPDATE norax_ven.retorno_roteirizador rr
   SET arquivo = convert_to(f.texto, 'WIN1252')
  FROM (SELECT string_agg(v.numero_placa || ';' || CASE WHEN r.rota = 1 THEN '48,2' ELSE '63,75' END || ';'
                          || r.ordem || ';' || to_char(CURRENT_DATE - 2, 'YYYY-MM-DD') || ';'
                          || r.sequencial_pedido || ';' || (9100 + r.rota) || E'\r\n',
                          '' ORDER BY r.rota, r.ordem) AS texto
          FROM demo_rota r
          JOIN norax_fro.equipamento v ON v.codigo_equipamento = r.empresa * 100 + r.rota
         WHERE r.empresa = 5) f
 WHERE rr.id_retorno_roteirizador = 1005;

UPDATE norax_ven.retorno_roteirizador rr
   SET arquivo = convert_to(f.texto, 'WIN1252')
  FROM (SELECT string_agg(linha, '' ORDER BY rota, tipo, ordem) AS texto
          FROM (SELECT r.rota, 0 AS tipo, 0 AS ordem,
                       rpad('HEADER', 7) || rpad(v.numero_placa, 8) || repeat(' ', 9)
                       || lpad(count(*)::text, 2, '0') || repeat(' ', 49)
                       || lpad(CASE WHEN r.rota = 1 THEN '48.200' ELSE '63.750' END, 8, '0')
                       || lpad(CASE WHEN r.rota = 1 THEN '42.30' ELSE '0.00' END, 7, '0') || E'\r\n' AS linha
                  FROM demo_rota r
                  JOIN norax_fro.equipamento v ON v.codigo_equipamento = r.empresa * 100 + r.rota
                 WHERE r.empresa = 3
                 GROUP BY r.rota, v.numero_placa
                UNION ALL
                SELECT r.rota, 1, r.ordem,
                       rpad('STOP', 7) || rpad(v.numero_placa, 8) || ' ' || lpad(r.ordem::text, 3, '0')
                       || lpad(r.codigo_cliente::text, 15) || repeat(' ', 9)
                       || lpad(r.sequencial_pedido::text, 15) || repeat(' ', 3)
                       || rpad(coalesce(c.latitude, '0'), 10) || ' ' || rpad(coalesce(c.longitude, '0'), 10)
                       || E'\r\n'
                  FROM demo_rota r
                  JOIN norax_fro.equipamento v ON v.codigo_equipamento = r.empresa * 100 + r.rota
                  JOIN norax_fin.cliente c ON c.codigo_cliente = r.codigo_cliente
                 WHERE r.empresa = 3
                UNION ALL
                SELECT DISTINCT r.rota, 2, 0,
                       rpad('POLY', 16) || '~x`uDzwuyH}AqC{@mB_BsDaAyBi@kAo@uAeBuDiAcC' || E'\r\n'
                  FROM demo_rota r
                 WHERE r.empresa = 3) l) f
 WHERE rr.id_retorno_roteirizador = 1003;

-- Someone tried to undo the PathFind run after its first manifest had left: the database
-- refused and recorded why.
SELECT norax_ven.pkg_romaneio_desfazer_roteirizados(1003, 3);
