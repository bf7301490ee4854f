-- Demo trips at the monitoring services, started from the trip window of a manifest
-- (norax-host --romaneio N, or roteirizacao-cli viagem):
--   company 3 (PathFind): 3002 is ready to send (route PF-ROUTE-3002 with its points of
--     interest), 3001 was released and can be reverted;
--   company 5 (Trafegus): 5001 is scheduled (trip VG-55012) and can be made effective or
--     cancelled; 5002 (no invoices yet) and 5003 (invoiced, with freight documents, a long
--     street and a delivery to another state) are ready to send.

-- Company 5 carries its first two manifests with its own fleet.
UPDATE norax_ven.romaneio
   SET sequencial_transportadora = 4,
       polyline_roteirizador = 'nvs`@~a_rHoBsCyAcDiB}DaAsB'
 WHERE sequencial_romaneio IN (5001, 5002);

-- 5003: a third-party carrier, the third vehicle, driver 18 and assistant 19.
INSERT INTO norax_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, tipo_transporte, liberado,
                                codigo_modalidade_frete, frete, km_final, usuario_visto, codigo_veiculo,
                                sequencial_transportadora, codigo_motorista, codigo_entregador,
                                polyline_roteirizador)
VALUES (5003, 5, CURRENT_DATE - 1 + time '16:40:00', CURRENT_DATE + time '06:30:00', 'TE', 1, '0', 'E', 71.4,
        'roteirizacao', 503, 1, 18, 19, 'pvs`@|b_rHmAqBwBeCkA{C');

-- Its two billed orders (already sent to the planner): a customer with a delivery place,
-- then one in another state; each with the items of an earlier order of the same customer
-- type.
INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, data_emissao, data_entrega,
                              data_faturamento, situacao, fechado, codigo_cliente, sequencial_local_entrega,
                              sequencial_categoria_pedido, codigo_representante, valor, sequencial_romaneio,
                              ordem_carregamento, usuario_inclusao_romaneio, data_inclusao_romaneio,
                              usuario_criacao, data_criacao)
SELECT o.pedido, 5, 50900 + o.ordem, CURRENT_DATE - 2, CURRENT_DATE, CURRENT_DATE - 1, 'F', 1, o.cliente,
       (SELECT min(le.sequencial_local_entrega) FROM norax_fin.local_entrega le WHERE le.codigo_cliente = o.cliente),
       1, c.codigo_representante, o.valor, 5003, o.ordem, 'roteirizacao', CURRENT_DATE - 1 + time '16:40:00',
       'vendas.ana', CURRENT_DATE - 2 + time '09:10:00'
  FROM (VALUES (259001, 1, 1124, 1843.70), (259002, 2, 1139, 612.35)) o(pedido, ordem, cliente, valor)
  JOIN norax_fin.cliente c ON c.codigo_cliente = o.cliente;

INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, sequencia, quantidade, tipo_unidade_medida,
                                   peso_medio_estoque, valor_unitario, expedido)
SELECT o.pedido, it.sequencial_produto, it.sequencia, it.quantidade, it.tipo_unidade_medida, it.peso_medio_estoque,
       it.valor_unitario, 1
  FROM (VALUES (259001, 250321), (259002, 250322)) o(pedido, modelo)
  JOIN norax_ven.item_pedido it ON it.sequencial_pedido = o.modelo
 ORDER BY o.pedido, it.sequencia;

INSERT INTO norax_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,
                                         situacao_integracao, nome_arquivo, data_criacao)
SELECT nextval('norax_ven.sq_pedido_integracao'), p.sequencial_pedido, 'F', 'E',
       'Pedido-' || to_char(CURRENT_DATE - 2, 'DD-MM-YYYY') || '.txt',
       CURRENT_DATE - 2 + time '11:00:00'
  FROM norax_ven.pedido p
 WHERE p.sequencial_romaneio = 5003
 ORDER BY p.sequencial_pedido;

-- A long street with Ç and Ã where the first order delivers (Trafegus takes 50 characters
-- of street and number, without those letters).
UPDATE norax_fin.local_entrega le
   SET endereco = 'Avenida Governador Agamenon Magalhães - Conceição da Lagoa',
       bairro = 'Encruzilhada'
 WHERE le.sequencial_local_entrega =
       (SELECT p.sequencial_local_entrega FROM norax_ven.pedido p WHERE p.sequencial_pedido = 259001);

-- Invoices of 5003 (the second one to another state) and a freight document per recipient.
INSERT INTO norax_nfe.nota_fiscal (codigo_empresa, numero, serie, data_emissao, situacao, codigo_cliente,
                                   sequencial_pedido, sequencial_romaneio, uf_destino, valor_total, peso_bruto,
                                   peso_liquido, quantidade_volumes)
SELECT 5, 10900 + p.ordem_carregamento, '1', CURRENT_DATE - 1 + time '17:05:00', 'A', p.codigo_cliente,
       p.sequencial_pedido, 5003, CASE WHEN p.ordem_carregamento = 2 THEN 'PB' ELSE c.uf END, p.valor,
       120.5 * p.ordem_carregamento, 118.25 * p.ordem_carregamento, 4 * p.ordem_carregamento
  FROM norax_ven.pedido p
  JOIN norax_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 WHERE p.sequencial_romaneio = 5003
 ORDER BY p.sequencial_pedido;

INSERT INTO norax_nfe.conhecimento (codigo_empresa, numero, serie, data_emissao, situacao, codigo_cliente,
                                    sequencial_romaneio, valor)
SELECT 5, 3900 + row_number() OVER (ORDER BY nf.codigo_cliente), '1', CURRENT_DATE - 1 + time '17:20:00', 'A',
       nf.codigo_cliente, 5003, round(nf.valor_total * 0.04, 2)
  FROM norax_nfe.nota_fiscal nf
 WHERE nf.sequencial_romaneio = 5003;

INSERT INTO norax_nfe.conhecimento_nota_fiscal (id_conhecimento, id_nota_fiscal)
SELECT k.id_conhecimento, nf.id_nota_fiscal
  FROM norax_nfe.conhecimento k
  JOIN norax_nfe.nota_fiscal nf
    ON nf.sequencial_romaneio = k.sequencial_romaneio AND nf.codigo_cliente = k.codigo_cliente
 WHERE k.sequencial_romaneio = 5003;
