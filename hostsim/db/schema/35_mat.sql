-- Materials module: states, units, families, groups, materials, suppliers and the
-- configuration and log of the outside APIs.

CREATE TABLE norax_mat.estado (
  uf             varchar(2)   NOT NULL,
  nome           varchar(40)  NOT NULL,
  codigo_uf_ibge integer,
  codigo_pais    integer      NOT NULL DEFAULT 1058,
  CONSTRAINT pk_estado PRIMARY KEY (uf)
);

CREATE TABLE norax_mat.unidade_medida (
  codigo_unidade varchar(6)   NOT NULL,
  descricao      varchar(40)  NOT NULL,
  CONSTRAINT pk_unidade_medida PRIMARY KEY (codigo_unidade)
);

CREATE TABLE norax_mat.familia (
  codigo_familia integer      NOT NULL,
  descricao      varchar(60)  NOT NULL,
  ativo          numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_familia PRIMARY KEY (codigo_familia)
);

CREATE TABLE norax_mat.grupo (
  codigo_grupo   integer      NOT NULL,
  codigo_familia integer      NOT NULL,
  descricao      varchar(60)  NOT NULL,
  ativo          numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_grupo PRIMARY KEY (codigo_grupo),
  CONSTRAINT fk_grupo_familia FOREIGN KEY (codigo_familia) REFERENCES norax_mat.familia
);
CREATE INDEX grupo_familia ON norax_mat.grupo (codigo_familia);

CREATE SEQUENCE norax_mat.sq_material;
CREATE TABLE norax_mat.material (
  codigo_material bigint       NOT NULL DEFAULT nextval('norax_mat.sq_material'),
  descricao       varchar(120) NOT NULL,
  codigo_familia  integer      NOT NULL,
  codigo_grupo    integer      NOT NULL,
  ativo           numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_material PRIMARY KEY (codigo_material),
  CONSTRAINT fk_material_familia FOREIGN KEY (codigo_familia) REFERENCES norax_mat.familia,
  CONSTRAINT fk_material_grupo FOREIGN KEY (codigo_grupo) REFERENCES norax_mat.grupo
);
ALTER SEQUENCE norax_mat.sq_material OWNED BY norax_mat.material.codigo_material;
CREATE INDEX material_familia_grupo ON norax_mat.material (codigo_familia, codigo_grupo);

CREATE SEQUENCE norax_mat.sq_fornecedor;
CREATE TABLE norax_mat.fornecedor (
  codigo_fornecedor bigint      NOT NULL DEFAULT nextval('norax_mat.sq_fornecedor'),
  id_entidade       bigint      NOT NULL,
  ativo             numeric(1)  NOT NULL DEFAULT 1,
  data_cadastro     timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_fornecedor PRIMARY KEY (codigo_fornecedor),
  CONSTRAINT fk_fornecedor_entidade FOREIGN KEY (id_entidade) REFERENCES norax_ven.entidade
);
ALTER SEQUENCE norax_mat.sq_fornecedor OWNED BY norax_mat.fornecedor.codigo_fornecedor;
CREATE INDEX fornecedor_entidade ON norax_mat.fornecedor (id_entidade);

-- Outside APIs (monitoring, risk management, route planning) and their operations.
CREATE SEQUENCE norax_mat.sq_integracao_api;
CREATE TABLE norax_mat.integracao_api (
  id_integracao_api bigint        NOT NULL DEFAULT nextval('norax_mat.sq_integracao_api'),
  nome              varchar(60)   NOT NULL,
  dominio           varchar(100),            -- PathFind: operation code
  usuario           varchar(100),
  senha             varchar(200),
  token             varchar(4000),           -- last access token obtained
  url               varchar(500)  NOT NULL,  -- base address
  ativo             numeric(1)    NOT NULL DEFAULT 1,
  CONSTRAINT pk_integracao_api PRIMARY KEY (id_integracao_api)
);
ALTER SEQUENCE norax_mat.sq_integracao_api OWNED BY norax_mat.integracao_api.id_integracao_api;

CREATE SEQUENCE norax_mat.sq_integracao_recurso;
CREATE TABLE norax_mat.integracao_recurso (
  id_integracao_recurso bigint       NOT NULL DEFAULT nextval('norax_mat.sq_integracao_recurso'),
  id_integracao_api     bigint       NOT NULL,
  nome_recurso          varchar(100) NOT NULL,
  stored_procedure      varchar(500),          -- appended to the API's url
  ponteiro_integracao   varchar(19),           -- dd/mm/yyyy hh:mm:ss of the last log entry
  frequencia            numeric(10),
  CONSTRAINT pk_integracao_recurso PRIMARY KEY (id_integracao_recurso),
  CONSTRAINT fk_integracao_recurso_api FOREIGN KEY (id_integracao_api)
    REFERENCES norax_mat.integracao_api ON DELETE CASCADE
);
ALTER SEQUENCE norax_mat.sq_integracao_recurso OWNED BY norax_mat.integracao_recurso.id_integracao_recurso;
CREATE UNIQUE INDEX uk_integracao_recurso_nome
  ON norax_mat.integracao_recurso (id_integracao_api, upper(nome_recurso));

CREATE SEQUENCE norax_mat.sq_integracao_log;
CREATE TABLE norax_mat.integracao_log (
  id_integracao_log     bigint        NOT NULL,
  id_integracao_recurso bigint        NOT NULL,
  timestamp_log         varchar(30),
  identificador         varchar(400),
  chave                 varchar(100),
  situacao              varchar(60),
  json_envio            text,
  json_retorno          text,
  mensagem_retorno      text,
  resolve_integracao    numeric(1)    NOT NULL DEFAULT 0,
  CONSTRAINT pk_integracao_log PRIMARY KEY (id_integracao_log),
  CONSTRAINT fk_integracao_log_recurso FOREIGN KEY (id_integracao_recurso)
    REFERENCES norax_mat.integracao_recurso ON DELETE CASCADE
);
ALTER SEQUENCE norax_mat.sq_integracao_log OWNED BY norax_mat.integracao_log.id_integracao_log;
CREATE INDEX integracao_log_recurso ON norax_mat.integracao_log (id_integracao_recurso);
