-- Benchmark volume on top of the demo data: one company with a distributor's two months
-- of orders. Deterministic (no random()): every value follows from the row's number.
--
--   psql -v pedidos=50000 -v clientes=3000 -v empresa=3 -f bench/gera_dados.sql
--
-- pedidos  closed orders pending for route planning (exactly this many); on top of them,
--          for every 7 pending: 2 already sent and 1 blocked at SEFAZ, cancelled or
--          still open, in turn
-- clientes customers of the company (copies of the demo's customers with their own
--          codes, telephones and, for one in four, a delivery place)
-- empresa  the company; its eligible SITUACAO comes from its sales parameters
--
-- The orders are spread over the 60 days up to today, in date order as an ERP enters
-- them, with 3 to 6 items each (unit and weight items, about one order in nine
-- pre-weighed and shipped, a few labelled items), one in three of the orders of a
-- customer with a delivery place going there.

\if :{?pedidos}
\else
  \set pedidos 50000
\endif
\if :{?clientes}
\else
  \set clientes 3000
\endif
\if :{?empresa}
\else
  \set empresa 3
\endif

\set ON_ERROR_STOP on

-- The company's demo customers serve as models for the new ones.
CREATE TEMP TABLE bench_modelo AS
SELECT row_number() OVER (ORDER BY c.codigo_cliente) - 1 AS idx, c.*
  FROM norax_fin.cliente c
 WHERE c.codigo_cliente IN (SELECT p.codigo_cliente FROM norax_ven.pedido p WHERE p.codigo_empresa = :empresa);

CREATE TEMP TABLE bench_cliente AS
SELECT k,
       700000 + k AS codigo,
       m.*
  FROM generate_series(1, :clientes) k
  JOIN bench_modelo m ON m.idx = (k - 1) % (SELECT count(*) FROM bench_modelo);

INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
SELECT codigo,
       left(razao_social, 90) || ' - Loja ' || k,
       CASE WHEN tipo_pessoa = 'F' THEN to_char(10000000000 + k * 7331, 'FM000"."000"."000"-"00')
            ELSE to_char(10000000000000 + k * 523147, 'FM00"."000"."000"/"0000"-"00') END,
       tipo_pessoa
  FROM bench_cliente
 ORDER BY k;

INSERT INTO norax_ven.entidade_telefone (id_entidade, tipo_telefone, ddd, numero, principal)
SELECT codigo, 'C', '51',
       (3000 + (k * 53) % 6999)::text || '-' || lpad(((k * 7907) % 10000)::text, 4, '0'), 1
  FROM bench_cliente
 WHERE k % 19 <> 0            -- a few customers have no telephone
 ORDER BY k;

INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, tipo_pessoa,
                               inscricao_estadual, e_mail, contato, endereco, numero, complemento, bairro,
                               cidade, codigo_municipio_ibge, uf, cep, latitude, longitude, situacao,
                               id_tipo_cadastro, sequencial_tipo_cliente, sequencial_regiao_venda,
                               codigo_representante, id_integracao_ravex)
SELECT c.codigo, c.codigo, e.nome,
       CASE WHEN c.nome_fantazia IS NULL THEN NULL ELSE left(c.nome_fantazia, 48) || ' ' || c.k END,
       e.cpf_cnpj, c.tipo_pessoa,
       CASE WHEN c.tipo_pessoa = 'F' THEN NULL ELSE lpad(((c.k * 982451653::bigint) % 1000000000000)::text, 12, '0') END,
       'compras' || c.codigo || '@exemplo.com.br',
       c.contato, c.endereco,
       CASE WHEN c.k % 17 = 0 THEN NULL ELSE (10 + (c.k * 37) % 1900)::text END,
       c.complemento, c.bairro, c.cidade, c.codigo_municipio_ibge, c.uf,
       lpad((90000 + (c.k * 53) % 9999)::text, 5, '0') || '-' || lpad(((c.k * 7) % 1000)::text, 3, '0'),
       CASE WHEN c.latitude IS NULL THEN NULL ELSE round(c.latitude::numeric + ((c.k % 41) - 20) * 0.0013, 4)::text END,
       CASE WHEN c.longitude IS NULL THEN NULL ELSE round(c.longitude::numeric + ((c.k % 37) - 18) * 0.0017, 4)::text END,
       c.situacao, c.id_tipo_cadastro, c.sequencial_tipo_cliente, c.sequencial_regiao_venda,
       c.codigo_representante, c.id_integracao_ravex
  FROM bench_cliente c
  JOIN norax_ven.entidade e ON e.id_entidade = c.codigo
 ORDER BY c.k;

INSERT INTO norax_fin.local_entrega (codigo_cliente, descricao, endereco, numero, complemento, bairro, cidade,
                                     codigo_municipio_ibge, uf, cep, latitude, longitude)
SELECT c.codigo, 'Depósito ' || c.bairro,
       'Rua ' || (ARRAY['Voluntários da Pátria','Frei Caneca','Coronel Fabriciano','Araguaia',
                        'Visconde de Mauá','Amazonas'])[1 + c.k % 6],
       (100 + (c.k * 11) % 800)::text,
       CASE WHEN c.k % 8 = 0 THEN 'Galpão 2' END,
       CASE WHEN c.k % 20 = 0 THEN NULL ELSE 'Distrito Industrial' END,
       c.cidade, c.codigo_municipio_ibge, c.uf,
       lpad((90500 + (c.k * 29) % 499)::text, 5, '0') || '-' || lpad(((c.k * 13) % 1000)::text, 3, '0'),
       CASE WHEN c.k % 12 = 0 THEN NULL ELSE round(coalesce(c.latitude::numeric, -30.03) + 0.0213, 4)::text END,
       CASE WHEN c.k % 12 = 0 THEN NULL ELSE round(coalesce(c.longitude::numeric, -51.22) - 0.0177, 4)::text END
  FROM bench_cliente c
 WHERE c.k % 4 = 0
 ORDER BY c.k;

-- The orders: n = 0, 1, ... in date order; n % 10 gives the state (0-6 pending, 7-8 sent,
-- 9 blocked, cancelled or open in turn), so each day holds every state.
CREATE TEMP TABLE bench_pedido AS
WITH base AS (
  SELECT n, (:pedidos / 7) * 10 + :pedidos % 7 AS total
    FROM generate_series(0, (:pedidos / 7) * 10 + :pedidos % 7 - 1) n
), estado AS (
  SELECT b.n,
         CURRENT_DATE - 59 + (b.n * 60 / b.total)::integer AS dia,
         CASE WHEN b.n % 10 <= 6 THEN 'pendente'
              WHEN b.n % 10 <= 8 THEN 'enviado'
              ELSE (ARRAY['bloqueado','cancelado','aberto'])[1 + (b.n / 10) % 3] END AS estado,
         1 + (b.n * 7919) % :clientes AS k
    FROM base b
)
SELECT e.n, e.dia, e.estado,
       20000000 + e.n AS sequencial_pedido,
       c.codigo AS codigo_cliente,
       CASE WHEN e.n % 23 = 5 THEN 700000 + 1 + (e.k + 11) % :clientes END AS codigo_cliente_remessa,
       c.codigo_representante
  FROM estado e
  JOIN bench_cliente c ON c.k = e.k;

-- Products the company sells (those of its demo orders), numbered from 0.
CREATE TEMP TABLE bench_sortimento AS
SELECT row_number() OVER (ORDER BY pr.sequencial_produto) - 1 AS idx,
       pr.sequencial_produto, pr.codigo_unidade_medida, pr.codigo_unidade_peso, pr.peso_liquido, pr.preco_venda
  FROM norax_ven.produto pr
 WHERE pr.situacao = 0
   AND pr.sequencial_produto IN (SELECT it.sequencial_produto
                                   FROM norax_ven.item_pedido it
                                   JOIN norax_ven.pedido p ON p.sequencial_pedido = it.sequencial_pedido
                                  WHERE p.codigo_empresa = :empresa);

-- 3 to 6 items per order; goods sold by the kilo are weight items.
CREATE TEMP TABLE bench_item AS
SELECT p.n, p.sequencial_pedido, j,
       s.sequencial_produto, s.peso_liquido, s.preco_venda, s.codigo_unidade_peso,
       CASE WHEN s.codigo_unidade_medida = 'KG' THEN 'P' ELSE 'U' END AS tipo,
       (p.n % 9 = 4 AND p.estado IN ('pendente', 'enviado')) AS expedido,
       CASE WHEN s.codigo_unidade_medida = 'KG'
            THEN round(s.peso_liquido * (1 + (p.n + j) % 6) * (0.95 + ((p.n * 13 + j) % 10) / 100.0), 3)
            ELSE 1 + (p.n + j * 5) % 20 END AS quantidade
  FROM bench_pedido p
  CROSS JOIN LATERAL generate_series(0, 2 + p.n % 4) j
  JOIN bench_sortimento s
    ON s.idx = (p.n * 7 + j * 3) % (SELECT count(*) FROM bench_sortimento);

-- Order totals, priced as the ERP prices them (unit items sold by the kilo are charged by
-- their weight); known before the orders are written, so no order row is rewritten.
CREATE TEMP TABLE bench_total AS
SELECT i.sequencial_pedido,
       sum(round(round(i.preco_venda * (1 - (i.n % 4) * 0.02), 2) *
                 CASE WHEN i.tipo = 'U' AND i.codigo_unidade_peso = 'KG' THEN i.quantidade * i.peso_liquido
                      ELSE i.quantidade END, 2)) AS valor
  FROM bench_item i
 GROUP BY i.sequencial_pedido;

INSERT INTO norax_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, data_emissao, data_entrega,
                              data_faturamento, situacao, fechado, situacao_sintegra, codigo_cliente,
                              codigo_cliente_remessa, sequencial_local_entrega, hora_inicial, hora_final,
                              sequencial_categoria_pedido, codigo_representante, observacao_pedido,
                              valor, usuario_criacao, data_criacao)
SELECT p.sequencial_pedido,
       :empresa,
       :empresa * 10000000 + p.n + 1,
       p.dia - 1 - p.n % 2,
       p.dia + 1 + p.n % 3,
       p.dia,
       CASE p.estado WHEN 'cancelado' THEN 'C' WHEN 'aberto' THEN 'A' ELSE pa.roteirizar_pedidos END,
       CASE WHEN p.estado = 'aberto' THEN 0 ELSE 1 END,
       CASE WHEN p.estado = 'bloqueado' THEN 'B'
            WHEN p.n % 8 = 1 THEN 'H'
            WHEN p.n % 8 = 5 THEN 'N' END,
       p.codigo_cliente,
       p.codigo_cliente_remessa,
       CASE WHEN p.n % 3 = 0 THEN
         (SELECT min(le.sequencial_local_entrega)
            FROM norax_fin.local_entrega le
           WHERE le.codigo_cliente = coalesce(p.codigo_cliente_remessa, p.codigo_cliente)) END,
       CASE WHEN p.n % 4 = 0 THEN 480 + (p.n % 3) * 60 END,
       CASE WHEN p.n % 4 = 0 THEN 480 + (p.n % 3) * 60 + 30 + (p.n % 5) * 15 END,
       CASE WHEN p.n % 6 = 0 THEN 2 WHEN p.n % 11 = 0 THEN 3 WHEN p.n % 13 = 0 THEN 4 ELSE 1 END,
       p.codigo_representante,
       CASE WHEN p.n % 4 = 0 THEN 'Entregar pela manhã, doca 2.'
            WHEN p.n % 7 = 0 THEN 'Cliente exige nota fiscal impressa na entrega.' END,
       t.valor,
       (ARRAY['vendas.ana','vendas.carlos','televendas'])[1 + p.n % 3],
       (p.dia - 1) + time '08:00' + (p.n % 9) * interval '47 minutes'
  FROM bench_pedido p
  JOIN bench_total t ON t.sequencial_pedido = p.sequencial_pedido
  CROSS JOIN (SELECT roteirizar_pedidos FROM norax_ven.parametros WHERE codigo_empresa = :empresa) pa
 ORDER BY p.sequencial_pedido;

INSERT INTO norax_ven.item_pedido (sequencial_pedido, sequencial_produto, sequencia, quantidade,
                                   quantidade_expedido, quantidade_peso, tipo_unidade_medida,
                                   peso_medio_estoque, modo_embarque, valor_unitario, rotulo, expedido)
SELECT i.sequencial_pedido,
       i.sequencial_produto,
       i.j + 1,
       i.quantidade,
       CASE WHEN i.expedido AND i.tipo = 'U' THEN i.quantidade END,
       CASE WHEN i.expedido AND i.tipo = 'P' THEN round(i.quantidade * 0.992, 3)
            WHEN i.expedido AND i.codigo_unidade_peso = 'KG' THEN round(i.quantidade * i.peso_liquido * 1.013, 3) END,
       i.tipo,
       CASE WHEN i.tipo = 'P' THEN round(i.peso_liquido * 0.97, 3) END,
       CASE WHEN i.expedido THEN CASE WHEN i.j % 3 = 2 THEN 'B' ELSE 'N' END END,
       round(i.preco_venda * (1 - (i.n % 4) * 0.02), 2),
       CASE WHEN i.j > 0 AND (i.n * 7 + i.j) % 17 = 0 THEN 'ETQ' || i.sequencial_pedido || '-' || (i.j + 1) END,
       CASE WHEN i.expedido THEN 1 ELSE 0 END
  FROM bench_item i
 ORDER BY i.sequencial_pedido, i.j;

-- The sent ones, handed over the day after billing.
INSERT INTO norax_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido,
                                         situacao_integracao, nome_arquivo, data_criacao)
SELECT nextval('norax_ven.sq_pedido_integracao'),
       p.sequencial_pedido,
       pa.roteirizar_pedidos,
       'E',
       'REMESSA_PEDIDO-' || to_char(least(p.dia + 1, CURRENT_DATE), 'DD-MM-YYYY') || '.txt',
       least(p.dia + 1, CURRENT_DATE) + time '15:30'
  FROM bench_pedido p
  CROSS JOIN (SELECT roteirizar_pedidos FROM norax_ven.parametros WHERE codigo_empresa = :empresa) pa
 WHERE p.estado = 'enviado'
 ORDER BY p.sequencial_pedido;

-- New keys drawn by the application continue after the highest key.
DO $$
BEGIN
  PERFORM setval('norax_ven.sq_pedido', (SELECT max(sequencial_pedido) FROM norax_ven.pedido));
  PERFORM setval('norax_ven.sq_item_pedido', (SELECT max(sequencial_item_pedido) FROM norax_ven.item_pedido));
  PERFORM setval('norax_ven.sq_entidade', (SELECT max(id_entidade) FROM norax_ven.entidade));
  PERFORM setval('norax_fin.sq_cliente', (SELECT max(codigo_cliente) FROM norax_fin.cliente));
END;
$$;

DROP TABLE bench_total, bench_item, bench_sortimento, bench_pedido, bench_cliente, bench_modelo;

-- Statistics for the planner. Run VACUUM afterwards, outside this script's transaction
-- (bench/run does), so the new rows carry the hint bits and visibility a table in service has.
ANALYZE;
