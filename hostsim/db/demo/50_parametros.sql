-- Sales parameters of the five companies, one route planner each:
--   1 generic planner, 2 Visilog, 3 PathFind, 4 Ravex 2.0, 5 Roadnet.

INSERT INTO norax_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos,
                                  roteirizar_pedidos_filtro, caminho_gravacao_arquivo_exp,
                                  id_tipo_despesa_pedagio, utiliza_monitoramento_viagem, layout_integracao,
                                  usuario_ws_visilog, senha_ws_visilog, frete_padrao,
                                  atualizar_coordenadas_cliente, id_categoria_viagem,
                                  id_api_carga_pathfind, id_api_carga_trafegus, id_api_ravex,
                                  id_empresa_ravex, id_embarcador_ravex, codigo_pgr_padrao)
VALUES
  (1, 1, 'L', 'E', '/tmp/roteirizacao/empresa1', NULL, 0, NULL,
      NULL, NULL, '0', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (2, 2, 'L', 'T', '/tmp/roteirizacao/empresa2', NULL, 0, NULL,
      'mineirabebidas', 'visilog-demo', '1', 0, 1, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 3, 'F', 'F', '/tmp/roteirizacao/empresa3', 1, 0, 'P',
      NULL, NULL, NULL, 1, 2, 3, NULL, NULL, NULL, NULL, NULL),
  (4, 4, 'L', 'E', '/tmp/roteirizacao/empresa4', NULL, 1, 'X',
      NULL, NULL, '0', 0, 1, NULL, NULL, 1, '4101', '88', NULL),
  (5, 5, 'F', 'F', '/tmp/roteirizacao/empresa5', 1, 1, 'T',
      NULL, NULL, '0', 0, 2, NULL, 2, NULL, NULL, NULL, '1543');
