-- The integration's journal: one entry per run of the route-planning integration (an
-- export, an initial load, the registry check, a return, an undo, a monitoring send),
-- written in a transaction of its own once the run has ended, failed and refused runs
-- included. Plain tables with no reference to the ERP's own, so a production database
-- takes them as they are.
CREATE SEQUENCE norax_ven.sq_roteirizacao_diario;

CREATE TABLE norax_ven.roteirizacao_diario (
  id_diario        bigint        NOT NULL DEFAULT nextval('norax_ven.sq_roteirizacao_diario'),
  data_hora        timestamp(3)  NOT NULL DEFAULT localtimestamp(3),
  usuario          varchar(128)  NOT NULL DEFAULT norax.usuario_erp(),
  codigo_empresa   integer       NOT NULL,
  tipo             varchar(20)   NOT NULL,  -- GERAR, CARGA, SEFAZ, RETORNO, DESFAZER, MONITORAMENTO
  origem           varchar(30),             -- the planner or service (ROADNET, PATHFIND, ...)
  ensaio           boolean       NOT NULL DEFAULT false,  -- a dry run or a preview
  desfecho         varchar(20)   NOT NULL,  -- CONCLUIDO, INCONSISTENCIAS, RECUSADO, FALHOU
  mensagem         text,
  pedidos          integer,
  rotas            integer,
  romaneios        integer,
  rejeitados       integer,
  id_retorno_roteirizador bigint,  -- the return run, when the entry is about one
  CONSTRAINT pk_roteirizacao_diario PRIMARY KEY (id_diario),
  CONSTRAINT ck_roteirizacao_diario_tipo
    CHECK (tipo IN ('GERAR', 'CARGA', 'SEFAZ', 'RETORNO', 'DESFAZER', 'MONITORAMENTO')),
  CONSTRAINT ck_roteirizacao_diario_desfecho
    CHECK (desfecho IN ('CONCLUIDO', 'INCONSISTENCIAS', 'RECUSADO', 'FALHOU'))
);
ALTER SEQUENCE norax_ven.sq_roteirizacao_diario OWNED BY norax_ven.roteirizacao_diario.id_diario;
CREATE INDEX roteirizacao_diario_empresa_data ON norax_ven.roteirizacao_diario (codigo_empresa, data_hora);

-- What a run exchanged, as sent ('E') and received ('R'), secrets masked.
CREATE TABLE norax_ven.roteirizacao_diario_conteudo (
  id_diario  bigint        NOT NULL,
  ordem      integer       NOT NULL,
  sentido    varchar(1)    NOT NULL,
  nome       varchar(500)  NOT NULL,
  conteudo   bytea         NOT NULL,
  CONSTRAINT pk_roteirizacao_diario_conteudo PRIMARY KEY (id_diario, ordem),
  CONSTRAINT fk_roteirizacao_diario_conteudo FOREIGN KEY (id_diario)
    REFERENCES norax_ven.roteirizacao_diario ON DELETE CASCADE,
  CONSTRAINT ck_roteirizacao_diario_conteudo_sentido CHECK (sentido IN ('E', 'R'))
);

-- The keys a run touched, each with its own outcome: PEDIDO, ROMANEIO, RETORNO.
CREATE TABLE norax_ven.roteirizacao_diario_chave (
  id_diario  bigint        NOT NULL,
  tipo       varchar(20)   NOT NULL,
  chave      bigint        NOT NULL,
  desfecho   varchar(20)   NOT NULL,
  detalhe    text,
  CONSTRAINT pk_roteirizacao_diario_chave PRIMARY KEY (id_diario, tipo, chave),
  CONSTRAINT fk_roteirizacao_diario_chave FOREIGN KEY (id_diario)
    REFERENCES norax_ven.roteirizacao_diario ON DELETE CASCADE,
  CONSTRAINT ck_roteirizacao_diario_chave_tipo CHECK (tipo IN ('PEDIDO', 'ROMANEIO', 'RETORNO'))
);
-- An order's round trip: its entries in time.
CREATE INDEX roteirizacao_diario_chave_chave ON norax_ven.roteirizacao_diario_chave (tipo, chave);
