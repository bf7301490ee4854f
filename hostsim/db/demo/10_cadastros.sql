-- Demo data: a Brazilian food-distribution group with five companies, one per route
-- planner. Everything is generated deterministically; dates are relative to the day the
-- data is loaded, so the demo always looks fresh.

-- Check digits of CNPJ and CPF, so the demo documents are well-formed.
CREATE FUNCTION pg_temp.dv_modulo11(p_digitos text, p_pesos integer[]) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END
    FROM (SELECT sum(substr(p_digitos, i, 1)::integer * p_pesos[i]) AS s
            FROM generate_series(1, length(p_digitos)) i) x
$$;

CREATE FUNCTION pg_temp.cnpj(p_raiz bigint, p_filial integer DEFAULT 1) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := lpad((p_raiz % 100000000)::text, 8, '0') || lpad(p_filial::text, 4, '0');
BEGIN
  d := d || pg_temp.dv_modulo11(d, ARRAY[5,4,3,2,9,8,7,6,5,4,3,2]);
  d := d || pg_temp.dv_modulo11(d, ARRAY[6,5,4,3,2,9,8,7,6,5,4,3,2]);
  RETURN substr(d,1,2) || '.' || substr(d,3,3) || '.' || substr(d,6,3) || '/' ||
         substr(d,9,4) || '-' || substr(d,13,2);
END;
$$;

CREATE FUNCTION pg_temp.cpf(p_base bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := lpad((p_base % 1000000000)::text, 9, '0');
BEGIN
  d := d || pg_temp.dv_modulo11(d, ARRAY[10,9,8,7,6,5,4,3,2]);
  d := d || pg_temp.dv_modulo11(d, ARRAY[11,10,9,8,7,6,5,4,3,2]);
  RETURN substr(d,1,3) || '.' || substr(d,4,3) || '.' || substr(d,7,3) || '-' || substr(d,10,2);
END;
$$;

INSERT INTO norax_mat.estado (uf, nome, codigo_uf_ibge, codigo_pais) VALUES
  ('AC','Acre',12,1058), ('AL','Alagoas',27,1058), ('AP','Amapá',16,1058),
  ('AM','Amazonas',13,1058), ('BA','Bahia',29,1058), ('CE','Ceará',23,1058),
  ('DF','Distrito Federal',53,1058), ('ES','Espírito Santo',32,1058), ('GO','Goiás',52,1058),
  ('MA','Maranhão',21,1058), ('MT','Mato Grosso',51,1058), ('MS','Mato Grosso do Sul',50,1058),
  ('MG','Minas Gerais',31,1058), ('PA','Pará',15,1058), ('PB','Paraíba',25,1058),
  ('PR','Paraná',41,1058), ('PE','Pernambuco',26,1058), ('PI','Piauí',22,1058),
  ('RJ','Rio de Janeiro',33,1058), ('RN','Rio Grande do Norte',24,1058),
  ('RS','Rio Grande do Sul',43,1058), ('RO','Rondônia',11,1058), ('RR','Roraima',14,1058),
  ('SC','Santa Catarina',42,1058), ('SP','São Paulo',35,1058), ('SE','Sergipe',28,1058),
  ('TO','Tocantins',17,1058), ('EX','Exterior',NULL,0);

-- Cities served by each company, with what the generators need to place customers.
CREATE TEMP TABLE demo_cidade (
  empresa integer, ordem integer, descricao varchar, uf varchar, ibge integer, ddd varchar,
  latitude numeric, longitude numeric, cep_base integer, regiao integer
);
INSERT INTO demo_cidade VALUES
  (1,1,'São Paulo','SP',3550308,'11',-23.5505,-46.6333,1000,1),
  (1,2,'Guarulhos','SP',3518800,'11',-23.4538,-46.5333,7000,1),
  (1,3,'Campinas','SP',3509502,'19',-22.9056,-47.0608,13000,2),
  (1,4,'Ribeirão Preto','SP',3543402,'16',-21.1775,-47.8103,14000,2),
  (1,5,'Santos','SP',3548500,'13',-23.9608,-46.3336,11000,3),
  (2,1,'Belo Horizonte','MG',3106200,'31',-19.9167,-43.9345,30000,4),
  (2,2,'Contagem','MG',3118601,'31',-19.9321,-44.0539,32000,4),
  (2,3,'Uberlândia','MG',3170206,'34',-18.9186,-48.2772,38400,5),
  (2,4,'Juiz de Fora','MG',3136702,'32',-21.7642,-43.3503,36000,6),
  (3,1,'Porto Alegre','RS',4314902,'51',-30.0346,-51.2177,90000,7),
  (3,2,'Canoas','RS',4304606,'51',-29.9177,-51.1839,92000,7),
  (3,3,'Caxias do Sul','RS',4305108,'54',-29.1678,-51.1794,95000,8),
  (3,4,'Pelotas','RS',4314407,'53',-31.7654,-52.3376,96000,9),
  (4,1,'Goiânia','GO',5208707,'62',-16.6869,-49.2648,74000,10),
  (4,2,'Aparecida de Goiânia','GO',5201405,'62',-16.8198,-49.2469,74900,10),
  (4,3,'Anápolis','GO',5201108,'62',-16.3281,-48.9530,75000,10),
  (4,4,'Brasília','DF',5300108,'61',-15.7939,-47.8828,70000,11),
  (5,1,'Recife','PE',2611606,'81',-8.0476,-34.8770,50000,12),
  (5,2,'Olinda','PE',2609600,'81',-8.0089,-34.8553,53000,12),
  (5,3,'Jaboatão dos Guararapes','PE',2607901,'81',-8.1130,-35.0150,54000,12),
  (5,4,'Caruaru','PE',2604106,'81',-8.2760,-35.9819,55000,13),
  (5,5,'João Pessoa','PB',2507507,'83',-7.1195,-34.8450,58000,14);

INSERT INTO norax_fin.cidade (descricao, uf, codigo_municipio_ibge)
SELECT descricao, uf, ibge FROM demo_cidade ORDER BY empresa, ordem;
INSERT INTO norax_fin.cidade (descricao, uf, codigo_municipio_ibge) VALUES
  ('Curitiba','PR',4106902), ('Florianópolis','SC',4205407), ('Rio de Janeiro','RJ',3304557),
  ('Salvador','BA',2927408), ('Fortaleza','CE',2304400), ('Niterói','RJ',3303302);

INSERT INTO norax_mat.unidade_medida (codigo_unidade, descricao) VALUES
  ('UN','Unidade'), ('CX','Caixa'), ('FD','Fardo'), ('PCT','Pacote'), ('KG','Quilograma'),
  ('BD','Bandeja');

INSERT INTO norax_mat.familia (codigo_familia, descricao) VALUES
  (1,'Bebidas'), (2,'Laticínios'), (3,'Frios e Embutidos'), (4,'Mercearia'), (5,'Carnes');

INSERT INTO norax_mat.grupo (codigo_grupo, codigo_familia, descricao, ativo) VALUES
  (10,1,'Refrigerantes',1), (11,1,'Cervejas',1), (12,1,'Águas e Sucos',1),
  (20,2,'Leites',1), (21,2,'Queijos e Requeijões',1), (22,2,'Iogurtes e Bebidas Lácteas',1),
  (23,2,'Manteigas',1),
  (30,3,'Presuntos e Apresuntados',1), (31,3,'Salames e Linguiças',1), (32,3,'Mortadelas',1),
  (40,4,'Grãos, Cereais e Café',1), (41,4,'Massas',1), (42,4,'Óleos e Azeites',1),
  (43,4,'Itens Descontinuados',0),
  (50,5,'Bovinos',1), (51,5,'Suínos',1), (52,5,'Aves',1);

-- Products: code, description, group, sale unit, weight unit, net and gross weight, units
-- per box, classification, price, how items are sold (U units, P by weight) and the
-- average stock weight of a piece for weight items.
CREATE TEMP TABLE demo_produto (
  ordem serial, codigo varchar, descricao varchar, grupo integer, unidade varchar,
  unidade_peso varchar, peso_liquido numeric, peso_bruto numeric, caixa numeric,
  classificacao varchar, preco numeric, tipo_item varchar, peso_medio numeric, situacao integer
);
INSERT INTO demo_produto (codigo, descricao, grupo, unidade, unidade_peso, peso_liquido, peso_bruto,
                          caixa, classificacao, preco, tipo_item, peso_medio, situacao) VALUES
  ('BEB010','Refrigerante Guaraná 2 L - Fardo com 6',10,'FD',NULL,12.0,12.6,6,NULL,41.90,'U',NULL,0),
  ('BEB011','Refrigerante de Cola 2 L - Fardo com 6',10,'FD',NULL,12.0,12.6,6,NULL,47.50,'U',NULL,0),
  ('BEB012','Refrigerante de Laranja Lata 350 ml - Fardo com 12',10,'FD',NULL,4.2,4.5,12,NULL,29.90,'U',NULL,0),
  ('BEB020','Cerveja Pilsen Lata 350 ml - Caixa com 12',11,'CX',NULL,4.2,4.8,12,NULL,38.40,'U',NULL,0),
  ('BEB021','Cerveja Puro Malte Long Neck 355 ml - Caixa com 24',11,'CX',NULL,8.5,9.8,24,NULL,119.00,'U',NULL,0),
  ('BEB030','Água Mineral sem Gás 500 ml - Fardo com 12',12,'FD',NULL,6.0,6.3,12,NULL,14.40,'U',NULL,0),
  ('BEB031','Água Mineral com Gás 1,5 L - Fardo com 6',12,'FD',NULL,9.0,9.4,6,NULL,17.90,'U',NULL,0),
  ('BEB032','Suco de Uva Integral 1 L - Caixa com 6',12,'CX',NULL,6.0,6.9,6,NULL,71.40,'U',NULL,0),
  ('BEB033','Néctar de Pêssego 1 L - Caixa com 12',12,'CX',NULL,12.0,12.8,12,NULL,62.00,'U',NULL,0),
  ('LAT001','Leite UHT Integral 1 L - Caixa com 12',20,'CX',NULL,12.36,12.9,12,NULL,59.90,'U',NULL,0),
  ('LAT002','Leite UHT Desnatado 1 L - Caixa com 12',20,'CX',NULL,12.36,12.9,12,NULL,62.90,'U',NULL,0),
  ('LAT003','Leite em Pó Integral 400 g - Caixa com 24',20,'CX',NULL,9.6,10.2,24,NULL,358.00,'U',NULL,0),
  ('LAT010','Queijo Muçarela Peça (kg)',21,'KG','KG',4.0,4.1,1,NULL,38.90,'P',3.85,0),
  ('LAT011','Queijo Prato Peça (kg)',21,'KG','KG',3.5,3.6,1,NULL,42.50,'P',3.40,0),
  ('LAT012','Queijo Parmesão Curado Peça (kg)',21,'KG','KG',6.0,6.2,1,NULL,79.90,'P',5.80,0),
  ('LAT013','Requeijão Cremoso 200 g - Caixa com 24',21,'CX',NULL,4.8,5.3,24,NULL,163.20,'U',NULL,0),
  ('LAT020','Iogurte Natural Integral 170 g - Bandeja com 6',22,'BD',NULL,1.02,1.1,6,NULL,11.90,'U',NULL,0),
  ('LAT021','Bebida Láctea sabor Morango 1 L - Caixa com 12',22,'CX',NULL,12.4,13.0,12,NULL,65.40,'U',NULL,0),
  ('LAT030','Manteiga com Sal 200 g - Caixa com 20',23,'CX',NULL,4.0,4.4,20,NULL,189.00,'U',NULL,0),
  ('FRI001','Presunto Cozido sem Capa de Gordura Peça (kg)',30,'KG','KG',3.5,3.6,1,NULL,29.90,'P',3.45,0),
  ('FRI002','Apresuntado Fatiado 200 g - Caixa com 20',30,'CX',NULL,4.0,4.3,20,NULL,139.00,'U',NULL,0),
  ('FRI010','Salame Italiano Peça (kg)',31,'KG','KG',0.8,0.85,1,NULL,69.90,'P',0.78,0),
  ('FRI011','Linguiça Toscana Resfriada - Pacote 5 kg',31,'PCT','KG',5.0,5.1,1,NULL,17.90,'U',NULL,0),
  ('FRI012','Linguiça Calabresa Defumada - Pacote 2,5 kg',31,'PCT','KG',2.5,2.55,1,NULL,24.50,'U',NULL,0),
  ('FRI020','Mortadela Tradicional Peça (kg)',32,'KG','KG',5.0,5.1,1,NULL,14.90,'P',4.90,0),
  ('FRI021','Mortadela Defumada Fatiada 200 g - Caixa com 30',32,'CX',NULL,6.0,6.5,30,NULL,149.00,'U',NULL,0),
  ('MER001','Arroz Branco Tipo 1 5 kg - Fardo com 6',40,'FD',NULL,30.0,30.4,6,NULL,149.90,'U',NULL,0),
  ('MER002','Feijão Carioca Tipo 1 1 kg - Fardo com 10',40,'FD',NULL,10.0,10.2,10,NULL,79.90,'U',NULL,0),
  ('MER003','Açúcar Cristal 1 kg - Fardo com 10',40,'FD',NULL,10.0,10.2,10,NULL,46.90,'U',NULL,0),
  ('MER004','Café Torrado e Moído 500 g - Caixa com 20',40,'CX',NULL,10.0,10.6,20,NULL,329.00,'U',NULL,0),
  ('MER010','Macarrão Espaguete de Sêmola 500 g - Fardo com 20',41,'FD',NULL,10.0,10.3,20,NULL,69.80,'U',NULL,0),
  ('MER011','Macarrão Parafuso com Ovos 500 g - Fardo com 20',41,'FD',NULL,10.0,10.3,20,NULL,74.00,'U',NULL,0),
  ('MER020','Óleo de Soja 900 ml - Caixa com 20',42,'CX',NULL,16.56,17.5,20,NULL,139.80,'U',NULL,0),
  ('MER021','Azeite de Oliva Extravirgem 500 ml - Caixa com 12',42,'CX',NULL,5.5,8.2,12,NULL,359.00,'U',NULL,0),
  ('MER030','Biscoito Maisena 400 g - Caixa com 20',43,'CX',NULL,8.0,8.6,20,NULL,84.00,'U',NULL,1),
  ('CAR001','Picanha Bovina Resfriada (kg)',50,'KG','KG',1.3,1.35,1,NULL,69.90,'P',1.25,0),
  ('CAR002','Costela Bovina com Osso Resfriada (kg)',50,'KG','KG',8.0,8.2,1,'CCO',22.90,'P',7.60,0),
  ('CAR003','Acém Bovino sem Osso Congelado (kg)',50,'KG','KG',20.0,20.5,1,NULL,27.50,'P',19.80,0),
  ('CAR010','Pernil Suíno com Osso Congelado (kg)',51,'KG','KG',9.0,9.3,1,'CCO',16.90,'P',8.70,0),
  ('CAR011','Lombo Suíno Resfriado (kg)',51,'KG','KG',2.5,2.6,1,NULL,24.90,'P',2.40,0),
  ('CAR020','Frango Inteiro Congelado (kg)',52,'KG','KG',2.4,2.5,1,NULL,10.90,'P',2.30,0),
  ('CAR021','Coxa e Sobrecoxa de Frango Congelada - Caixa 18 kg',52,'CX','KG',18.0,18.5,1,'CCO',12.40,'U',NULL,0),
  ('CAR022','Filé de Peito de Frango Congelado 1 kg - Caixa com 12',52,'CX',NULL,12.0,12.6,12,NULL,215.00,'U',NULL,0);

INSERT INTO norax_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, ativo)
SELECT p.ordem, p.descricao, g.codigo_familia, p.grupo, CASE WHEN p.situacao = 0 THEN 1 ELSE 0 END
  FROM demo_produto p JOIN norax_mat.grupo g ON g.codigo_grupo = p.grupo
 ORDER BY p.ordem;

INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, situacao,
                               codigo_unidade_medida, codigo_unidade_peso, peso_liquido, peso_bruto,
                               quantidade_caixa, sequencial_linha, tipo_classificacao,
                               unidade_medida_indea, preco_venda)
SELECT p.ordem, p.codigo, p.descricao, p.ordem, p.situacao, p.unidade, p.unidade_peso,
       p.peso_liquido, p.peso_bruto, p.caixa, g.codigo_familia, p.classificacao,
       coalesce(p.unidade_peso, p.unidade), p.preco
  FROM demo_produto p JOIN norax_mat.grupo g ON g.codigo_grupo = p.grupo
 ORDER BY p.ordem;

INSERT INTO norax_fin.tipo_cadastro (id_tipo_cadastro, codigo, descricao) VALUES
  (1,'VAR','Varejo'), (2,'ATAC','Atacado'), (3,'FOOD','Food Service'), (4,'INST','Institucional');

INSERT INTO norax_fin.tipo_cliente (sequencial_tipo_cliente, descricao, id_integracao_ravex) VALUES
  (1,'Supermercado','7101'), (2,'Padaria e Confeitaria','7102'), (3,'Restaurante',NULL),
  (4,'Mercearia','7104'), (5,'Açougue',NULL), (6,'Lanchonete e Bar',NULL);

INSERT INTO norax_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES
  (1,'Grande São Paulo'), (2,'Interior Paulista'), (3,'Baixada Santista'),
  (4,'Região Metropolitana de BH'), (5,'Triângulo Mineiro'), (6,'Zona da Mata'),
  (7,'Porto Alegre e Região'), (8,'Serra Gaúcha'), (9,'Sul do Rio Grande'),
  (10,'Goiânia e Entorno'), (11,'Distrito Federal'), (12,'Recife e Região Metropolitana'),
  (13,'Agreste Pernambucano'), (14,'Paraíba');

INSERT INTO norax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, consulta_sit_cliente_sefaz) VALUES
  (1,'Venda Normal',0), (2,'Venda com Consulta SEFAZ',1), (3,'Bonificação',0), (4,'Troca',NULL);

-- The five companies of the group, each with its own entity (it is also its own supplier).
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual,
                               endereco, numero, bairro, cidade, codigo_municipio_ibge, uf, cep,
                               telefone, e_mail) VALUES
  (1,'Distribuidora Paulista de Alimentos Ltda','Paulista Alimentos',pg_temp.cnpj(41822370),'114.882.106.117',
   'Avenida Presidente Wilson','2150','Mooca','São Paulo',3550308,'SP','03107-001','(11) 2694-3300','logistica@paulistaalimentos.com.br'),
  (2,'Comercial Mineira de Bebidas Ltda','Mineira Bebidas',pg_temp.cnpj(17360255),'062.118.445.0091',
   'Via Expressa de Contagem','3940','Cidade Industrial','Contagem',3118601,'MG','32210-110','(31) 3354-8100','expedicao@mineirabebidas.com.br'),
  (3,'Frigorífico e Distribuidora Gaúcha S.A.','Gaúcha Frios',pg_temp.cnpj(92704113),'096/0384521',
   'Avenida dos Estados','1855','Anchieta','Porto Alegre',4314902,'RS','90200-001','(51) 3371-2200','roteirizacao@gauchafrios.com.br'),
  (4,'Central Goiana de Distribuição Ltda','Central Goiana',pg_temp.cnpj(1588274),'10.445.672-3',
   'Rodovia BR-153, Km 5','S/N','Jardim Guanabara','Goiânia',5208707,'GO','74675-090','(62) 3269-4000','transportes@centralgoiana.com.br'),
  (5,'Laticínios e Distribuidora Nordeste Ltda','Nordeste Laticínios',pg_temp.cnpj(10998421),'0288451-63',
   'Rua Engenheiro Abdias de Carvalho','1201','Madalena','Recife',2611606,'PE','50720-225','(81) 3227-6500','logistica@nordestelaticinios.com.br');

INSERT INTO norax.config_norax (id_config_norax, codigo_pais_empresa, nome_instalacao, versao_banco,
                                quantidade_casas_decimais, utiliza_contabilizacao_online)
VALUES (1, 1058, 'Grupo Araucária de Distribuição', '2024.06', 2, 1);

-- The user who loads the demo works with every company; two named users show the rule.
INSERT INTO norax.usuario_empresa (usuario, codigo_empresa)
SELECT norax.usuario_erp(), e.codigo_empresa FROM norax_fis.empresa e;
INSERT INTO norax.usuario_empresa (usuario, codigo_empresa) VALUES
  ('comercial', 1), ('comercial', 2), ('logistica', 0);

-- Settings of the NF-e document manager that answers the registration queries
-- (the loopback simulator); company 1 has none.
INSERT INTO norax_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)
SELECT codigo_empresa, '127.0.0.1', 18080, 'ARAUCARIA', 'edoc', 'edoc-demo'
  FROM norax_fis.empresa WHERE codigo_empresa <> 1;
