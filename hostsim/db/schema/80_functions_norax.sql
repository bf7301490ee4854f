-- Shared functions of the ERP. Packages become functions named <package>_<function>
-- in the package's schema (PKG_NORAX.GET_EMPRESA -> norax.pkg_norax_get_empresa).

-- Session settings every ERP connection makes at login: dates travel as dd/mm/yyyy text
-- and numbers formatted by the database use "." as the decimal separator.
CREATE FUNCTION norax.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('datestyle', 'ISO, DMY', false);
  PERFORM set_config('lc_numeric', 'C', false);
END;
$$;

-- Company the connection works for: the value set with pkg_norax_set_empresa, else the
-- host's "DEFAULT COMPANY" connection parameter, else 1.
CREATE FUNCTION norax.pkg_norax_get_empresa() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_valor text := current_setting('norax.empresa', true);
BEGIN
  IF v_valor IS NULL OR v_valor !~ '^\s*[0-9]+\s*$' THEN
    SELECT btrim(c_value) INTO v_valor
      FROM norax.norax_session
     WHERE upper(replace(name, '*BDE*', '')) = 'DEFAULT COMPANY'
     ORDER BY n_value
     LIMIT 1;
  END IF;
  IF v_valor IS NULL OR v_valor !~ '^\s*[0-9]+\s*$' THEN
    RETURN 1;
  END IF;
  RETURN v_valor::integer;
END;
$$;

CREATE FUNCTION norax.pkg_norax_set_empresa(p_codigo_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF p_codigo_empresa IS NULL
     OR NOT EXISTS (SELECT 1 FROM norax_fis.empresa WHERE codigo_empresa = p_codigo_empresa) THEN
    RAISE EXCEPTION 'Empresa % não cadastrada.', coalesce(p_codigo_empresa::text, '(nula)')
      USING ERRCODE = 'P0002';
  END IF;
  PERFORM set_config('norax.empresa', trunc(p_codigo_empresa)::text, false);
END;
$$;

-- Digits of a text, in order; NULL when there are none.
CREATE FUNCTION norax.so_numero(p_texto text) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(regexp_replace(p_texto, '[^0-9]', '', 'g'), '')::varchar
$$;

-- 1 when the user may work with the company, else 0. A grant for company 0 covers every
-- company; inactive or unknown companies are never granted. The user is the ERP's user
-- (norax.usuario_erp): a connection that switched to the application role keeps its
-- login's rights.
CREATE FUNCTION norax.permissao_empresa(p_codigo_empresa numeric,
                                        p_usuario text DEFAULT norax.usuario_erp())
RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1
                             FROM norax_fis.empresa e
                            WHERE e.codigo_empresa = p_codigo_empresa
                              AND e.ativo = 1)
               AND EXISTS (SELECT 1
                             FROM norax.usuario_empresa ue
                            WHERE upper(ue.usuario) = upper(p_usuario)
                              AND ue.codigo_empresa IN (p_codigo_empresa, 0))
              THEN 1 ELSE 0 END
$$;

-- Turns a raw database message into the short text shown to the user: the usual
-- constraint violations become Portuguese sentences; anything else loses its technical
-- prefixes and detail lines.
CREATE FUNCTION norax.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_linha     text;
  v_principal text;
  v_detalhe   text;
  v_anterior  text;
  m           text[];
  d           text[];
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;

  FOREACH v_linha IN ARRAY string_to_array(replace(p_mensagem, E'\r', ''), E'\n') LOOP
    v_linha := btrim(v_linha, E' \t');
    CONTINUE WHEN v_linha = '';
    IF v_linha ~* '^(DETAIL|DETALHE)\s*:' THEN
      v_detalhe := coalesce(v_detalhe, btrim(regexp_replace(v_linha, '^[^:]*:\s*', '')));
    ELSIF v_linha ~* '^(HINT|DICA|CONTEXT|CONTEXTO|QUERY|CONSULTA|STATEMENT|COMANDO|WHERE|ONDE|LINE [0-9]+|LINHA [0-9]+|PL/pgSQL|SQL (function|statement)|\^)' THEN
      CONTINUE;
    ELSIF v_principal IS NULL THEN
      v_principal := v_linha;
    END IF;
  END LOOP;

  IF v_principal IS NULL THEN
    RETURN btrim(p_mensagem, E' \t\r\n');
  END IF;

  -- "ERROR:", "ERRO:", SQLSTATE and ORA- prefixes, possibly repeated
  LOOP
    v_anterior := v_principal;
    v_principal := regexp_replace(v_principal,
      '^\s*((ERROR|ERRO|FATAL|PANIC|WARNING|AVISO)\s*:|[0-9A-Z]{5}\s*:|ORA-[0-9]{5}\s*:)\s*', '', 'i');
    EXIT WHEN v_principal = v_anterior;
  END LOOP;

  m := regexp_match(v_principal, 'duplicate key value violates unique constraint "([^"]+)"', 'i');
  IF m IS NOT NULL THEN
    d := regexp_match(coalesce(v_detalhe, ''), 'Key \((.*)\)=\((.*)\) already exists', 'i');
    IF d IS NOT NULL THEN
      RETURN format('Registro duplicado: já existe um registro com %s = %s.', upper(d[1]), d[2]);
    END IF;
    RETURN format('Registro duplicado: a restrição %s não permite valores repetidos.', upper(m[1]));
  END IF;

  m := regexp_match(v_principal, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"', 'i');
  IF m IS NOT NULL THEN
    d := regexp_match(coalesce(v_detalhe, ''), 'Key \((.*)\)=\((.*)\) is not present in table "([^"]+)"', 'i');
    IF d IS NOT NULL THEN
      RETURN format('Registro relacionado não encontrado: %s = %s não existe em %s.',
                    upper(d[1]), d[2], upper(d[3]));
    END IF;
    RETURN format('Registro relacionado não encontrado: a gravação em %s viola a restrição %s.',
                  upper(m[1]), upper(m[2]));
  END IF;

  m := regexp_match(v_principal, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"', 'i');
  IF m IS NOT NULL THEN
    RETURN format('O registro de %s não pode ser excluído ou alterado: existem registros dependentes em %s.',
                  upper(m[1]), upper(m[3]));
  END IF;

  m := regexp_match(v_principal, 'null value in column "([^"]+)"( of relation "([^"]+)")? violates not-null constraint', 'i');
  IF m IS NOT NULL THEN
    IF m[3] IS NOT NULL THEN
      RETURN format('Campo obrigatório não informado: %s (%s).', upper(m[1]), upper(m[3]));
    END IF;
    RETURN format('Campo obrigatório não informado: %s.', upper(m[1]));
  END IF;

  m := regexp_match(v_principal, 'new row for relation "([^"]+)" violates check constraint "([^"]+)"', 'i');
  IF m IS NOT NULL THEN
    RETURN format('Valor inválido em %s: a restrição %s não foi atendida.', upper(m[1]), upper(m[2]));
  END IF;

  m := regexp_match(v_principal, 'value too long for type character varying\(([0-9]+)\)', 'i');
  IF m IS NOT NULL THEN
    RETURN format('Valor maior que o tamanho permitido para o campo (%s caracteres).', m[1]);
  END IF;

  IF v_principal ~* 'numeric field overflow' THEN
    RETURN 'Valor numérico maior que o permitido para o campo.';
  END IF;

  IF v_principal ~* 'division by zero' THEN
    RETURN 'Divisão por zero.';
  END IF;

  m := regexp_match(v_principal, 'invalid input syntax for type (numeric|integer|bigint|smallint|real|double precision): "(.*)"', 'i');
  IF m IS NOT NULL THEN
    RETURN format('Valor numérico inválido: "%s".', m[2]);
  END IF;

  m := regexp_match(v_principal, '(invalid input syntax for type (date|time|timestamp)[^:]*|date/time field value out of range): "(.*)"', 'i');
  IF m IS NOT NULL THEN
    RETURN format('Data inválida: "%s".', m[3]);
  END IF;

  IF v_principal ~* 'deadlock detected' THEN
    RETURN 'Conflito com outro usuário ao gravar os dados. Tente novamente.';
  END IF;

  IF v_principal ~* '(could not obtain lock|lock timeout)' THEN
    RETURN 'Registro em uso por outro usuário. Tente novamente.';
  END IF;

  IF v_principal ~* 'permission denied' THEN
    RETURN 'Acesso negado: o usuário não tem permissão para esta operação.';
  END IF;

  IF v_principal ~* 'current transaction is aborted' THEN
    RETURN 'A operação foi interrompida por um erro anterior. Repita a operação.';
  END IF;

  m := regexp_match(v_principal, '(relation|sequence) "([^"]+)" does not exist', 'i');
  IF m IS NOT NULL THEN
    RETURN format('Objeto %s não existe no banco de dados.', upper(m[2]));
  END IF;

  RETURN v_principal;
END;
$$;
