-- Demo orders: 80 per company over the last 45 days, in every state the console tells
-- apart (pending, blocked at SEFAZ, sent, cancelled, rejected, open), with unit and weight
-- items, labelled items and pre-weighed shipped items.

CREATE TEMP TABLE demo_pedido AS
WITH base AS (
  SELECT o,
         (o - 1) / 80 + 1 AS empresa,
         (o - 1) % 80     AS n
    FROM generate_series(1, 400) o
), estado AS (
  SELECT b.*,
         CASE WHEN b.empresa IN (3, 5) THEN 'F' ELSE 'L' END AS elegivel,
         CASE WHEN b.n % 20 IN (14, 17) THEN 'C'
              WHEN b.n % 40 = 18 THEN 'R'
              WHEN b.n % 10 = 9 THEN 'A'
              ELSE NULL END AS especial
    FROM base b
)
SELECT e.o, e.empresa, e.n,
       250000 + e.o AS sequencial_pedido,
       coalesce(e.especial, e.elegivel) AS situacao,
       e.elegivel,
       CASE WHEN e.especial = 'A' THEN 0 ELSE 1 END AS fechado,
       CASE WHEN e.especial IS NOT NULL THEN NULL
            WHEN e.n % 8 = 3 THEN 'B'
            WHEN e.n % 8 = 1 THEN 'H'
            WHEN e.n % 8 = 5 THEN 'N' END AS situacao_sintegra,
       (e.n % 4 = 2) AS enviado,
       (e.n % 4 = 2 AND e.n % 12 = 6 AND e.especial IS NULL AND e.empresa > 1) AS roteirizado,
       1000 + (e.empresa - 1) * 30 + (e.n * 7) % 30 + 1 AS codigo_cliente,
       CASE WHEN e.n % 23 = 5 THEN 1000 + (e.empresa - 1) * 30 + ((e.n * 7) % 30 + 11) % 30 + 1 END
         AS codigo_cliente_remessa,
       CURRENT_DATE - (e.n % 45) AS data_emissao
  FROM estado e;

INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, data_emissao, data_entrega,
                              data_faturamento, situacao, fechado, situacao_sintegra, codigo_cliente,
                              codigo_cliente_remessa, sequencial_local_entrega, hora_inicial, hora_final,
                              sequencial_categoria_pedido, codigo_representante, observacao_pedido,
                              usuario_criacao, data_criacao)
SELECT p.sequencial_pedido,
       p.empresa,
       p.empresa * 10000 + p.n + 1,
       p.data_emissao,
       CASE WHEN p.n % 19 = 0 AND NOT p.roteirizado THEN NULL ELSE p.data_emissao + 1 + p.n % 3 END,
       CASE WHEN p.situacao = 'F' OR p.roteirizado THEN least(p.data_emissao + 1, CURRENT_DATE) END,
       p.situacao,
       p.fechado,
       p.situacao_sintegra,
       p.codigo_cliente,
       p.codigo_cliente_remessa,
       CASE WHEN p.n % 3 = 0 THEN
         (SELECT min(le.sequencial_local_entrega)
            FROM norax_fin.local_entrega le
           WHERE le.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente)) END,
       CASE WHEN p.n % 4 = 0 THEN 480 + (p.n % 3) * 60 END,
       CASE WHEN p.n % 4 = 0 THEN 480 + (p.n % 3) * 60 + 30 + (p.n % 5) * 15 END,
       CASE WHEN p.n % 29 = 28 THEN NULL
            WHEN p.n % 6 = 0 THEN 2
            WHEN p.n % 11 = 0 THEN 3
            WHEN p.n % 13 = 0 THEN 4
            ELSE 1 END,
       c.codigo_representante,
       CASE WHEN p.n % 4 = 0 THEN 'Entregar pela manhã. Falar com ' || c.contato || ' no recebimento.'
            WHEN p.n % 7 = 0 THEN 'Cliente exige nota fiscal impressa na entrega.' END,
       (ARRAY['vendas.ana','vendas.carlos','televendas'])[1 + p.o % 3],
       p.data_emissao + time '08:00' + (p.n % 9) * interval '47 minutes'
  FROM demo_pedido p
  JOIN norax_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 ORDER BY p.sequencial_pedido;

-- Products each company sells, numbered from 0 within the company.
CREATE TEMP TABLE demo_sortimento AS
SELECT e.empresa,
       row_number() OVER (PARTITION BY e.empresa ORDER BY pr.sequencial_produto) - 1 AS idx,
       pr.sequencial_produto
  FROM generate_series(1, 5) e(empresa)
  JOIN norax_ven.produto pr ON pr.situacao = 0
  JOIN norax_mat.material m ON m.codigo_material = pr.codigo_material
 WHERE (e.empresa IN (1, 4))
    OR (e.empresa = 2 AND m.codigo_familia IN (1, 4))
    OR (e.empresa = 3 AND m.codigo_familia IN (3, 5))
    OR (e.empresa = 5 AND m.codigo_familia IN (2, 4));

CREATE TEMP TABLE demo_item AS
SELECT p.o, p.empresa, p.n, p.sequencial_pedido, j,
       s.sequencial_produto,
       d.tipo_item, d.peso_medio, d.preco, d.peso_liquido, d.unidade_peso,
       -- shipped: pre-weighed pending orders of the cold-store companies, and every order of
       -- the manifest that already left (company 3, first manifest)
       ((p.empresa IN (3, 5) AND p.n % 9 = 4 AND p.situacao = p.elegivel)
        OR (p.empresa = 3 AND p.roteirizado AND p.n IN (6, 30, 42))) AS expedido
  FROM demo_pedido p
  CROSS JOIN LATERAL generate_series(0, p.o % 5) j
  JOIN demo_sortimento s
    ON s.empresa = p.empresa
   AND s.idx = (p.o * 7 + j * 3) % (SELECT count(*) FROM demo_sortimento x WHERE x.empresa = p.empresa)
  JOIN demo_produto d ON d.ordem = s.sequencial_produto;

INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, sequencia, quantidade,
                                   quantidade_expedido, quantidade_peso, tipo_unidade_medida,
                                   peso_medio_estoque, modo_embarque, valor_unitario, rotulo, expedido)
SELECT i.sequencial_pedido,
       i.sequencial_produto,
       i.j + 1,
       q.quantidade,
       CASE WHEN i.expedido AND i.tipo_item = 'U' THEN q.quantidade END,
       CASE WHEN i.expedido AND i.tipo_item = 'P' THEN round(q.quantidade * 0.992, 3)
            WHEN i.expedido AND i.unidade_peso = 'KG' THEN round(q.quantidade * i.peso_liquido * 1.013, 3) END,
       i.tipo_item,
       i.peso_medio,
       CASE WHEN i.expedido THEN CASE WHEN i.j % 3 = 2 THEN 'B' ELSE 'N' END END,
       round(i.preco * (1 - (i.o % 4) * 0.02), 2),
       CASE WHEN i.n % 37 = 36 THEN 'ETQ' || i.sequencial_pedido || '-' || (i.j + 1)
            WHEN i.j > 0 AND (i.o * 7 + i.j) % 11 = 0 THEN 'ETQ' || i.sequencial_pedido || '-' || (i.j + 1) END,
       CASE WHEN i.expedido THEN 1 ELSE 0 END
  FROM demo_item i
  CROSS JOIN LATERAL (SELECT CASE WHEN i.tipo_item = 'P'
                                  THEN round(i.peso_medio * (1 + (i.o + i.j) % 6)
                                             * (0.95 + ((i.o * 13 + i.j) % 10) / 100.0), 3)
                                  ELSE 1 + (i.o + i.j * 5) % 20 END AS quantidade) q
 ORDER BY i.sequencial_pedido, i.j;

-- Order totals, priced as the ERP prices them: unit items sold by the kilo (weight unit KG)
-- are charged by their weight.
UPDATE norax_ven.pedido p
   SET valor = t.total
  FROM (SELECT it.sequencial_pedido,
               sum(round(it.valor_unitario *
                         CASE WHEN it.tipo_unidade_medida = 'U' AND pr.codigo_unidade_peso = 'KG'
                              THEN it.quantidade * pr.peso_liquido
                              ELSE it.quantidade END, 2)) AS total
          FROM norax_ven.item_pedido it
          JOIN norax_ven.produto pr ON pr.sequencial_produto = it.sequencial_produto
         GROUP BY it.sequencial_pedido) t
 WHERE p.sequencial_pedido = t.sequencial_pedido;

-- Orders already handed to the company's planner.
INSERT INTO norax_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,
                                         situacao_integracao, nome_arquivo, data_criacao)
SELECT nextval('norax_ven.sq_pedido_integracao'),
       p.sequencial_pedido,
       CASE WHEN p.empresa = 4 THEN 'F' ELSE p.elegivel END,
       'E',
       CASE p.empresa
         WHEN 1 THEN 'PED' || to_char(least(p.data_emissao + 1, CURRENT_DATE), 'DDMMYYYY') || '_153012.txt'
         WHEN 2 THEN 'PED' || to_char(least(p.data_emissao + 1, CURRENT_DATE), 'DDMMYYYY') || '_161544.xls'
         WHEN 3 THEN '/tmp/roteirizacao/empresa3/REMESSA_PEDIDO-'
                     || to_char(least(p.data_emissao + 1, CURRENT_DATE), 'DD-MM-YYYY') || '.txt'
         WHEN 4 THEN 'API'
         ELSE '/tmp/roteirizacao/empresa5/Pedido-'
              || to_char(least(p.data_emissao + 1, CURRENT_DATE), 'DD-MM-YYYY') || '.txt'
       END,
       least(p.data_emissao + 1, CURRENT_DATE) + time '15:30'
  FROM demo_pedido p
 WHERE p.enviado
 ORDER BY p.sequencial_pedido;

-- Visilog's customer register of company 2: what was sent, and two customers changed since.
INSERT INTO norax_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, nome_arquivo)
SELECT nextval('norax_ven.sq_cliente_integracao'), x.cliente,
       CASE WHEN row_number() OVER (ORDER BY x.cliente) IN (2, 5) THEN 'P' ELSE 'E' END,
       'CLI' || to_char(x.data, 'DDMMYYYY') || '_161540.xls'
  FROM (SELECT coalesce(p.codigo_cliente_remessa, p.codigo_cliente) AS cliente,
               min(least(p.data_emissao + 1, CURRENT_DATE)) AS data
          FROM demo_pedido p
         WHERE p.empresa = 2 AND p.enviado
         GROUP BY 1) x;

-- SEFAZ history of the customers whose orders were consulted.
INSERT INTO norax_fin.ocorrencia_cliente (sequencial_ocorrencia_cliente, codigo_cliente, data, tipo_consulta,
                                          tipo_ocorrencia, historico, data_criacao, usuario, arquivo, nome_arquivo)
SELECT nextval('norax_fin.sq_ocorrencia_cliente'), x.cliente, x.quando, 'Z', 0, 'Consulta Automática Sefaz',
       x.quando, 'logistica',
       '<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>'
         || '<infCad><IE>' || coalesce(c.inscricao_estadual, '') || '</IE><CNPJ>' || coalesce(norax.so_numero(c.cgc), '')
         || '</CNPJ><UF>' || c.uf || '</UF><cSit>' || CASE WHEN x.bloqueado THEN '0' ELSE '1' END
         || '</cSit><xNome>' || c.razao_social || '</xNome></infCad></infCons></retConsCad>' || E'\r\n',
       c.cgc || to_char(x.quando, 'DDMMYYYY') || '.xml'
  FROM (SELECT p.codigo_cliente AS cliente,
               bool_or(p.situacao_sintegra = 'B') AS bloqueado,
               max(p.data_emissao) + time '09:12' AS quando
          FROM demo_pedido p
         WHERE p.situacao_sintegra IN ('B', 'H')
         GROUP BY p.codigo_cliente) x
  JOIN norax_fin.cliente c ON c.codigo_cliente = x.cliente
 WHERE c.tipo_pessoa = 'J'
 ORDER BY x.cliente;

INSERT INTO norax_fin.historico_bloqueio_cliente (id_historico_bloqueio, codigo_cliente, data, motivo, tipo,
                                                  usuario, tipo_motivo)
SELECT nextval('norax_fin.sq_historico_bloqueio_cliente'), x.cliente, x.quando,
       'NEGATIVADO - INATIVO NA SEFAZ', 'B', 'logistica', 7
  FROM (SELECT p.codigo_cliente AS cliente, max(p.data_emissao) + time '09:12' AS quando
          FROM demo_pedido p
         WHERE p.situacao_sintegra = 'B'
         GROUP BY p.codigo_cliente) x
 ORDER BY x.cliente;

INSERT INTO norax.cache_cadastro (cnpj, uf, xml, data)
SELECT norax.so_numero(c.cgc), c.uf,
       '<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>'
         || '<infCad><CNPJ>' || norax.so_numero(c.cgc) || '</CNPJ><UF>' || c.uf
         || '</UF><cSit>0</cSit></infCad></infCons></retConsCad>',
       LOCALTIMESTAMP(0) - interval '2 days'
  FROM norax_fin.cliente c
 WHERE c.codigo_cliente IN (SELECT codigo_cliente FROM demo_pedido WHERE situacao_sintegra = 'B' LIMIT 2);
