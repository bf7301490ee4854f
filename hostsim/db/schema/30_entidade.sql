-- Entities: every person or firm the ERP deals with (customer, supplier, carrier,
-- employee) has one row here, with its document and telephones.

CREATE SEQUENCE norax_ven.sq_entidade;
CREATE TABLE norax_ven.entidade (
  id_entidade    bigint        NOT NULL DEFAULT nextval('norax_ven.sq_entidade'),
  nome           varchar(100)  NOT NULL,
  cpf_cnpj       varchar(18),                 -- as stored, with punctuation
  tipo_pessoa    varchar(1)    NOT NULL DEFAULT 'J',
  data_cadastro  timestamp(0)  NOT NULL DEFAULT LOCALTIMESTAMP(0),
  CONSTRAINT pk_entidade PRIMARY KEY (id_entidade),
  CONSTRAINT ck_entidade_tipo_pessoa CHECK (tipo_pessoa IN ('F', 'J'))
);
ALTER SEQUENCE norax_ven.sq_entidade OWNED BY norax_ven.entidade.id_entidade;
CREATE INDEX entidade_cpf_cnpj ON norax_ven.entidade (cpf_cnpj);

CREATE SEQUENCE norax_ven.sq_entidade_telefone;
CREATE TABLE norax_ven.entidade_telefone (
  id_entidade_telefone bigint      NOT NULL DEFAULT nextval('norax_ven.sq_entidade_telefone'),
  id_entidade          bigint      NOT NULL,
  tipo_telefone        varchar(1)  NOT NULL DEFAULT 'C',  -- C comercial, R residencial, M celular, F fax
  ddd                  varchar(3),
  numero               varchar(15) NOT NULL,
  principal            numeric(1)  NOT NULL DEFAULT 0,
  CONSTRAINT pk_entidade_telefone PRIMARY KEY (id_entidade_telefone),
  CONSTRAINT fk_entidade_telefone_entidade FOREIGN KEY (id_entidade)
    REFERENCES norax_ven.entidade ON DELETE CASCADE,
  CONSTRAINT ck_entidade_telefone_tipo CHECK (tipo_telefone IN ('C', 'R', 'M', 'F'))
);
ALTER SEQUENCE norax_ven.sq_entidade_telefone OWNED BY norax_ven.entidade_telefone.id_entidade_telefone;
CREATE INDEX entidade_telefone_entidade ON norax_ven.entidade_telefone (id_entidade);
