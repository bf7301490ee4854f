-- Accounting package PKG_INCONSISTENCIA_CONTABIL.
--
-- The online accounting records every problem of a posting with
-- pkg_inconsistencia_contabil_registra (in a step of its own, so the record survives the
-- rollback of the failed posting) and then raises an error whose text contains
-- CTB_ONLINE. The application answers that error with grava_inconsistencia, shows
-- INCONSISTENCIA_CONTABILIZACAO to the user, calls zera_inconsistencia and empties the
-- list. All of it is private to the connection.

CREATE FUNCTION norax_fis.pkg_inconsistencia_contabil_registra(p_codigo_empresa numeric,
                                                               p_data timestamp,
                                                               p_chave text,
                                                               p_especie text,
                                                               p_documento text,
                                                               p_descricao_erro text)
RETURNS void
LANGUAGE sql AS $$
  INSERT INTO norax_fis.contabilizacao_pendente
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (p_codigo_empresa, coalesce(p_data, LOCALTIMESTAMP(0)), p_chave, p_especie,
          p_documento, p_descricao_erro)
$$;

-- Moves the connection's recorded problems into INCONSISTENCIA_CONTABILIZACAO, in the
-- order they were recorded. Returns how many were moved.
CREATE FUNCTION norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_total integer;
BEGIN
  WITH movidos AS (
    DELETE FROM norax_fis.contabilizacao_pendente
     WHERE sessao = norax.sessao_atual()
    RETURNING id_pendencia, codigo_empresa, data, chave, especie, documento, descricao_erro
  ), gravados AS (
    INSERT INTO norax_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM movidos
     ORDER BY id_pendencia
    RETURNING 1
  )
  SELECT count(*) INTO v_total FROM gravados;
  RETURN v_total;
END;
$$;

-- Forgets whatever the connection's online accounting still holds.
CREATE FUNCTION norax_fis.pkg_inconsistencia_contabil_zera_inconsistencia()
RETURNS void
LANGUAGE sql AS $$
  DELETE FROM norax_fis.contabilizacao_pendente WHERE sessao = norax.sessao_atual()
$$;
