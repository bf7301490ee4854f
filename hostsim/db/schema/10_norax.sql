-- Shared objects of the ERP: connection-private scratch tables, global configuration,
-- the SEFAZ reply cache and the user/company grants.

-- The ERP's user (its USER): the person who logged in. A connection that switched to the
-- application role (SET ROLE) still acts for its login, so every user stamp and every
-- company grant reads this, never current_user.
CREATE FUNCTION norax.usuario_erp() RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT CAST(session_user AS varchar)
$$;

-- Key of the current connection: backend pid plus backend start time, so a later
-- connection that happens to reuse a pid never sees rows left by an earlier one.
-- Computed once per session and kept in a custom setting.
CREATE FUNCTION norax.sessao_atual() RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_chave varchar := current_setting('norax.sessao', true);
BEGIN
  IF v_chave IS NULL OR v_chave = '' THEN
    SELECT pg_backend_pid()::text || '-' || to_char(backend_start, 'YYYYMMDDHH24MISSUS')
      INTO v_chave
      FROM pg_stat_activity
     WHERE pid = pg_backend_pid();
    IF v_chave IS NULL THEN
      v_chave := pg_backend_pid()::text || '-' || to_char(pg_postmaster_start_time(), 'YYYYMMDDHH24MISSUS');
    END IF;
    PERFORM set_config('norax.sessao', v_chave, false);
  END IF;
  RETURN v_chave;
END;
$$;

-- Lists of keys handed from the application to its queries. Each connection sees only
-- its own rows: the base table carries the connection key, the view filters on it and
-- inserts through the view take the key from the column default.
CREATE UNLOGGED TABLE norax.clausula_in_sessao (
  sessao   varchar(60)    NOT NULL DEFAULT norax.sessao_atual(),
  chave    integer        NOT NULL,
  numero   numeric,
  data     timestamp(0),
  caracter varchar(4000)
);
CREATE INDEX clausula_in_sessao_chave ON norax.clausula_in_sessao (sessao, chave);

CREATE VIEW norax.clausula_in AS
  SELECT chave, numero, data, caracter
    FROM norax.clausula_in_sessao
   WHERE sessao = norax.sessao_atual();

COMMENT ON VIEW norax.clausula_in IS
  'Key lists private to the connection (CHAVE plus one of NUMERO, DATA, CARACTER).';

-- Connection parameters written by the host before it hands the connection over;
-- private to the connection for the same reason as CLAUSULA_IN.
CREATE UNLOGGED TABLE norax.norax_session_sessao (
  sessao  varchar(60)   NOT NULL DEFAULT norax.sessao_atual(),
  name    varchar(100)  NOT NULL,
  c_value varchar(4000),
  n_value numeric
);
CREATE INDEX norax_session_sessao_name ON norax.norax_session_sessao (sessao, name);

CREATE VIEW norax.norax_session AS
  SELECT name, c_value, n_value
    FROM norax.norax_session_sessao
   WHERE sessao = norax.sessao_atual();

-- True when the connection that owned a key is gone. A live backend whose start time the
-- caller may not see (another user's session) counts as alive.
CREATE FUNCTION norax.sessao_encerrada(p_sessao varchar) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT NOT EXISTS (SELECT 1
                       FROM pg_stat_activity a
                      WHERE a.pid::text = split_part(p_sessao, '-', 1)
                        AND (a.backend_start IS NULL
                             OR a.pid::text || '-' || to_char(a.backend_start, 'YYYYMMDDHH24MISSUS') = p_sessao))
$$;

-- Removes scratch rows left behind by connections that no longer exist.
CREATE FUNCTION norax.limpa_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_total integer := 0;
  v_n     integer;
BEGIN
  DELETE FROM norax.clausula_in_sessao WHERE norax.sessao_encerrada(sessao);
  GET DIAGNOSTICS v_n = ROW_COUNT; v_total := v_total + v_n;
  DELETE FROM norax.norax_session_sessao WHERE norax.sessao_encerrada(sessao);
  GET DIAGNOSTICS v_n = ROW_COUNT; v_total := v_total + v_n;
  DELETE FROM norax_fis.inconsistencia_contabilizacao_sessao WHERE norax.sessao_encerrada(sessao);
  GET DIAGNOSTICS v_n = ROW_COUNT; v_total := v_total + v_n;
  DELETE FROM norax_fis.contabilizacao_pendente WHERE norax.sessao_encerrada(sessao);
  GET DIAGNOSTICS v_n = ROW_COUNT; v_total := v_total + v_n;
  RETURN v_total;
END;
$$;

-- Installation-wide configuration, one row.
CREATE TABLE norax.config_norax (
  id_config_norax       integer      NOT NULL DEFAULT 1,
  codigo_pais_empresa   integer      NOT NULL DEFAULT 1058,  -- IBGE country code, 1058 Brasil
  nome_instalacao       varchar(100),
  versao_banco          varchar(20),
  quantidade_casas_decimais integer  NOT NULL DEFAULT 2,
  utiliza_contabilizacao_online numeric(1) NOT NULL DEFAULT 0,
  CONSTRAINT pk_config_norax PRIMARY KEY (id_config_norax),
  CONSTRAINT ck_config_norax_unica CHECK (id_config_norax = 1)
);

-- Replies of the state tax registry, cached by customer CNPJ and state.
CREATE TABLE norax.cache_cadastro (
  cnpj varchar(14)   NOT NULL,
  uf   varchar(2)    NOT NULL,
  xml  varchar(4000) NOT NULL,
  data timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX cache_cadastro_cnpj_uf ON norax.cache_cadastro (cnpj, uf, data);

-- Which database users may work with which company (company 0 grants all companies).
CREATE TABLE norax.usuario_empresa (
  usuario        varchar(63) NOT NULL,
  codigo_empresa integer     NOT NULL,
  data_concessao timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_usuario_empresa PRIMARY KEY (usuario, codigo_empresa)
);
