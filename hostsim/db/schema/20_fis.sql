-- Companies, fixed assets and the accounting inconsistency lists.

CREATE TABLE norax_fis.empresa (
  codigo_empresa        integer       NOT NULL,
  razao_social          varchar(100)  NOT NULL,
  nome_fantasia         varchar(60),
  cgc                   varchar(18)   NOT NULL,   -- CNPJ as stored, with punctuation
  inscricao_estadual    varchar(20),
  endereco              varchar(100),
  numero                varchar(10),
  complemento           varchar(60),
  bairro                varchar(60),
  cidade                varchar(60),
  codigo_municipio_ibge integer,
  uf                    varchar(2),
  cep                   varchar(10),
  telefone              varchar(20),
  e_mail                varchar(100),
  ativo                 numeric(1)    NOT NULL DEFAULT 1,
  CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa),
  CONSTRAINT uk_empresa_cgc UNIQUE (cgc)
);

CREATE SEQUENCE norax_fis.sq_bem;
CREATE TABLE norax_fis.bem (
  id_bem             bigint        NOT NULL DEFAULT nextval('norax_fis.sq_bem'),
  codigo_empresa     integer       NOT NULL,
  descricao          varchar(100)  NOT NULL,
  numero_patrimonio  varchar(20),
  data_aquisicao     date,
  valor_aquisicao    numeric(15,2),
  situacao           varchar(1)    NOT NULL DEFAULT 'A',  -- A ativo, B baixado
  CONSTRAINT pk_bem PRIMARY KEY (id_bem),
  CONSTRAINT fk_bem_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT ck_bem_situacao CHECK (situacao IN ('A', 'B'))
);
ALTER SEQUENCE norax_fis.sq_bem OWNED BY norax_fis.bem.id_bem;

-- Inconsistencies of a failed online accounting posting, as shown to the user who
-- caused it. Private to the connection, like the posting that produced them.
CREATE SEQUENCE norax_fis.sq_inconsistencia_contabilizacao;
CREATE UNLOGGED TABLE norax_fis.inconsistencia_contabilizacao_sessao (
  sessao           varchar(60)  NOT NULL DEFAULT norax.sessao_atual(),
  id_inconsistencia bigint      NOT NULL DEFAULT nextval('norax_fis.sq_inconsistencia_contabilizacao'),
  codigo_empresa   integer      NOT NULL,
  data             timestamp(0) NOT NULL,
  chave            varchar(100),
  especie          varchar(20),
  documento        varchar(40),
  descricao_erro   varchar(4000) NOT NULL,
  CONSTRAINT pk_inconsistencia_contabilizacao PRIMARY KEY (id_inconsistencia)
);
ALTER SEQUENCE norax_fis.sq_inconsistencia_contabilizacao
  OWNED BY norax_fis.inconsistencia_contabilizacao_sessao.id_inconsistencia;
CREATE INDEX inconsistencia_contabilizacao_sessao_ix
  ON norax_fis.inconsistencia_contabilizacao_sessao (sessao);

CREATE VIEW norax_fis.inconsistencia_contabilizacao AS
  SELECT id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM norax_fis.inconsistencia_contabilizacao_sessao
   WHERE sessao = norax.sessao_atual();

-- Problems found by the online accounting of a connection and not yet handed to the
-- user. The posting routines record them here (committed before the posting raises
-- its CTB_ONLINE error) so that they outlive the failed transaction.
CREATE TABLE norax_fis.contabilizacao_pendente (
  sessao           varchar(60)  NOT NULL DEFAULT norax.sessao_atual(),
  id_pendencia     bigserial    NOT NULL,
  codigo_empresa   integer      NOT NULL,
  data             timestamp(0) NOT NULL,
  chave            varchar(100),
  especie          varchar(20),
  documento        varchar(40),
  descricao_erro   varchar(4000) NOT NULL,
  CONSTRAINT pk_contabilizacao_pendente PRIMARY KEY (id_pendencia)
);
CREATE INDEX contabilizacao_pendente_sessao ON norax_fis.contabilizacao_pendente (sessao);
