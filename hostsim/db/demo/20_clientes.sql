-- Demo customers: 30 per company in the company's cities, persons and firms, some with
-- delivery places, a few with missing data the lists must cope with.

-- Entities of the companies themselves (supplier of their own trip expenses).
INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
SELECT 900 + codigo_empresa, razao_social, cgc, 'J' FROM norax_fis.empresa;

-- Representatives, two or three per company.
INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
SELECT 800 + r.n, r.nome, pg_temp.cpf(31415926 + r.n * 7919), 'F'
  FROM (VALUES (1,'João Batista Ferreira'), (2,'Maria das Graças Oliveira'),
               (3,'Antônio Carlos Ribeiro'), (4,'Sérgio Luís Monteiro'),
               (5,'Luciana Conceição Prado'), (6,'Márcio Antônio Sá'),
               (7,'Adriana Gonçalves Lima'), (8,'Fábio Júnior Assunção'),
               (9,'Cristiane Araújo Menezes'), (10,'Rogério Magalhães Tavares'),
               (11,'Patrícia Simões Brandão'), (12,'José Wellington Cavalcanti')) r(n, nome);

INSERT INTO norax_fin.representante (codigo_representante, id_entidade, razao_social, nome_fantasia)
SELECT 100 + (e.id_entidade - 800), e.id_entidade, e.nome,
       upper(split_part(e.nome, ' ', 1) || ' ' || split_part(e.nome, ' ', 2))
  FROM norax_ven.entidade e
 WHERE e.id_entidade BETWEEN 801 AND 812;

-- Representatives of each company (customer k of a company gets the k-th in turn).
CREATE TEMP TABLE demo_representante (empresa integer, ordem integer, codigo integer);
INSERT INTO demo_representante VALUES
  (1,0,101), (1,1,102), (1,2,103), (2,0,104), (2,1,105), (3,0,106), (3,1,107),
  (4,0,108), (4,1,109), (5,0,110), (5,1,111), (5,2,112);

CREATE TEMP TABLE demo_cliente AS
WITH base AS (
  SELECT i,
         (i - 1) / 30 + 1 AS empresa,
         (i - 1) % 30     AS k
    FROM generate_series(1, 150) i
), nomes AS (
  SELECT b.*,
         (ARRAY['Supermercado','Mercearia','Padaria','Empório','Açougue','Restaurante','Lanchonete',
                'Hortifrúti','Mini Mercado','Armazém','Distribuidora','Cantina','Bar e Restaurante',
                'Conveniência'])[1 + b.i % 14] AS prefixo,
         (ARRAY['São Jorge','Boa Esperança','Três Irmãos','Estrela do Sul','Nossa Senhora de Fátima',
                'Bom Jesus','Conceição','União','Santa Luzia','Paraíso','Irmãos Gonçalves',
                'Família Araújo','Vitória','Primavera','Ipê Amarelo','Serra Azul','Bela Vista',
                'Monte Sião','Recanto Mineiro','Cruzeiro','Pioneiro','Aliança','Jequitibá',
                'São Cristóvão','Beija-Flor'])[1 + b.i % 25] AS nome,
         (ARRAY['Ltda','ME','EIRELI','Comércio de Alimentos Ltda'])[1 + b.i % 4] AS sufixo,
         (ARRAY['José Aparecido da Silva','Maria Helena Conceição','Sebastião Gonçalves Filho',
                'Luzia Aparecida dos Santos','Raimundo Nonato Araújo'])[1 + (b.i / 10) % 5] AS pessoa,
         (ARRAY['Rua','Avenida','Rua','Travessa','Rua','Avenida'])[1 + b.i % 6] AS logradouro,
         (ARRAY['das Palmeiras','Sete de Setembro','Tiradentes','Dom Pedro II','XV de Novembro',
                'Marechal Deodoro','Getúlio Vargas','Barão do Rio Branco','Santos Dumont',
                'José Bonifácio','Presidente Juscelino Kubitschek','das Acácias','São João',
                'Bento Gonçalves','Conselheiro Aguiar','Padre Anchieta','Duque de Caxias'])[1 + (b.i * 5) % 17] AS rua,
         (ARRAY['Centro','Jardim América','Vila Nova','Santa Efigênia','Boa Viagem','Savassi',
                'Menino Deus','Setor Bueno','Petrópolis','Cidade Alta','Lourdes','Jardim Goiás',
                'Casa Forte','Vila Mariana','São Cristóvão','Industrial'])[1 + (b.i * 3) % 16] AS bairro,
         (ARRAY['Ana Paula','Carlos Eduardo','Francisco','Márcia','Luís Fernando','Cláudia',
                'Sebastião','Luciana','Antônio','Regina','Joaquim','Fernanda'])[1 + b.i % 12] AS contato
    FROM base b
)
SELECT n.*,
       c.descricao AS cidade, c.uf, c.ibge, c.ddd, c.regiao, c.latitude AS lat, c.longitude AS lon,
       c.cep_base,
       CASE WHEN n.i % 10 = 0 THEN 'F' ELSE 'J' END AS tipo_pessoa
  FROM nomes n
  JOIN demo_cidade c
    ON c.empresa = n.empresa
   AND c.ordem = 1 + (n.k * 7) % (SELECT count(*) FROM demo_cidade x WHERE x.empresa = n.empresa);

INSERT INTO norax_ven.entidade (id_entidade, nome, cpf_cnpj, tipo_pessoa)
SELECT 1000 + i,
       CASE WHEN tipo_pessoa = 'F' THEN pessoa ELSE prefixo || ' ' || nome || ' ' || sufixo END,
       CASE WHEN tipo_pessoa = 'F' THEN pg_temp.cpf(200000000 + i * 7331)
            ELSE pg_temp.cnpj(10000000 + i * 523147) END,
       tipo_pessoa
  FROM demo_cliente ORDER BY i;

INSERT INTO norax_ven.entidade_telefone (id_entidade, tipo_telefone, ddd, numero, principal)
SELECT 1000 + i, 'C', ddd,
       (CASE WHEN i % 5 = 0 THEN '9' || (8000 + (i * 37) % 1999)::text
             ELSE (3000 + (i * 53) % 6999)::text END) || '-' || lpad(((i * 7907) % 10000)::text, 4, '0'),
       1
  FROM demo_cliente
 WHERE i % 19 <> 0;           -- a few customers have no telephone
INSERT INTO norax_ven.entidade_telefone (id_entidade, tipo_telefone, ddd, numero, principal)
SELECT 1000 + i, 'F', ddd, (3100 + (i * 17) % 800)::text || '-' || lpad(((i * 31) % 10000)::text, 4, '0'), 0
  FROM demo_cliente
 WHERE i % 4 = 0;

INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, cgc, tipo_pessoa,
                               inscricao_estadual, e_mail, contato, endereco, numero, complemento, bairro,
                               cidade, codigo_municipio_ibge, uf, cep, latitude, longitude, situacao,
                               id_tipo_cadastro, sequencial_tipo_cliente, sequencial_regiao_venda,
                               codigo_representante, id_integracao_ravex)
SELECT 1000 + c.i,
       1000 + c.i,
       e.nome,
       CASE WHEN c.tipo_pessoa = 'F' THEN 'PRODUTOR ' || upper(split_part(c.pessoa, ' ', 1))
            WHEN c.i % 23 = 0 THEN NULL
            ELSE upper(c.prefixo || ' ' || c.nome) END,
       e.cpf_cnpj,
       c.tipo_pessoa,
       CASE WHEN c.tipo_pessoa = 'F' THEN NULL
            ELSE lpad(((c.i * 982451653::bigint) % 1000000000)::text, 9, '0') || lpad((c.i % 97)::text, 3, '0') END,
       'compras' || c.i || '@exemplo.com.br',
       c.contato,
       c.logradouro || ' ' || c.rua,
       CASE WHEN c.i % 17 = 0 THEN NULL ELSE (10 + (c.i * 37) % 1900)::text END,
       CASE WHEN c.i % 9 = 0 THEN 'Loja ' || (1 + c.i % 3) END,
       c.bairro,
       c.cidade, c.ibge, c.uf,
       lpad((c.cep_base + (c.i * 53) % 999)::text, 5, '0') || '-' || lpad(((c.i * 7) % 1000)::text, 3, '0'),
       CASE WHEN c.i % 6 = 0 THEN NULL ELSE round(c.lat + ((c.i % 9) - 4) * 0.0071, 4)::text END,
       CASE WHEN c.i % 6 = 0 THEN NULL ELSE round(c.lon + ((c.i % 7) - 3) * 0.0083, 4)::text END,
       CASE WHEN c.i % 29 = 0 THEN 'I' ELSE 'A' END,
       1 + c.i % 4,
       1 + c.i % 6,
       CASE WHEN c.i % 13 = 0 THEN NULL ELSE c.regiao END,
       r.codigo,
       CASE WHEN c.empresa = 4 AND c.k % 3 = 0 THEN (880000 + c.i)::text END
  FROM demo_cliente c
  JOIN norax_ven.entidade e ON e.id_entidade = 1000 + c.i
  JOIN demo_representante r
    ON r.empresa = c.empresa
   AND r.ordem = c.k % (SELECT count(*) FROM demo_representante x WHERE x.empresa = c.empresa)
 ORDER BY c.i;

-- Delivery places: every fourth customer has one, every twelfth a second one (one of them
-- abroad for a company customer with a branch in Uruguay).
INSERT INTO norax_fin.local_entrega (codigo_cliente, descricao, endereco, numero, complemento, bairro, cidade,
                                     codigo_municipio_ibge, uf, cep, latitude, longitude)
SELECT 1000 + c.i,
       'Filial ' || c.bairro,
       'Rua ' || (ARRAY['Voluntários da Pátria','Frei Caneca','Coronel Fabriciano','Araguaia',
                        'Visconde de Mauá','Amazonas'])[1 + c.i % 6],
       (100 + (c.i * 11) % 800)::text,
       CASE WHEN c.i % 8 = 0 THEN 'Galpão 2' END,
       CASE WHEN c.i % 20 = 0 THEN NULL ELSE 'Distrito Industrial' END,
       c.cidade, c.ibge, c.uf,
       lpad((c.cep_base + 500 + (c.i * 29) % 499)::text, 5, '0') || '-' || lpad(((c.i * 13) % 1000)::text, 3, '0'),
       round(c.lat + 0.0213, 4)::text,
       round(c.lon - 0.0177, 4)::text
  FROM demo_cliente c
 WHERE c.i % 4 = 0
 ORDER BY c.i;

INSERT INTO norax_fin.local_entrega (codigo_cliente, descricao, endereco, numero, bairro, cidade,
                                     codigo_municipio_ibge, uf, cep, latitude, longitude)
SELECT 1000 + c.i,
       CASE WHEN c.i = 36 THEN 'Sucursal Montevidéu' ELSE 'Centro de Distribuição' END,
       CASE WHEN c.i = 36 THEN 'Avenida 18 de Julio' ELSE 'Avenida Perimetral' END,
       (1000 + c.i)::text,
       CASE WHEN c.i = 36 THEN 'Centro' ELSE 'Zona Norte' END,
       CASE WHEN c.i = 36 THEN 'Montevidéu' ELSE c.cidade END,
       CASE WHEN c.i = 36 THEN NULL ELSE c.ibge END,
       CASE WHEN c.i = 36 THEN 'ex' ELSE c.uf END,
       CASE WHEN c.i = 36 THEN '11100' ELSE lpad((c.cep_base + 900)::text, 5, '0') || '-000' END,
       NULL, NULL
  FROM demo_cliente c
 WHERE c.i % 12 = 0
 ORDER BY c.i;
