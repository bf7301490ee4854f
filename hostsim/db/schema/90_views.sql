-- Views of the ERP.

-- Vehicles with the descriptions of their model, owner, denomination and fleet type.
CREATE VIEW norax_fro.v_equipamento AS
SELECT e.codigo_equipamento,
       e.codigo_empresa,
       e.id_bem,
       e.codigo_modelo,
       m.descricao               AS modelo,
       e.codigo_proprietario,
       p.descricao               AS proprietario,
       e.codigo_denominacao,
       d.descricao               AS denominacao,
       e.codigo_tipo,
       t.descricao               AS tipo_frota,
       e.numero_placa,
       replace(e.numero_placa, ' ', '') AS placa,
       e.uf_placa,
       coalesce(e.numero_patrimonio, b.numero_patrimonio) AS numero_patrimonio,
       e.renavam,
       e.ano_fabricacao,
       e.ativo_inativo,
       e.capacidade_carga,
       e.capacidade_m3,
       e.tara_kg,
       e.tipo_rodado,
       e.id_integracao_ravex,
       e.id_integracao_trafegus
  FROM norax_fro.equipamento e
  LEFT JOIN norax_fis.bem b          ON b.id_bem = e.id_bem
  LEFT JOIN norax_fro.modelo m       ON m.codigo_modelo = e.codigo_modelo
  LEFT JOIN norax_fro.proprietario p ON p.codigo_proprietario = e.codigo_proprietario
  LEFT JOIN norax_fro.denominacao d  ON d.codigo_denominacao = e.codigo_denominacao
  LEFT JOIN norax_fro.tipo_frota t   ON t.codigo_tipo = e.codigo_tipo;
