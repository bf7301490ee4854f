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

-- Undoes an import run: removes its manifests (those its linked orders are in now, and
-- those tagged with the run), their trip expenses, the order links and the run itself,
-- and takes the orders out of the manifests. Refuses, without raising, when a manifest was
-- already shipped or has documents issued: the reason goes to the run's INCONSISTENCIAS
-- and the run stays. Returns true when the run was undone.
CREATE FUNCTION norax_ven.pkg_romaneio_desfazer_roteirizados(p_id_retorno_roteirizador numeric)
RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
  v_romaneios bigint[];
  v_motivos   text;
BEGIN
  PERFORM 1
     FROM norax_ven.retorno_roteirizador
    WHERE id_retorno_roteirizador = p_id_retorno_roteirizador
      FOR UPDATE;
  IF NOT FOUND THEN
    RETURN false;
  END IF;

  -- an order's latest link decides which run its current manifest belongs to
  SELECT coalesce(array_agg(DISTINCT x.sequencial_romaneio), '{}')
    INTO v_romaneios
    FROM (SELECT p.sequencial_romaneio
            FROM norax_ven.retorno_roteirizador_pedido rp
            JOIN norax_ven.pedido p ON p.sequencial_pedido = rp.sequencial_pedido
           WHERE rp.id_retorno_roteirizador = p_id_retorno_roteirizador
             AND p.sequencial_romaneio IS NOT NULL
             AND NOT EXISTS (SELECT 1
                               FROM norax_ven.retorno_roteirizador_pedido mais_novo
                              WHERE mais_novo.sequencial_pedido = rp.sequencial_pedido
                                AND mais_novo.id_retorno_roteirizador_pedido > rp.id_retorno_roteirizador_pedido)
          UNION
          SELECT r.sequencial_romaneio
            FROM norax_ven.romaneio r
           WHERE r.id_retorno_roteirizador = p_id_retorno_roteirizador) x;

  SELECT string_agg(motivo, E'\n' ORDER BY ordem, romaneio)
    INTO v_motivos
    FROM (SELECT 1 AS ordem, r.sequencial_romaneio AS romaneio,
                 format('Romaneio %s já foi expedido.', r.sequencial_romaneio) AS motivo
            FROM norax_ven.romaneio r
           WHERE r.sequencial_romaneio = ANY (v_romaneios)
             AND r.expedido = 1
          UNION ALL
          SELECT 2, nf.sequencial_romaneio,
                 format('Romaneio %s possui a nota fiscal %s série %s emitida.',
                        nf.sequencial_romaneio, nf.numero, nf.serie)
            FROM norax_nfe.nota_fiscal nf
           WHERE nf.sequencial_romaneio = ANY (v_romaneios)
             AND nf.situacao = 'A'
          UNION ALL
          SELECT 3, c.sequencial_romaneio,
                 format('Romaneio %s possui o conhecimento de transporte %s série %s emitido.',
                        c.sequencial_romaneio, c.numero, c.serie)
            FROM norax_nfe.conhecimento c
           WHERE c.sequencial_romaneio = ANY (v_romaneios)
             AND c.situacao = 'A') m;

  IF v_motivos IS NOT NULL THEN
    UPDATE norax_ven.retorno_roteirizador
       SET inconsistencias = 'A rota não pode ser desfeita:' || E'\n' || v_motivos
     WHERE id_retorno_roteirizador = p_id_retorno_roteirizador;
    RETURN false;
  END IF;

  UPDATE norax_ven.pedido
     SET sequencial_romaneio = NULL,
         ordem_carregamento = NULL,
         usuario_inclusao_romaneio = NULL,
         data_inclusao_romaneio = NULL,
         rota_monitoramento_id = NULL,
         rota_monitoramento_codigo = NULL,
         rota_monitoramento_poi = NULL
   WHERE sequencial_romaneio = ANY (v_romaneios);

  -- cancelled or returned documents keep their history without the manifest
  UPDATE norax_nfe.nota_fiscal SET sequencial_romaneio = NULL
   WHERE sequencial_romaneio = ANY (v_romaneios);
  UPDATE norax_nfe.conhecimento SET sequencial_romaneio = NULL
   WHERE sequencial_romaneio = ANY (v_romaneios);

  DELETE FROM norax_fro.lancamento_despesa
   WHERE sequencial_romaneio = ANY (v_romaneios);

  DELETE FROM norax_ven.retorno_roteirizador_pedido
   WHERE id_retorno_roteirizador = p_id_retorno_roteirizador;

  DELETE FROM norax_ven.romaneio
   WHERE sequencial_romaneio = ANY (v_romaneios);

  DELETE FROM norax_ven.retorno_roteirizador
   WHERE id_retorno_roteirizador = p_id_retorno_roteirizador;

  RETURN true;
END;
$$;
