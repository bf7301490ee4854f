-- Demo fleet: vehicles of each company and of two third-party carriers, drivers and
-- their assistants, carriers, suppliers and the trip-expense catalogues.

INSERT INTO norax_fro.modelo (codigo_modelo, descricao, marca) VALUES
  (1,'Delivery 11.180','Volkswagen'), (2,'Accelo 1016','Mercedes-Benz'), (3,'VM 270','Volvo'),
  (4,'Cargo 1119','Ford'), (5,'Daily 70C17','Iveco'), (6,'Atego 2426','Mercedes-Benz');

INSERT INTO norax_fro.denominacao (codigo_denominacao, descricao) VALUES
  (1,'Caminhão Baú Seco'), (2,'Caminhão Baú Refrigerado'), (3,'Utilitário de Entrega'),
  (4,'Carreta Sider');

INSERT INTO norax_fro.tipo_frota (codigo_tipo, descricao, capacidade_kg, capacidade_m3, id_integracao_ravex) VALUES
  (1,'VUC',3000,16,'3301'), (2,'Toco',6000,30,'3302'), (3,'Truck',12000,45,NULL), (4,'Carreta',27000,90,NULL);

-- Owners: each company owns its fleet; two outside carriers own one vehicle each.
INSERT INTO norax_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf, tipo_pessoa, id_integracao_ravex)
SELECT codigo_empresa, razao_social, cgc, 'J', CASE WHEN codigo_empresa = 4 THEN '5504' END
  FROM norax_fis.empresa;
INSERT INTO norax_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf, tipo_pessoa) VALUES
  (10,'Transportes Rápido Sul Ltda', pg_temp.cnpj(87345120), 'J'),
  (11,'José Carlos Pereira Transportes', pg_temp.cpf(473829104), 'F'),
  (12,'Locadora Cerrado Veículos (cadastro incompleto)', NULL, 'J');

INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa) VALUES
  (950,'Transportes Rápido Sul Ltda', pg_temp.cnpj(87345120), 'J'),
  (951,'José Carlos Pereira Transportes', pg_temp.cpf(473829104), 'F');

INSERT INTO norax_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, nome_fantasia, cgc)
VALUES (1, 950, 'Transportes Rápido Sul Ltda', 'Rápido Sul', pg_temp.cnpj(87345120)),
       (2, 951, 'José Carlos Pereira Transportes', 'JC Transportes', pg_temp.cpf(473829104)),
       (3, 902, 'Comercial Mineira de Bebidas Ltda', 'Mineira Bebidas',
        (SELECT cgc FROM norax_fis.empresa WHERE codigo_empresa = 2)),
       (4, 905, 'Laticínios e Distribuidora Nordeste Ltda', 'Nordeste Laticínios',
        (SELECT cgc FROM norax_fis.empresa WHERE codigo_empresa = 5));

-- Each company buys its own trip expenses from itself, except company 4.
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, id_entidade)
SELECT 900 + codigo_empresa, 900 + codigo_empresa FROM norax_fis.empresa WHERE codigo_empresa <> 4;
INSERT INTO norax_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (950, 950);

-- Vehicles: plate, UF, company, model, owner, denomination, fleet type, load capacity,
-- volume, tare, axle code, Ravex and Trafegus ids, active flag.
CREATE TEMP TABLE demo_veiculo (
  codigo integer, placa varchar, uf varchar, empresa integer, modelo integer, proprietario integer,
  denominacao integer, tipo integer, carga numeric, m3 numeric, tara numeric, rodado varchar,
  ravex varchar, trafegus varchar, ativo varchar
);
INSERT INTO demo_veiculo VALUES
  (101,'FQA-2831','SP',1,1,1,1,2,6000,30,4300,'01',NULL,NULL,'A'),
  (102,'GHK4E17','SP',1,5,1,3,1,3000,16,2900,'04',NULL,NULL,'A'),
  (103,'EZT-9012','SP',1,4,1,1,3,12000,45,6100,'00',NULL,NULL,'A'),
  (104,'FPL3C55','SP',1,2,1,2,2,5500,28,4100,'01',NULL,NULL,'A'),
  (105,'CBA-0001','SP',1,4,1,1,2,6000,30,4300,'01',NULL,NULL,'I'),
  (201,'HMG-4410','MG',2,3,2,1,3,12000,45,6300,'00',NULL,NULL,'A'),
  (202,'PXK2A19','MG',2,1,2,1,2,6000,30,4300,'01',NULL,NULL,'A'),
  (203,'GVB-7734','MG',2,6,2,4,4,27000,90,14200,'02',NULL,NULL,'A'),
  (204,'QOL5D82','MG',2,5,2,3,1,3000,16,2900,'03',NULL,NULL,'A'),
  (301,'IVR-3357','RS',3,2,3,2,2,5500,28,4200,'01',NULL,NULL,'A'),
  (302,'IZK6F04','RS',3,6,3,2,3,11000,42,6800,'00',NULL,NULL,'A'),
  (303,'JAP-1198','RS',3,1,3,2,2,5800,29,4400,'01',NULL,NULL,'A'),
  (304,'IUT8B61','RS',3,5,3,3,1,2800,15,2950,'04',NULL,NULL,'A'),
  (305,'TRS-4521','RS',NULL,3,10,4,4,26000,88,14500,'02',NULL,NULL,'A'),
  (401,'NWE-2206','GO',4,6,4,1,3,12000,45,6500,'00','60411',NULL,'A'),
  (402,'PQA4H37','GO',4,1,4,1,2,6000,30,4300,'01','60412',NULL,'A'),
  (403,'OGM-5590','GO',4,2,4,2,2,5500,28,4100,'01',NULL,NULL,'A'),
  (404,'PRB7C12','DF',4,5,12,3,1,3000,16,2900,'04',NULL,NULL,'A'),
  (501,'PEJ-8823','PE',5,2,5,2,2,5500,28,4150,'01',NULL,'T-7781','A'),
  (502,'QYU1G45','PE',5,6,5,2,3,11500,44,6700,'00',NULL,NULL,'A'),
  (503,'KKL-3361','PE',5,1,5,1,2,6000,30,4300,'01',NULL,NULL,'A'),
  (504,'PGA9D70','PB',5,5,5,3,1,3000,16,2900,'03',NULL,NULL,'A'),
  (505,'MNS5J88','PE',NULL,4,11,1,2,6000,30,4350,'01',NULL,NULL,'A');

INSERT INTO norax_fis.bem (id_bem, codigo_empresa, descricao, numero_patrimonio, data_aquisicao, valor_aquisicao)
SELECT v.codigo, v.empresa, 'Veículo ' || m.marca || ' ' || m.descricao || ' placa ' || v.placa,
       'PAT-' || lpad(v.codigo::text, 5, '0'),
       CURRENT_DATE - (400 + v.codigo * 3), 180000 + v.codigo * 850
  FROM demo_veiculo v JOIN norax_fro.modelo m ON m.codigo_modelo = v.modelo
 WHERE v.empresa IS NOT NULL;

INSERT INTO norax_fro.equipamento (codigo_equipamento, codigo_empresa, id_bem, codigo_modelo, codigo_proprietario,
                                   codigo_denominacao, codigo_tipo, numero_placa, uf_placa, numero_patrimonio,
                                   renavam, ano_fabricacao, ativo_inativo, capacidade_carga, capacidade_m3,
                                   tara_kg, tipo_rodado, id_integracao_ravex, id_integracao_trafegus)
SELECT v.codigo, v.empresa, CASE WHEN v.empresa IS NOT NULL THEN v.codigo END, v.modelo, v.proprietario,
       v.denominacao, v.tipo, v.placa, v.uf,
       CASE WHEN v.empresa IS NOT NULL THEN 'PAT-' || lpad(v.codigo::text, 5, '0') ELSE 'TERC-' || v.codigo END,
       lpad((v.codigo * 98765431::bigint % 100000000000)::text, 11, '0'),
       2016 + v.codigo % 8, v.ativo, v.carga, v.m3, v.tara, v.rodado, v.ravex, v.trafegus
  FROM demo_veiculo v ORDER BY v.codigo;

-- Drivers (M) and assistants (A), two of each per company.
INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
SELECT 700 + f.n, f.nome, pg_temp.cpf(512340000 + f.n * 104729), 'F'
  FROM (VALUES (1,'Valdir Aparecido Moraes'), (2,'Edson Luiz Camargo'), (3,'Cícero Nunes Batista'),
               (4,'Wagner Rodrigues Paiva'), (5,'Geraldo Magela Souza'), (6,'Rômulo Assis Ferraz'),
               (7,'Wanderley Fonseca Lima'), (8,'Juscelino Pereira Dias'), (9,'Ivo Schneider'),
               (10,'Leandro Bortolotto'), (11,'Alceu Pacheco Rosa'), (12,'Darci Zanella'),
               (13,'Divino Alves Teixeira'), (14,'Waldemar Borges Cunha'), (15,'Jânio Queiroz Barbosa'),
               (16,'Eurípedes Caldas'), (17,'Severino Ramos da Silva'), (18,'Josivaldo Cavalcanti'),
               (19,'Genival Bezerra Lins'), (20,'Edvaldo Araújo Nóbrega')) f(n, nome);

INSERT INTO norax_rh.funcionario (codigo_funcionario, codigo_empresa, id_entidade, nome, cpf, funcao,
                                  numero_cnh, categoria_cnh, id_motorista_trafegus)
SELECT e.id_entidade - 700, 1 + (e.id_entidade - 701) / 4, e.id_entidade, e.nome, e.cpf_cnpj,
       CASE WHEN (e.id_entidade - 701) % 4 < 2 THEN 'M' ELSE 'A' END,
       CASE WHEN (e.id_entidade - 701) % 4 < 2 THEN lpad((e.id_entidade * 7654321::bigint % 100000000000)::text, 11, '0') END,
       CASE WHEN (e.id_entidade - 701) % 4 < 2 THEN 'D' END,
       CASE WHEN e.id_entidade = 717 THEN 'TM-4410' END
  FROM norax_ven.entidade e
 WHERE e.id_entidade BETWEEN 701 AND 720;

INSERT INTO norax_fro.grupo_despesa (id_grupo_despesa, descricao) VALUES
  (1,'Despesas de Viagem'), (2,'Manutenção de Frota');
INSERT INTO norax_fro.tipo_despesa (sequencial_tipo_despesa, descricao, id_grupo_despesa, necessita_aprovacao) VALUES
  (1,'Pedágio',1,0), (2,'Combustível',1,1), (3,'Alimentação e Diárias',1,0), (4,'Descarga (Chapa)',1,1),
  (5,'Pneus',2,1);
INSERT INTO norax_fro.categoria_viagem (id_categoria_viagem, descricao) VALUES
  (1,'Entrega Urbana'), (2,'Entrega Regional'), (3,'Transferência entre Filiais');
