-- Financial module: customers with their delivery places, registration and customer
-- types, sales regions, representatives, cities, occurrences and block history.

CREATE SEQUENCE norax_fin.sq_cidade;
CREATE TABLE norax_fin.cidade (
  id_cidade             bigint       NOT NULL DEFAULT nextval('norax_fin.sq_cidade'),
  descricao             varchar(60)  NOT NULL,
  uf                    varchar(2)   NOT NULL,
  codigo_municipio_ibge integer,
  CONSTRAINT pk_cidade PRIMARY KEY (id_cidade),
  CONSTRAINT fk_cidade_estado FOREIGN KEY (uf) REFERENCES norax_mat.estado
);
ALTER SEQUENCE norax_fin.sq_cidade OWNED BY norax_fin.cidade.id_cidade;
CREATE INDEX cidade_ibge ON norax_fin.cidade (codigo_municipio_ibge, uf);

CREATE TABLE norax_fin.tipo_cadastro (
  id_tipo_cadastro integer     NOT NULL,
  codigo           varchar(10) NOT NULL,   -- channel code sent to the route planners
  descricao        varchar(60) NOT NULL,
  CONSTRAINT pk_tipo_cadastro PRIMARY KEY (id_tipo_cadastro),
  CONSTRAINT uk_tipo_cadastro_codigo UNIQUE (codigo)
);

CREATE TABLE norax_fin.tipo_cliente (
  sequencial_tipo_cliente integer      NOT NULL,
  descricao               varchar(60)  NOT NULL,
  id_integracao_ravex     varchar(40),
  CONSTRAINT pk_tipo_cliente PRIMARY KEY (sequencial_tipo_cliente)
);

CREATE TABLE norax_fin.regiao_venda (
  sequencial_regiao_venda integer      NOT NULL,
  nome                    varchar(60)  NOT NULL,
  ativo                   numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_regiao_venda PRIMARY KEY (sequencial_regiao_venda)
);

CREATE TABLE norax_fin.representante (
  codigo_representante integer       NOT NULL,
  id_entidade          bigint,
  razao_social         varchar(100)  NOT NULL,
  nome_fantasia        varchar(60),
  ativo                numeric(1)    NOT NULL DEFAULT 1,
  CONSTRAINT pk_representante PRIMARY KEY (codigo_representante),
  CONSTRAINT fk_representante_entidade FOREIGN KEY (id_entidade) REFERENCES norax_ven.entidade
);

CREATE SEQUENCE norax_fin.sq_cliente;
CREATE TABLE norax_fin.cliente (
  codigo_cliente          bigint        NOT NULL DEFAULT nextval('norax_fin.sq_cliente'),
  id_entidade             bigint        NOT NULL,
  razao_social            varchar(100)  NOT NULL,
  nome_fantazia           varchar(60),
  cgc                     varchar(18),              -- CNPJ or CPF as stored, with punctuation
  tipo_pessoa             varchar(1)    NOT NULL DEFAULT 'J',
  inscricao_estadual      varchar(20),
  e_mail                  varchar(100),
  contato                 varchar(60),
  endereco                varchar(100),
  numero                  varchar(10),
  complemento             varchar(60),
  bairro                  varchar(60),
  cidade                  varchar(60),
  codigo_municipio_ibge   integer,
  uf                      varchar(2),
  cep                     varchar(10),
  latitude                varchar(20),
  longitude               varchar(20),
  situacao                varchar(1)    NOT NULL DEFAULT 'A',   -- A ativo, I inativo
  id_tipo_cadastro        integer,
  sequencial_tipo_cliente integer,
  sequencial_regiao_venda integer,
  codigo_representante    integer,
  id_integracao_ravex     varchar(40),
  data_cadastro           timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_cliente PRIMARY KEY (codigo_cliente),
  CONSTRAINT fk_cliente_entidade FOREIGN KEY (id_entidade) REFERENCES norax_ven.entidade,
  CONSTRAINT fk_cliente_tipo_cadastro FOREIGN KEY (id_tipo_cadastro) REFERENCES norax_fin.tipo_cadastro,
  CONSTRAINT fk_cliente_tipo_cliente FOREIGN KEY (sequencial_tipo_cliente) REFERENCES norax_fin.tipo_cliente,
  CONSTRAINT fk_cliente_regiao_venda FOREIGN KEY (sequencial_regiao_venda) REFERENCES norax_fin.regiao_venda,
  CONSTRAINT fk_cliente_representante FOREIGN KEY (codigo_representante) REFERENCES norax_fin.representante,
  CONSTRAINT ck_cliente_tipo_pessoa CHECK (tipo_pessoa IN ('F', 'J')),
  CONSTRAINT ck_cliente_situacao CHECK (situacao IN ('A', 'I'))
);
ALTER SEQUENCE norax_fin.sq_cliente OWNED BY norax_fin.cliente.codigo_cliente;
CREATE INDEX cliente_entidade ON norax_fin.cliente (id_entidade);
CREATE INDEX cliente_cgc ON norax_fin.cliente (cgc);

CREATE SEQUENCE norax_fin.sq_local_entrega;
CREATE TABLE norax_fin.local_entrega (
  sequencial_local_entrega bigint       NOT NULL DEFAULT nextval('norax_fin.sq_local_entrega'),
  codigo_cliente           bigint       NOT NULL,
  descricao                varchar(60),
  endereco                 varchar(100),
  numero                   varchar(10),
  complemento              varchar(60),
  bairro                   varchar(60),
  cidade                   varchar(60),
  codigo_municipio_ibge    integer,
  uf                       varchar(2),
  cep                      varchar(10),
  latitude                 varchar(20),
  longitude                varchar(20),
  ativo                    numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_local_entrega PRIMARY KEY (sequencial_local_entrega),
  CONSTRAINT fk_local_entrega_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente
);
ALTER SEQUENCE norax_fin.sq_local_entrega OWNED BY norax_fin.local_entrega.sequencial_local_entrega;
CREATE INDEX local_entrega_cliente ON norax_fin.local_entrega (codigo_cliente);

CREATE SEQUENCE norax_fin.sq_ocorrencia_cliente;
CREATE TABLE norax_fin.ocorrencia_cliente (
  sequencial_ocorrencia_cliente bigint        NOT NULL,
  codigo_cliente                bigint        NOT NULL,
  data                          timestamp(0)  NOT NULL,
  tipo_consulta                 varchar(1),              -- Z consulta automática SEFAZ
  tipo_ocorrencia               integer       NOT NULL DEFAULT 0,
  historico                     varchar(4000) NOT NULL,
  data_criacao                  timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  usuario                       varchar(63)   NOT NULL,
  arquivo                       text,
  nome_arquivo                  varchar(100),
  CONSTRAINT pk_ocorrencia_cliente PRIMARY KEY (sequencial_ocorrencia_cliente),
  CONSTRAINT fk_ocorrencia_cliente_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente
);
ALTER SEQUENCE norax_fin.sq_ocorrencia_cliente OWNED BY norax_fin.ocorrencia_cliente.sequencial_ocorrencia_cliente;
CREATE INDEX ocorrencia_cliente_cliente ON norax_fin.ocorrencia_cliente (codigo_cliente, data);

CREATE SEQUENCE norax_fin.sq_historico_bloqueio_cliente;
CREATE TABLE norax_fin.historico_bloqueio_cliente (
  id_historico_bloqueio bigint        NOT NULL,
  codigo_cliente        bigint        NOT NULL,
  data                  timestamp(0)  NOT NULL,
  motivo                varchar(200)  NOT NULL,
  tipo                  varchar(1)    NOT NULL,   -- B bloqueio, D desbloqueio
  usuario               varchar(63)   NOT NULL,
  tipo_motivo           integer,
  CONSTRAINT pk_historico_bloqueio_cliente PRIMARY KEY (id_historico_bloqueio),
  CONSTRAINT fk_historico_bloqueio_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente,
  CONSTRAINT ck_historico_bloqueio_tipo CHECK (tipo IN ('B', 'D'))
);
ALTER SEQUENCE norax_fin.sq_historico_bloqueio_cliente
  OWNED BY norax_fin.historico_bloqueio_cliente.id_historico_bloqueio;
CREATE INDEX historico_bloqueio_cliente_cliente ON norax_fin.historico_bloqueio_cliente (codigo_cliente, data);
