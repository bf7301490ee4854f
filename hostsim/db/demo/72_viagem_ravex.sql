-- Ravex invoiced trips of company 4 (monitoring layout X). Manifest 4001 is not at Ravex
-- yet; one of its invoices travels with an active freight document (CT-e), the others
-- without. Manifest 4002 is already registered (trip, deliveries, invoices and items)
-- except for one invoice item, which the next "Envia" sends alone.

INSERT INTO norax_nfe.conhecimento (codigo_empresa, numero, serie, data_emissao, situacao, codigo_cliente,
                                    sequencial_romaneio, valor)
SELECT nf.codigo_empresa, 4001, '1', (CURRENT_DATE - 3) + time '15:20:00', 'A', nf.codigo_cliente,
       nf.sequencial_romaneio, round(nf.valor_total * 0.04, 2)
  FROM norax_nfe.nota_fiscal nf
 WHERE nf.sequencial_romaneio = 4001
 ORDER BY nf.numero
 LIMIT 1;

INSERT INTO norax_nfe.conhecimento_nota_fiscal (id_conhecimento, id_nota_fiscal)
SELECT c.id_conhecimento, nf.id_nota_fiscal
  FROM norax_nfe.conhecimento c
  JOIN norax_nfe.nota_fiscal nf
    ON nf.sequencial_romaneio = c.sequencial_romaneio AND nf.codigo_cliente = c.codigo_cliente
 WHERE c.codigo_empresa = 4 AND c.serie = '1' AND c.numero = 4001;

UPDATE norax_ven.romaneio SET id_viagem_monitoramento = 'VF-4002' WHERE sequencial_romaneio = 4002;
UPDATE norax_ven.pedido SET id_entrega_monitoramento = 'EN-' || sequencial_pedido WHERE sequencial_romaneio = 4002;
UPDATE norax_nfe.nota_fiscal SET id_integracao_monitoramento = 'NF-' || numero WHERE sequencial_romaneio = 4002;
UPDATE norax_nfe.item_nota i
   SET id_integracao_monitoramento = 'IT-' || i.id_item_nota
  FROM norax_nfe.nota_fiscal nf
 WHERE nf.id_nota_fiscal = i.id_nota_fiscal
   AND nf.sequencial_romaneio = 4002
   AND i.id_item_nota <> (SELECT min(i2.id_item_nota)
                            FROM norax_nfe.item_nota i2
                            JOIN norax_nfe.nota_fiscal n2 ON n2.id_nota_fiscal = i2.id_nota_fiscal
                           WHERE n2.sequencial_romaneio = 4002);
