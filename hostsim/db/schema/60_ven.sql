-- Sales module: carriers, order categories, products, company parameters, load
-- manifests (romaneios), orders and items, and the route-planner integration tables.

CREATE SEQUENCE norax_ven.sq_transportadora;
CREATE TABLE norax_ven.transportadora (
  sequencial_transportadora bigint       NOT NULL DEFAULT nextval('norax_ven.sq_transportadora'),
  id_entidade               bigint       NOT NULL,
  razao_social              varchar(100) NOT NULL,
  nome_fantasia             varchar(60),
  cgc                       varchar(18),
  ativo                     numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_transportadora PRIMARY KEY (sequencial_transportadora),
  CONSTRAINT fk_transportadora_entidade FOREIGN KEY (id_entidade) REFERENCES norax_ven.entidade
);
ALTER SEQUENCE norax_ven.sq_transportadora OWNED BY norax_ven.transportadora.sequencial_transportadora;
CREATE INDEX transportadora_entidade ON norax_ven.transportadora (id_entidade);

CREATE TABLE norax_ven.categoria_pedido (
  sequencial_categoria_pedido integer     NOT NULL,
  descricao                   varchar(60) NOT NULL,
  consulta_sit_cliente_sefaz  numeric(1)  DEFAULT 0,   -- 1: check the customer at SEFAZ before export
  CONSTRAINT pk_categoria_pedido PRIMARY KEY (sequencial_categoria_pedido)
);

CREATE SEQUENCE norax_ven.sq_produto;
CREATE TABLE norax_ven.produto (
  sequencial_produto    bigint        NOT NULL DEFAULT nextval('norax_ven.sq_produto'),
  codigo_produto        varchar(20)   NOT NULL,
  descricao             varchar(120)  NOT NULL,
  codigo_material       bigint        NOT NULL,
  situacao              numeric(1)    NOT NULL DEFAULT 0,   -- 0 ativo, 1 inativo
  codigo_unidade_medida varchar(6)    NOT NULL,
  codigo_unidade_peso   varchar(6),
  peso_liquido          numeric(15,4),
  peso_bruto            numeric(15,4),
  quantidade_caixa      numeric(10,2),
  sequencial_linha      integer,
  tipo_classificacao    varchar(3),
  unidade_medida_indea  varchar(6),
  preco_venda           numeric(15,4),
  id_integracao_ravex   varchar(40),
  CONSTRAINT pk_produto PRIMARY KEY (sequencial_produto),
  CONSTRAINT uk_produto_codigo UNIQUE (codigo_produto),
  CONSTRAINT fk_produto_material FOREIGN KEY (codigo_material) REFERENCES norax_mat.material,
  CONSTRAINT fk_produto_unidade_medida FOREIGN KEY (codigo_unidade_medida) REFERENCES norax_mat.unidade_medida,
  CONSTRAINT fk_produto_unidade_peso FOREIGN KEY (codigo_unidade_peso) REFERENCES norax_mat.unidade_medida
);
ALTER SEQUENCE norax_ven.sq_produto OWNED BY norax_ven.produto.sequencial_produto;
CREATE INDEX produto_material ON norax_ven.produto (codigo_material);

-- Sales parameters, one row per company.
CREATE TABLE norax_ven.parametros (
  codigo_empresa                 integer       NOT NULL,
  layout_exportacao_dados        numeric(2),         -- 1 generic, 2 Visilog, 3 PathFind, 4 Ravex 2.0, 5 Roadnet
  roteirizar_pedidos             varchar(1),         -- order SITUACAO eligible for routing
  roteirizar_pedidos_filtro      varchar(1),         -- F faturamento, E emissão, T entrega
  caminho_gravacao_arquivo_exp   varchar(255),
  id_tipo_despesa_pedagio        integer,
  utiliza_monitoramento_viagem   numeric(1)    NOT NULL DEFAULT 0,
  layout_integracao              varchar(1),         -- P PathFind, T Trafegus, X Ravex
  usuario_ws_visilog             varchar(60),
  senha_ws_visilog               varchar(60),
  frete_padrao                   varchar(1),         -- default freight modality of new manifests
  atualizar_coordenadas_cliente  numeric(1)    NOT NULL DEFAULT 0,
  id_categoria_viagem            integer,
  id_api_carga_pathfind          bigint,
  id_api_carga_trafegus          bigint,
  id_api_ravex                   bigint,
  id_empresa_ravex               varchar(40),
  id_embarcador_ravex            varchar(40),
  codigo_pgr_padrao              varchar(20),
  dias_validade_orcamento        integer       NOT NULL DEFAULT 10,
  permite_venda_sem_estoque      numeric(1)    NOT NULL DEFAULT 0,
  CONSTRAINT pk_parametros PRIMARY KEY (codigo_empresa),
  CONSTRAINT fk_parametros_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT fk_parametros_tipo_despesa FOREIGN KEY (id_tipo_despesa_pedagio) REFERENCES norax_fro.tipo_despesa,
  CONSTRAINT fk_parametros_categoria_viagem FOREIGN KEY (id_categoria_viagem) REFERENCES norax_fro.categoria_viagem,
  CONSTRAINT fk_parametros_api_pathfind FOREIGN KEY (id_api_carga_pathfind) REFERENCES norax_mat.integracao_api,
  CONSTRAINT fk_parametros_api_trafegus FOREIGN KEY (id_api_carga_trafegus) REFERENCES norax_mat.integracao_api,
  CONSTRAINT fk_parametros_api_ravex FOREIGN KEY (id_api_ravex) REFERENCES norax_mat.integracao_api
);

-- Import runs of route-planner answers.
CREATE SEQUENCE norax_ven.sq_retorno_roteirizador;
CREATE TABLE norax_ven.retorno_roteirizador (
  id_retorno_roteirizador bigint        NOT NULL,
  codigo_empresa          integer       NOT NULL,
  data_importacao         timestamp(0)  NOT NULL,
  nome_arquivo            varchar(500),
  arquivo                 bytea,
  situacao                varchar(1)    NOT NULL DEFAULT 'F',   -- F finalizado, P pendente
  inconsistencias         text,
  CONSTRAINT pk_retorno_roteirizador PRIMARY KEY (id_retorno_roteirizador),
  CONSTRAINT fk_retorno_roteirizador_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT ck_retorno_roteirizador_situacao CHECK (situacao IN ('F', 'P'))
);
ALTER SEQUENCE norax_ven.sq_retorno_roteirizador OWNED BY norax_ven.retorno_roteirizador.id_retorno_roteirizador;
CREATE INDEX retorno_roteirizador_empresa_data ON norax_ven.retorno_roteirizador (codigo_empresa, data_importacao);

-- Load manifests.
CREATE SEQUENCE norax_ven.sq_romaneio;
CREATE TABLE norax_ven.romaneio (
  sequencial_romaneio        bigint        NOT NULL,
  codigo_empresa             integer       NOT NULL,
  data                       timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  data_saida                 timestamp(0),
  hora_saida                 varchar(5),
  exportacao                 numeric(1)    NOT NULL DEFAULT 0,
  tipo_transporte            varchar(2),          -- PR próprio, TE terceiros
  expedido                   numeric(1)    NOT NULL DEFAULT 0,
  liberado                   numeric(1)    NOT NULL DEFAULT 0,
  cancelado                  numeric(1)    NOT NULL DEFAULT 0,
  valor_frete                numeric(15,2) NOT NULL DEFAULT 0,
  local_expedicao            varchar(1),
  possui_romaneio_transbordo numeric(1)    NOT NULL DEFAULT 0,
  codigo_modalidade_frete    varchar(1),
  frete                      varchar(1),          -- E emitente, D destinatário
  km_inicial                 numeric       NOT NULL DEFAULT 0,
  km_final                   numeric       NOT NULL DEFAULT 0,   -- as the planner sent it
  vale                       numeric(15,2) NOT NULL DEFAULT 0,
  sobra                      numeric(15,2) NOT NULL DEFAULT 0,
  em_expedicao               numeric(1)    NOT NULL DEFAULT 0,
  impresso_faturamento       numeric(1)    NOT NULL DEFAULT 0,
  impresso_estoque           numeric(1)    NOT NULL DEFAULT 0,
  nao_possui_bo              numeric(1)    NOT NULL DEFAULT 0,
  nao_possui_cheque          numeric(1)    NOT NULL DEFAULT 0,
  pagar_descarga             numeric(1)    NOT NULL DEFAULT 0,
  pagar_entrega              numeric(1)    NOT NULL DEFAULT 0,
  despesa_adicional_frete    numeric(15,2) NOT NULL DEFAULT 0,
  expedicao_palm             numeric(1)    NOT NULL DEFAULT 0,
  usuario_visto              varchar(63),
  codigo_veiculo             bigint,              -- vehicle (0 or null: none found)
  placa_veiculo              varchar(10),
  valor_pedagio              numeric(15,2) NOT NULL DEFAULT 0,
  sequencial_transportadora  bigint,
  codigo_motorista           bigint,
  codigo_entregador          bigint,
  codigo_entregador2         bigint,
  polyline_roteirizador      text,
  id_integracao_ravex        varchar(40),
  id_retorno_roteirizador    bigint,
  status_monitoramento       numeric(1),          -- trip status at the monitoring service
  id_viagem_trafegus         varchar(40),
  id_viagem_monitoramento    varchar(40),
  observacao                 varchar(500),
  CONSTRAINT pk_romaneio PRIMARY KEY (sequencial_romaneio),
  CONSTRAINT fk_romaneio_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT fk_romaneio_transportadora FOREIGN KEY (sequencial_transportadora) REFERENCES norax_ven.transportadora,
  CONSTRAINT fk_romaneio_motorista FOREIGN KEY (codigo_motorista) REFERENCES norax_rh.funcionario,
  CONSTRAINT fk_romaneio_entregador FOREIGN KEY (codigo_entregador) REFERENCES norax_rh.funcionario,
  CONSTRAINT fk_romaneio_entregador2 FOREIGN KEY (codigo_entregador2) REFERENCES norax_rh.funcionario,
  CONSTRAINT fk_romaneio_retorno FOREIGN KEY (id_retorno_roteirizador) REFERENCES norax_ven.retorno_roteirizador
);
ALTER SEQUENCE norax_ven.sq_romaneio OWNED BY norax_ven.romaneio.sequencial_romaneio;
CREATE INDEX romaneio_empresa_data ON norax_ven.romaneio (codigo_empresa, data);
CREATE INDEX romaneio_retorno ON norax_ven.romaneio (id_retorno_roteirizador);

-- Sales orders.
CREATE SEQUENCE norax_ven.sq_pedido;
CREATE TABLE norax_ven.pedido (
  sequencial_pedido           bigint        NOT NULL DEFAULT nextval('norax_ven.sq_pedido'),
  codigo_empresa              integer       NOT NULL,
  numero_pedido               bigint,
  data_emissao                date          NOT NULL,
  data_entrega                date,
  data_faturamento            date,
  situacao                    varchar(1)    NOT NULL,  -- A aberto, L liberado, F faturado, C cancelado, R reprovado
  fechado                     numeric(1)    NOT NULL DEFAULT 0,
  situacao_sintegra           varchar(1),              -- H habilitado, N não consultado, B bloqueado
  codigo_cliente              bigint        NOT NULL,
  codigo_cliente_remessa      bigint,
  sequencial_local_entrega    bigint,
  hora_inicial                numeric(5),              -- delivery window, minutes after midnight
  hora_final                  numeric(5),
  sequencial_categoria_pedido integer,
  codigo_representante        integer,
  observacao_pedido           varchar(2000),
  valor                       numeric(15,2),
  sequencial_romaneio         bigint,
  ordem_carregamento          numeric,        -- may carry decimals
  usuario_inclusao_romaneio   varchar(63),
  data_inclusao_romaneio      timestamp(0),
  rota_monitoramento_id       varchar(40),
  rota_monitoramento_codigo   varchar(20),
  rota_monitoramento_poi      varchar(40),
  id_integracao_ravex         varchar(40),
  id_entrega_monitoramento    varchar(40),
  usuario_criacao             varchar(63)   NOT NULL DEFAULT norax.usuario_erp(),
  data_criacao                timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_pedido PRIMARY KEY (sequencial_pedido),
  CONSTRAINT fk_pedido_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT fk_pedido_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente,
  CONSTRAINT fk_pedido_cliente_remessa FOREIGN KEY (codigo_cliente_remessa) REFERENCES norax_fin.cliente,
  CONSTRAINT fk_pedido_local_entrega FOREIGN KEY (sequencial_local_entrega) REFERENCES norax_fin.local_entrega,
  CONSTRAINT fk_pedido_categoria FOREIGN KEY (sequencial_categoria_pedido) REFERENCES norax_ven.categoria_pedido,
  CONSTRAINT fk_pedido_representante FOREIGN KEY (codigo_representante) REFERENCES norax_fin.representante,
  CONSTRAINT fk_pedido_romaneio FOREIGN KEY (sequencial_romaneio) REFERENCES norax_ven.romaneio,
  CONSTRAINT ck_pedido_situacao_sintegra CHECK (situacao_sintegra IN ('H', 'N', 'B')),
  CONSTRAINT ck_pedido_fechado CHECK (fechado IN (0, 1))
);
ALTER SEQUENCE norax_ven.sq_pedido OWNED BY norax_ven.pedido.sequencial_pedido;
CREATE INDEX pedido_empresa_emissao ON norax_ven.pedido (codigo_empresa, data_emissao);
CREATE INDEX pedido_empresa_faturamento ON norax_ven.pedido (codigo_empresa, data_faturamento);
CREATE INDEX pedido_empresa_entrega ON norax_ven.pedido (codigo_empresa, data_entrega);
CREATE INDEX pedido_cliente ON norax_ven.pedido (codigo_cliente);
CREATE INDEX pedido_romaneio ON norax_ven.pedido (sequencial_romaneio);

CREATE SEQUENCE norax_ven.sq_item_pedido;
CREATE TABLE norax_ven.item_pedido (
  sequencial_item_pedido bigint        NOT NULL DEFAULT nextval('norax_ven.sq_item_pedido'),
  sequencial_pedido      bigint        NOT NULL,
  sequencial_produto     bigint        NOT NULL,
  sequencia              integer       NOT NULL DEFAULT 1,
  quantidade             numeric(15,4),
  quantidade_expedido    numeric(15,4),
  quantidade_peso        numeric(15,4),
  tipo_unidade_medida    varchar(1)    NOT NULL DEFAULT 'U',   -- U unidades, P peso
  peso_medio_estoque     numeric(15,4),
  modo_embarque          varchar(1),                         -- B balança, N normal
  valor_unitario         numeric(15,4),
  rotulo                 varchar(30),
  expedido               numeric(1)    NOT NULL DEFAULT 0,
  id_integracao_ravex    varchar(40),
  CONSTRAINT pk_item_pedido PRIMARY KEY (sequencial_item_pedido),
  CONSTRAINT fk_item_pedido_pedido FOREIGN KEY (sequencial_pedido) REFERENCES norax_ven.pedido ON DELETE CASCADE,
  CONSTRAINT fk_item_pedido_produto FOREIGN KEY (sequencial_produto) REFERENCES norax_ven.produto
);
ALTER SEQUENCE norax_ven.sq_item_pedido OWNED BY norax_ven.item_pedido.sequencial_item_pedido;
CREATE INDEX item_pedido_pedido ON norax_ven.item_pedido (sequencial_pedido);
CREATE INDEX item_pedido_produto ON norax_ven.item_pedido (sequencial_produto);

-- Orders handed to a route planner (written by the integration).
CREATE SEQUENCE norax_ven.sq_pedido_integracao;
CREATE TABLE norax_ven.pedido_integracao (
  id_pedido_integracao bigint        NOT NULL,
  sequencial_pedido    bigint        NOT NULL,
  situacao_pedido      varchar(1),
  situacao_integracao  varchar(1)    NOT NULL,   -- E enviado
  nome_arquivo         varchar(500),
  data_criacao         timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_pedido_integracao PRIMARY KEY (id_pedido_integracao),
  CONSTRAINT uk_pedido_integracao_pedido UNIQUE (sequencial_pedido),
  CONSTRAINT fk_pedido_integracao_pedido FOREIGN KEY (sequencial_pedido) REFERENCES norax_ven.pedido
);
ALTER SEQUENCE norax_ven.sq_pedido_integracao OWNED BY norax_ven.pedido_integracao.id_pedido_integracao;

-- Customers handed to a planner that keeps a customer register.
CREATE SEQUENCE norax_ven.sq_cliente_integracao;
CREATE TABLE norax_ven.cliente_integracao (
  id_cliente_integracao bigint        NOT NULL,
  codigo_cliente        bigint        NOT NULL,
  situacao_integracao   varchar(1)    NOT NULL,   -- E enviado, P enviar novamente
  nome_arquivo          varchar(500),
  data_criacao          timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_cliente_integracao PRIMARY KEY (id_cliente_integracao),
  CONSTRAINT uk_cliente_integracao_cliente UNIQUE (codigo_cliente),
  CONSTRAINT fk_cliente_integracao_cliente FOREIGN KEY (codigo_cliente) REFERENCES norax_fin.cliente
);
ALTER SEQUENCE norax_ven.sq_cliente_integracao OWNED BY norax_ven.cliente_integracao.id_cliente_integracao;

-- Orders accepted into a manifest by an import run.
CREATE SEQUENCE norax_ven.sq_retorno_roteirizador_pedido;
CREATE TABLE norax_ven.retorno_roteirizador_pedido (
  id_retorno_roteirizador_pedido bigint        NOT NULL,
  id_retorno_roteirizador        bigint        NOT NULL,
  codigo_empresa                 integer       NOT NULL,
  placa                          varchar(20),
  ordem_carregamento             numeric,       -- as the planner sent it
  sequencial_pedido              bigint        NOT NULL,
  codigo_rota_visilog            numeric(15),
  CONSTRAINT pk_retorno_roteirizador_pedido PRIMARY KEY (id_retorno_roteirizador_pedido),
  CONSTRAINT fk_retorno_roteirizador_pedido_retorno FOREIGN KEY (id_retorno_roteirizador)
    REFERENCES norax_ven.retorno_roteirizador,
  CONSTRAINT fk_retorno_roteirizador_pedido_pedido FOREIGN KEY (sequencial_pedido) REFERENCES norax_ven.pedido
);
ALTER SEQUENCE norax_ven.sq_retorno_roteirizador_pedido
  OWNED BY norax_ven.retorno_roteirizador_pedido.id_retorno_roteirizador_pedido;
CREATE INDEX retorno_roteirizador_pedido_retorno ON norax_ven.retorno_roteirizador_pedido (id_retorno_roteirizador);
CREATE INDEX retorno_roteirizador_pedido_pedido ON norax_ven.retorno_roteirizador_pedido (sequencial_pedido);

-- Problems found by import runs. Romaneio and order numbers may name rows that do not
-- exist (rolled-back manifests, unknown order numbers), so there are no foreign keys.
CREATE SEQUENCE norax_ven.sq_retorno_roteirizador_incon;
CREATE TABLE norax_ven.retorno_roteirizador_inconsis (
  id_inconsistencia        bigint         NOT NULL,
  sequencial_romaneio      bigint,
  sequencial_pedido        bigint         NOT NULL DEFAULT 0,
  descricao_inconsistencia varchar(4000)  NOT NULL,
  codigo_empresa           integer,
  data_importacao          timestamp(0),
  placa                    varchar(20),
  CONSTRAINT pk_retorno_roteirizador_inconsis PRIMARY KEY (id_inconsistencia)
);
ALTER SEQUENCE norax_ven.sq_retorno_roteirizador_incon
  OWNED BY norax_ven.retorno_roteirizador_inconsis.id_inconsistencia;
CREATE INDEX retorno_roteirizador_inconsis_pedido ON norax_ven.retorno_roteirizador_inconsis (sequencial_pedido);
