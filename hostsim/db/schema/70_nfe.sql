-- Electronic documents: invoices (NF-e) with their items, freight documents (CT-e)
-- and the per-company settings of the NF-e document manager.

CREATE TABLE norax_nfe.parametros (
  codigo_empresa integer      NOT NULL,
  edoc_host      varchar(200),
  edoc_porta     integer,
  edoc_grupo     varchar(60),
  edoc_usuario   varchar(60),
  edoc_senha     varchar(60),
  ambiente       numeric(1)   NOT NULL DEFAULT 2,   -- 1 produção, 2 homologação
  serie_padrao   varchar(3)   NOT NULL DEFAULT '1',
  CONSTRAINT pk_nfe_parametros PRIMARY KEY (codigo_empresa),
  CONSTRAINT fk_nfe_parametros_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa
);

CREATE SEQUENCE norax_nfe.sq_nota_fiscal;
CREATE TABLE norax_nfe.nota_fiscal (
  id_nota_fiscal              bigint        NOT NULL DEFAULT nextval('norax_nfe.sq_nota_fiscal'),
  codigo_empresa              integer       NOT NULL,
  numero                      bigint        NOT NULL,
  serie                       varchar(3)    NOT NULL,
  data_emissao                timestamp(0)  NOT NULL,
  tipo_operacao               varchar(1)    NOT NULL DEFAULT 'S',  -- S saída, E entrada
  situacao                    varchar(1)    NOT NULL DEFAULT 'A',  -- A autorizada, C cancelada, D devolvida
  codigo_cliente              bigint        NOT NULL,
  sequencial_pedido           bigint,
  sequencial_romaneio         bigint,
  uf_destino                  varchar(2),
  valor_total                 numeric(15,2) NOT NULL DEFAULT 0,
  peso_bruto                  numeric(15,3),
  peso_liquido                numeric(15,3),
  quantidade_volumes          integer,
  chave_acesso                varchar(44),
  id_integracao_monitoramento varchar(40),
  CONSTRAINT pk_nota_fiscal PRIMARY KEY (id_nota_fiscal),
  CONSTRAINT uk_nota_fiscal_numero UNIQUE (codigo_empresa, serie, numero),
  CONSTRAINT fk_nota_fiscal_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT fk_nota_fiscal_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente,
  CONSTRAINT fk_nota_fiscal_pedido FOREIGN KEY (sequencial_pedido) REFERENCES norax_ven.pedido,
  CONSTRAINT fk_nota_fiscal_romaneio FOREIGN KEY (sequencial_romaneio) REFERENCES norax_ven.romaneio,
  CONSTRAINT ck_nota_fiscal_situacao CHECK (situacao IN ('A', 'C', 'D'))
);
ALTER SEQUENCE norax_nfe.sq_nota_fiscal OWNED BY norax_nfe.nota_fiscal.id_nota_fiscal;
CREATE INDEX nota_fiscal_romaneio ON norax_nfe.nota_fiscal (sequencial_romaneio);
CREATE INDEX nota_fiscal_pedido ON norax_nfe.nota_fiscal (sequencial_pedido);

CREATE SEQUENCE norax_nfe.sq_item_nota;
CREATE TABLE norax_nfe.item_nota (
  id_item_nota                bigint        NOT NULL DEFAULT nextval('norax_nfe.sq_item_nota'),
  id_nota_fiscal              bigint        NOT NULL,
  sequencia                   integer       NOT NULL,
  sequencial_produto          bigint        NOT NULL,
  descricao                   varchar(120)  NOT NULL,
  unidade                     varchar(6)    NOT NULL,
  quantidade                  numeric(15,4) NOT NULL,
  valor_unitario              numeric(15,4) NOT NULL,
  valor_total                 numeric(15,2) NOT NULL,
  peso_bruto                  numeric(15,3),
  peso_liquido                numeric(15,3),
  id_integracao_monitoramento varchar(40),
  CONSTRAINT pk_item_nota PRIMARY KEY (id_item_nota),
  CONSTRAINT fk_item_nota_nota FOREIGN KEY (id_nota_fiscal) REFERENCES norax_nfe.nota_fiscal ON DELETE CASCADE,
  CONSTRAINT fk_item_nota_produto FOREIGN KEY (sequencial_produto) REFERENCES norax_ven.produto
);
ALTER SEQUENCE norax_nfe.sq_item_nota OWNED BY norax_nfe.item_nota.id_item_nota;
CREATE INDEX item_nota_nota ON norax_nfe.item_nota (id_nota_fiscal);

-- Freight documents (CT-e) issued for a manifest, with the invoices each one carries.
CREATE SEQUENCE norax_nfe.sq_conhecimento;
CREATE TABLE norax_nfe.conhecimento (
  id_conhecimento     bigint        NOT NULL DEFAULT nextval('norax_nfe.sq_conhecimento'),
  codigo_empresa      integer       NOT NULL,
  numero              bigint        NOT NULL,
  serie               varchar(3)    NOT NULL,
  data_emissao        timestamp(0)  NOT NULL,
  situacao            varchar(1)    NOT NULL DEFAULT 'A',  -- A autorizado, C cancelado
  codigo_cliente      bigint        NOT NULL,              -- recipient
  sequencial_romaneio bigint,
  valor               numeric(15,2) NOT NULL DEFAULT 0,
  chave_acesso        varchar(44),
  CONSTRAINT pk_conhecimento PRIMARY KEY (id_conhecimento),
  CONSTRAINT uk_conhecimento_numero UNIQUE (codigo_empresa, serie, numero),
  CONSTRAINT fk_conhecimento_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT fk_conhecimento_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente,
  CONSTRAINT fk_conhecimento_romaneio FOREIGN KEY (sequencial_romaneio) REFERENCES norax_ven.romaneio,
  CONSTRAINT ck_conhecimento_situacao CHECK (situacao IN ('A', 'C'))
);
ALTER SEQUENCE norax_nfe.sq_conhecimento OWNED BY norax_nfe.conhecimento.id_conhecimento;
CREATE INDEX conhecimento_romaneio ON norax_nfe.conhecimento (sequencial_romaneio);

CREATE TABLE norax_nfe.conhecimento_nota_fiscal (
  id_conhecimento bigint NOT NULL,
  id_nota_fiscal  bigint NOT NULL,
  CONSTRAINT pk_conhecimento_nota_fiscal PRIMARY KEY (id_conhecimento, id_nota_fiscal),
  CONSTRAINT fk_conhecimento_nota_conhecimento FOREIGN KEY (id_conhecimento)
    REFERENCES norax_nfe.conhecimento ON DELETE CASCADE,
  CONSTRAINT fk_conhecimento_nota_nota FOREIGN KEY (id_nota_fiscal) REFERENCES norax_nfe.nota_fiscal
);
CREATE INDEX conhecimento_nota_fiscal_nota ON norax_nfe.conhecimento_nota_fiscal (id_nota_fiscal);
