-- Trip expense records of the fleet module: one trip record per manifest, with its
-- expense items (tolls, fuel, meals...).

CREATE SEQUENCE norax_fro.sq_lancamento_despesa;
CREATE TABLE norax_fro.lancamento_despesa (
  sequencial_controle  bigint        NOT NULL,
  codigo_equipamento   bigint        NOT NULL,
  codigo_proprietario  integer,
  data_viagem          date          NOT NULL,
  data_final_viagem    date,
  quantidade_entrega   integer,
  km_inicial           numeric,
  km_final             numeric,
  sequencial_romaneio  bigint,
  id_categoria_viagem  integer,
  CONSTRAINT pk_lancamento_despesa PRIMARY KEY (sequencial_controle),
  CONSTRAINT fk_lancamento_despesa_equipamento FOREIGN KEY (codigo_equipamento) REFERENCES norax_fro.equipamento,
  CONSTRAINT fk_lancamento_despesa_proprietario FOREIGN KEY (codigo_proprietario) REFERENCES norax_fro.proprietario,
  CONSTRAINT fk_lancamento_despesa_romaneio FOREIGN KEY (sequencial_romaneio) REFERENCES norax_ven.romaneio,
  CONSTRAINT fk_lancamento_despesa_categoria FOREIGN KEY (id_categoria_viagem) REFERENCES norax_fro.categoria_viagem,
  CONSTRAINT ck_lancamento_despesa_km CHECK (km_final IS NULL OR km_inicial IS NULL OR km_final >= km_inicial)
);
ALTER SEQUENCE norax_fro.sq_lancamento_despesa OWNED BY norax_fro.lancamento_despesa.sequencial_controle;
CREATE INDEX lancamento_despesa_romaneio ON norax_fro.lancamento_despesa (sequencial_romaneio);

CREATE SEQUENCE norax_fro.sq_item_lancamento_despesa;
CREATE TABLE norax_fro.item_lancamento_despesa (
  sequencial_item_lancamento bigint        NOT NULL,
  sequencial_controle        bigint        NOT NULL,
  sequencial_tipo_despesa    integer       NOT NULL,
  data_ocorrencia            date          NOT NULL,
  valor_despesa              numeric(15,2) NOT NULL,
  id_grupo_despesa           integer,
  origem                     varchar(1),            -- A automática, M manual
  codigo_fornecedor          bigint,
  situacao_aprovacao         varchar(1),            -- P pendente, A aprovada, R reprovada
  data_criacao               timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  usuario_criacao            varchar(63)   NOT NULL DEFAULT norax.usuario_erp(),
  CONSTRAINT pk_item_lancamento_despesa PRIMARY KEY (sequencial_item_lancamento),
  CONSTRAINT fk_item_lancamento_despesa_controle FOREIGN KEY (sequencial_controle)
    REFERENCES norax_fro.lancamento_despesa ON DELETE CASCADE,
  CONSTRAINT fk_item_lancamento_despesa_tipo FOREIGN KEY (sequencial_tipo_despesa) REFERENCES norax_fro.tipo_despesa,
  CONSTRAINT fk_item_lancamento_despesa_grupo FOREIGN KEY (id_grupo_despesa) REFERENCES norax_fro.grupo_despesa,
  CONSTRAINT fk_item_lancamento_despesa_fornecedor FOREIGN KEY (codigo_fornecedor) REFERENCES norax_mat.fornecedor,
  CONSTRAINT ck_item_lancamento_despesa_aprovacao CHECK (situacao_aprovacao IN ('P', 'A', 'R'))
);
ALTER SEQUENCE norax_fro.sq_item_lancamento_despesa
  OWNED BY norax_fro.item_lancamento_despesa.sequencial_item_lancamento;
CREATE INDEX item_lancamento_despesa_controle ON norax_fro.item_lancamento_despesa (sequencial_controle);
