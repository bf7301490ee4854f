-- Fleet module: vehicles with their models, owners, denominations and fleet types,
-- and the catalogues of trip expenses.

CREATE TABLE norax_fro.modelo (
  codigo_modelo integer      NOT NULL,
  descricao     varchar(60)  NOT NULL,
  marca         varchar(40),
  CONSTRAINT pk_modelo PRIMARY KEY (codigo_modelo)
);

CREATE TABLE norax_fro.proprietario (
  codigo_proprietario integer      NOT NULL,
  descricao           varchar(100) NOT NULL,
  cnpj_cpf            varchar(18),            -- as stored, with punctuation
  tipo_pessoa         varchar(1)   NOT NULL DEFAULT 'J',
  id_integracao_ravex varchar(40),
  CONSTRAINT pk_proprietario PRIMARY KEY (codigo_proprietario),
  CONSTRAINT ck_proprietario_tipo_pessoa CHECK (tipo_pessoa IN ('F', 'J'))
);
CREATE INDEX proprietario_cnpj_cpf ON norax_fro.proprietario (cnpj_cpf);

CREATE TABLE norax_fro.denominacao (
  codigo_denominacao integer     NOT NULL,
  descricao          varchar(60) NOT NULL,
  CONSTRAINT pk_denominacao PRIMARY KEY (codigo_denominacao)
);

CREATE TABLE norax_fro.tipo_frota (
  codigo_tipo         integer       NOT NULL,
  descricao           varchar(60)   NOT NULL,
  capacidade_kg       numeric(12,2),
  capacidade_m3       numeric(12,2),
  id_integracao_ravex varchar(40),
  CONSTRAINT pk_tipo_frota PRIMARY KEY (codigo_tipo)
);

CREATE SEQUENCE norax_fro.sq_equipamento;
CREATE TABLE norax_fro.equipamento (
  codigo_equipamento     bigint        NOT NULL DEFAULT nextval('norax_fro.sq_equipamento'),
  codigo_empresa         integer,
  id_bem                 bigint,
  codigo_modelo          integer,
  codigo_proprietario    integer,
  codigo_denominacao     integer,
  codigo_tipo            integer,
  numero_placa           varchar(10),
  uf_placa               varchar(2),
  numero_patrimonio      varchar(20),
  renavam                varchar(11),
  ano_fabricacao         integer,
  ativo_inativo          varchar(1)    NOT NULL DEFAULT 'A',
  capacidade_carga       numeric(12,2),
  capacidade_m3          numeric(12,2),
  tara_kg                numeric(12,2),
  tipo_rodado            varchar(2),    -- 00 truck, 01 toco, 02 cavalo, 03 VAN, 04 utilitário, 05 outros
  id_integracao_ravex    varchar(40),
  id_integracao_trafegus varchar(40),
  CONSTRAINT pk_equipamento PRIMARY KEY (codigo_equipamento),
  CONSTRAINT fk_equipamento_bem FOREIGN KEY (id_bem) REFERENCES norax_fis.bem,
  CONSTRAINT fk_equipamento_modelo FOREIGN KEY (codigo_modelo) REFERENCES norax_fro.modelo,
  CONSTRAINT fk_equipamento_proprietario FOREIGN KEY (codigo_proprietario) REFERENCES norax_fro.proprietario,
  CONSTRAINT fk_equipamento_denominacao FOREIGN KEY (codigo_denominacao) REFERENCES norax_fro.denominacao,
  CONSTRAINT fk_equipamento_tipo FOREIGN KEY (codigo_tipo) REFERENCES norax_fro.tipo_frota,
  CONSTRAINT fk_equipamento_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT ck_equipamento_ativo CHECK (ativo_inativo IN ('A', 'I'))
);
ALTER SEQUENCE norax_fro.sq_equipamento OWNED BY norax_fro.equipamento.codigo_equipamento;
CREATE INDEX equipamento_placa ON norax_fro.equipamento (numero_placa);

CREATE TABLE norax_fro.grupo_despesa (
  id_grupo_despesa integer     NOT NULL,
  descricao        varchar(60) NOT NULL,
  CONSTRAINT pk_grupo_despesa PRIMARY KEY (id_grupo_despesa)
);

CREATE TABLE norax_fro.tipo_despesa (
  sequencial_tipo_despesa integer      NOT NULL,
  descricao               varchar(60)  NOT NULL,
  id_grupo_despesa        integer,
  necessita_aprovacao     numeric(1)   DEFAULT 0,
  ativo                   numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_tipo_despesa PRIMARY KEY (sequencial_tipo_despesa),
  CONSTRAINT fk_tipo_despesa_grupo FOREIGN KEY (id_grupo_despesa) REFERENCES norax_fro.grupo_despesa
);

CREATE TABLE norax_fro.categoria_viagem (
  id_categoria_viagem integer     NOT NULL,
  descricao           varchar(60) NOT NULL,
  CONSTRAINT pk_categoria_viagem PRIMARY KEY (id_categoria_viagem)
);
