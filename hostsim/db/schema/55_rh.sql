-- Human resources: employees, among them the drivers and their assistants.

CREATE SEQUENCE norax_rh.sq_funcionario;
CREATE TABLE norax_rh.funcionario (
  codigo_funcionario    bigint       NOT NULL DEFAULT nextval('norax_rh.sq_funcionario'),
  codigo_empresa        integer      NOT NULL,
  id_entidade           bigint       NOT NULL,
  nome                  varchar(100) NOT NULL,
  cpf                   varchar(14),                -- as stored, with punctuation
  funcao                varchar(1)   NOT NULL DEFAULT 'O',  -- M motorista, A ajudante, O outros
  numero_cnh            varchar(20),
  categoria_cnh         varchar(2),
  id_motorista_trafegus varchar(40),
  ativo                 numeric(1)   NOT NULL DEFAULT 1,
  CONSTRAINT pk_funcionario PRIMARY KEY (codigo_funcionario),
  CONSTRAINT uk_funcionario_entidade UNIQUE (id_entidade),
  CONSTRAINT fk_funcionario_entidade FOREIGN KEY (id_entidade) REFERENCES norax_ven.entidade,
  CONSTRAINT fk_funcionario_empresa FOREIGN KEY (codigo_empresa) REFERENCES norax_fis.empresa,
  CONSTRAINT ck_funcionario_funcao CHECK (funcao IN ('M', 'A', 'O'))
);
ALTER SEQUENCE norax_rh.sq_funcionario OWNED BY norax_rh.funcionario.codigo_funcionario;
