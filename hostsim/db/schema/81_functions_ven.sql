-- Sales packages: PKG_ENTIDADE and PKG_ROMANEIO.

-- Telephone of an entity as "(DD) NNNN-NNNN": the phone of the given type, or the
-- principal one when no type is given. NULL when the entity has none.
CREATE FUNCTION norax_ven.pkg_entidade_telefone_entidade(p_id_entidade numeric,
                                                         p_tipo_telefone text DEFAULT NULL)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT (CASE WHEN nullif(btrim(t.ddd), '') IS NOT NULL
               THEN '(' || btrim(t.ddd) || ') ' ELSE '' END || t.numero)::varchar
    FROM norax_ven.entidade_telefone t
   WHERE t.id_entidade = CAST(p_id_entidade AS bigint)
     AND (p_tipo_telefone IS NULL OR t.tipo_telefone = upper(p_tipo_telefone))
   ORDER BY t.principal DESC, t.id_entidade_telefone
   LIMIT 1
$$;

-- Renumbers the loading order of a manifest's orders as 1..n, keeping their relative
-- order: the loading order of the order's latest route-import link, else the order's own,
-- ties and missing values by order number. Returns the number of orders in the manifest.
CREATE FUNCTION norax_ven.pkg_romaneio_ajusta_sequencia_pedidos(p_sequencial_romaneio numeric)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_total integer;
BEGIN
  WITH base AS (
    SELECT p.sequencial_pedido,
           row_number() OVER (ORDER BY coalesce(l.ordem_carregamento, p.ordem_carregamento) NULLS LAST,
                                       p.sequencial_pedido) AS nova_ordem
      FROM norax_ven.pedido p
      LEFT JOIN LATERAL (SELECT rp.ordem_carregamento
                           FROM norax_ven.retorno_roteirizador_pedido rp
                          WHERE rp.sequencial_pedido = p.sequencial_pedido
                          ORDER BY rp.id_retorno_roteirizador_pedido DESC
                          LIMIT 1) l ON true
     -- compared as the column's type, so the manifest's index serves (numeric against
     -- bigint would read every order)
     WHERE p.sequencial_romaneio = CAST(p_sequencial_romaneio AS bigint)
  ), alterados AS (
    UPDATE norax_ven.pedido p
       SET ordem_carregamento = b.nova_ordem
      FROM base b
     WHERE p.sequencial_pedido = b.sequencial_pedido
       AND p.ordem_carregamento IS DISTINCT FROM b.nova_ordem
  )
  SELECT count(*) INTO v_total FROM base;
  RETURN v_total;
END;
$$;

-- What undoing an import run does, one row per effect, computed by one code for the
-- preview (p_previa: nothing is written, nothing is stored) and for the undo itself.
-- A run takes back exactly its own work: the romaneios it created (ROMANEIO.
-- ID_RETORNO_ROTEIRIZADOR), their orders, the trip expenses it posted (automatic items,
-- ORIGEM 'A') and its order links. It refuses, with the reasons as RECUSA rows (stored in
-- the run's INCONSISTENCIAS when not a preview), when the run is of another company than
-- the one the user works in, when someone else's work would go with it (an order from
-- elsewhere in its romaneio, a manual expense) or a romaneio of it moved on (shipped,
-- documents issued), and when one of its orders now sits in another romaneio.
-- No rows: the run does not exist.
--   RETORNO       chave = the run (its row and order links are deleted)
--   ROMANEIO      the romaneio deleted; detalhe = its plate
--   PEDIDO        chave = the order taken out of the romaneio; detalhe = the console list
--                 it lands in ("Enviados" while its integration row stays 'E')
--   COLUNA        chave = the order; detalhe = one more of its columns cleared
--   DESPESA       chave = the trip record deleted (LANCAMENTO_DESPESA)
--   ITEM_DESPESA  chave = the expense item deleted; detalhe = its type; valor = its value
--   NOTA_FISCAL, CONHECIMENTO
--                 chave = the document unlinked from the romaneio; detalhe = number and series
--   RECUSA        detalhe = one reason
CREATE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos(p_id_retorno_roteirizador numeric,
                                                                     p_codigo_empresa numeric DEFAULT NULL,
                                                                     p_previa boolean DEFAULT false)
RETURNS TABLE (tipo varchar, romaneio bigint, chave bigint, detalhe text, valor numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_id          bigint := CAST(p_id_retorno_roteirizador AS bigint);
  v_empresa     integer := CAST(coalesce(p_codigo_empresa, norax.pkg_norax_get_empresa()) AS integer);
  v_da_rodada   integer;
  v_romaneios   bigint[];
  v_vinculados  bigint[];
  v_despesas    bigint[];
  v_motivos     text[];
BEGIN
  SELECT r.codigo_empresa INTO v_da_rodada
    FROM norax_ven.retorno_roteirizador r
   WHERE r.id_retorno_roteirizador = v_id
     FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;

  IF v_da_rodada <> v_empresa THEN
    v_motivos := ARRAY[format('A rota %s é da empresa %s e o usuário está trabalhando na empresa %s.',
                              v_id, v_da_rodada, v_empresa)];
  ELSE
    -- Locks in key order, romaneios then orders, as the importers lock orders: an import
    -- and an undo over the same orders wait for each other, never crosswise.
    SELECT coalesce(array_agg(x.sequencial_romaneio ORDER BY x.sequencial_romaneio), '{}')
      INTO v_romaneios
      FROM (SELECT r.sequencial_romaneio
              FROM norax_ven.romaneio r
             WHERE r.id_retorno_roteirizador = v_id
             ORDER BY r.sequencial_romaneio
               FOR UPDATE) x;
    SELECT coalesce(array_agg(DISTINCT rp.sequencial_pedido), '{}')
      INTO v_vinculados
      FROM norax_ven.retorno_roteirizador_pedido rp
     WHERE rp.id_retorno_roteirizador = v_id;
    PERFORM 1
       FROM norax_ven.pedido p
      WHERE p.sequencial_pedido = ANY (v_vinculados)
         OR p.sequencial_romaneio = ANY (v_romaneios)
      ORDER BY p.sequencial_pedido
        FOR UPDATE;

    SELECT coalesce(array_agg(l.sequencial_controle ORDER BY l.sequencial_controle), '{}')
      INTO v_despesas
      FROM norax_fro.lancamento_despesa l
     WHERE l.sequencial_romaneio = ANY (v_romaneios);

    SELECT array_agg(m.motivo ORDER BY m.ordem, m.romaneio, m.chave)
      INTO v_motivos
      FROM (SELECT 1 AS ordem, p.sequencial_romaneio AS romaneio, p.sequencial_pedido AS chave,
                   format('Romaneio %s possui o pedido %s, que não foi incluído por esta rota.',
                          p.sequencial_romaneio, p.sequencial_pedido) AS motivo
              FROM norax_ven.pedido p
             WHERE p.sequencial_romaneio = ANY (v_romaneios)
               AND NOT (p.sequencial_pedido = ANY (v_vinculados))
            UNION ALL
            SELECT 2, p.sequencial_romaneio, p.sequencial_pedido,
                   format('Pedido %s desta rota está no romaneio %s, que não é desta rota.',
                          p.sequencial_pedido, p.sequencial_romaneio)
              FROM norax_ven.pedido p
             WHERE p.sequencial_pedido = ANY (v_vinculados)
               AND p.sequencial_romaneio IS NOT NULL
               AND NOT (p.sequencial_romaneio = ANY (v_romaneios))
            UNION ALL
            SELECT 3, r.sequencial_romaneio, 0, format('Romaneio %s já foi expedido.', r.sequencial_romaneio)
              FROM norax_ven.romaneio r
             WHERE r.sequencial_romaneio = ANY (v_romaneios)
               AND r.expedido = 1
            UNION ALL
            SELECT 4, nf.sequencial_romaneio, nf.id_nota_fiscal,
                   format('Romaneio %s possui a nota fiscal %s série %s emitida.',
                          nf.sequencial_romaneio, nf.numero, nf.serie)
              FROM norax_nfe.nota_fiscal nf
             WHERE nf.sequencial_romaneio = ANY (v_romaneios)
               AND nf.situacao = 'A'
            UNION ALL
            SELECT 5, c.sequencial_romaneio, c.id_conhecimento,
                   format('Romaneio %s possui o conhecimento de transporte %s série %s emitido.',
                          c.sequencial_romaneio, c.numero, c.serie)
              FROM norax_nfe.conhecimento c
             WHERE c.sequencial_romaneio = ANY (v_romaneios)
               AND c.situacao = 'A'
            UNION ALL
            -- an item someone posted by hand on the run's trip record goes only with it
            SELECT 6, l.sequencial_romaneio, i.sequencial_item_lancamento,
                   format('Romaneio %s possui a despesa de viagem %s lançada manualmente (item %s).',
                          l.sequencial_romaneio, l.sequencial_controle, i.sequencial_item_lancamento)
              FROM norax_fro.lancamento_despesa l
              JOIN norax_fro.item_lancamento_despesa i ON i.sequencial_controle = l.sequencial_controle
             WHERE l.sequencial_controle = ANY (v_despesas)
               AND i.origem IS DISTINCT FROM 'A'
            UNION ALL
            SELECT 7, l.sequencial_romaneio, l.sequencial_controle,
                   format('Romaneio %s possui a despesa de viagem %s, que não foi lançada por esta rota.',
                          l.sequencial_romaneio, l.sequencial_controle)
              FROM norax_fro.lancamento_despesa l
             WHERE l.sequencial_controle = ANY (v_despesas)
               AND NOT EXISTS (SELECT 1 FROM norax_fro.item_lancamento_despesa i
                                WHERE i.sequencial_controle = l.sequencial_controle)) m;
  END IF;

  IF v_motivos IS NOT NULL THEN
    IF NOT p_previa THEN
      UPDATE norax_ven.retorno_roteirizador r
         SET inconsistencias = 'A rota não pode ser desfeita:' || E'\n' || array_to_string(v_motivos, E'\n')
       WHERE r.id_retorno_roteirizador = v_id;
    END IF;
    RETURN QUERY SELECT CAST('RECUSA' AS varchar), CAST(NULL AS bigint), CAST(NULL AS bigint), m, CAST(NULL AS numeric)
                   FROM unnest(v_motivos) AS m;
    RETURN;
  END IF;

  -- The effects, read before anything changes.
  RETURN QUERY
    SELECT CAST('RETORNO' AS varchar), CAST(NULL AS bigint), v_id, CAST(NULL AS text), CAST(NULL AS numeric)
    UNION ALL
    (SELECT 'ROMANEIO', r.sequencial_romaneio, r.sequencial_romaneio,
            CAST(coalesce(e.numero_placa, r.placa_veiculo) AS text), NULL
       FROM norax_ven.romaneio r
       LEFT JOIN norax_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo
      WHERE r.sequencial_romaneio = ANY (v_romaneios)
      ORDER BY r.sequencial_romaneio)
    UNION ALL
    (SELECT 'PEDIDO', p.sequencial_romaneio, p.sequencial_pedido,
            CASE WHEN pi.sequencial_pedido IS NULL THEN 'Pendentes'
                 WHEN pi.situacao_integracao = 'E' THEN 'Enviados'
                 ELSE 'nenhuma lista' END, NULL
       FROM norax_ven.pedido p
       LEFT JOIN norax_ven.pedido_integracao pi ON pi.sequencial_pedido = p.sequencial_pedido
      WHERE p.sequencial_romaneio = ANY (v_romaneios)
      ORDER BY p.sequencial_pedido)
    UNION ALL
    (SELECT 'COLUNA', p.sequencial_romaneio, p.sequencial_pedido, c.coluna, NULL
       FROM norax_ven.pedido p
      CROSS JOIN LATERAL (VALUES (1, 'ORDEM_CARREGAMENTO', p.ordem_carregamento IS NOT NULL),
                                 (2, 'USUARIO_INCLUSAO_ROMANEIO', p.usuario_inclusao_romaneio IS NOT NULL),
                                 (3, 'DATA_INCLUSAO_ROMANEIO', p.data_inclusao_romaneio IS NOT NULL),
                                 (4, 'ROTA_MONITORAMENTO_ID', p.rota_monitoramento_id IS NOT NULL),
                                 (5, 'ROTA_MONITORAMENTO_CODIGO', p.rota_monitoramento_codigo IS NOT NULL),
                                 (6, 'ROTA_MONITORAMENTO_POI', p.rota_monitoramento_poi IS NOT NULL))
                   AS c(n, coluna, preenchida)
      WHERE p.sequencial_romaneio = ANY (v_romaneios)
        AND c.preenchida
      ORDER BY p.sequencial_pedido, c.n)
    UNION ALL
    (SELECT 'DESPESA', l.sequencial_romaneio, l.sequencial_controle, NULL, NULL
       FROM norax_fro.lancamento_despesa l
      WHERE l.sequencial_controle = ANY (v_despesas)
      ORDER BY l.sequencial_controle)
    UNION ALL
    (SELECT 'ITEM_DESPESA', l.sequencial_romaneio, i.sequencial_item_lancamento,
            CAST(coalesce(t.descricao, 'tipo ' || i.sequencial_tipo_despesa) AS text), i.valor_despesa
       FROM norax_fro.item_lancamento_despesa i
       JOIN norax_fro.lancamento_despesa l ON l.sequencial_controle = i.sequencial_controle
       LEFT JOIN norax_fro.tipo_despesa t ON t.sequencial_tipo_despesa = i.sequencial_tipo_despesa
      WHERE i.sequencial_controle = ANY (v_despesas)
      ORDER BY i.sequencial_item_lancamento)
    UNION ALL
    (SELECT 'NOTA_FISCAL', nf.sequencial_romaneio, nf.id_nota_fiscal, format('%s série %s', nf.numero, nf.serie), NULL
       FROM norax_nfe.nota_fiscal nf
      WHERE nf.sequencial_romaneio = ANY (v_romaneios)
      ORDER BY nf.id_nota_fiscal)
    UNION ALL
    (SELECT 'CONHECIMENTO', c.sequencial_romaneio, c.id_conhecimento, format('%s série %s', c.numero, c.serie), NULL
       FROM norax_nfe.conhecimento c
      WHERE c.sequencial_romaneio = ANY (v_romaneios)
      ORDER BY c.id_conhecimento);

  IF p_previa THEN
    RETURN;
  END IF;

  UPDATE norax_ven.pedido p
     SET sequencial_romaneio = NULL,
         ordem_carregamento = NULL,
         usuario_inclusao_romaneio = NULL,
         data_inclusao_romaneio = NULL,
         rota_monitoramento_id = NULL,
         rota_monitoramento_codigo = NULL,
         rota_monitoramento_poi = NULL
   WHERE p.sequencial_romaneio = ANY (v_romaneios);

  -- cancelled or returned documents keep their history without the romaneio
  UPDATE norax_nfe.nota_fiscal nf SET sequencial_romaneio = NULL
   WHERE nf.sequencial_romaneio = ANY (v_romaneios);
  UPDATE norax_nfe.conhecimento c SET sequencial_romaneio = NULL
   WHERE c.sequencial_romaneio = ANY (v_romaneios);

  -- the items go with their trip record (ON DELETE CASCADE)
  DELETE FROM norax_fro.lancamento_despesa l
   WHERE l.sequencial_controle = ANY (v_despesas);

  DELETE FROM norax_ven.retorno_roteirizador_pedido rp
   WHERE rp.id_retorno_roteirizador = v_id;

  DELETE FROM norax_ven.romaneio r
   WHERE r.sequencial_romaneio = ANY (v_romaneios);

  DELETE FROM norax_ven.retorno_roteirizador r
   WHERE r.id_retorno_roteirizador = v_id;
END;
$$;

-- The ERP's undo of an import run (PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS): the effects above,
-- carried out. The company is the one the user works in: the caller's, else the
-- session's. True when the run was undone; a refusal leaves the run with its reason in
-- INCONSISTENCIAS.
CREATE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(p_id_retorno_roteirizador numeric,
                                                             p_codigo_empresa numeric DEFAULT NULL)
RETURNS boolean
LANGUAGE sql AS $$
  SELECT coalesce(bool_or(e.tipo = 'RETORNO'), false)
    FROM norax_ven.pkg_romaneio_desfazer_roteirizados_efeitos(p_id_retorno_roteirizador, p_codigo_empresa,
                                                               false) e
$$;
