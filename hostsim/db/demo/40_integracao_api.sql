-- Demo configuration of the outside APIs, all pointing at the loopback simulators:
--   NF-e document manager 127.0.0.1:18080, Visilog 18081 (installation setting),
--   Ravex 18082, Trafegus 18083, PathFind 18084.

INSERT INTO norax_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, token, url) VALUES
  (1, 'Ravex 2.0 - Monitoramento e Roteirização', NULL, 'centralgoiana', 'ravex-demo', NULL,
      'http://127.0.0.1:18082/ravex/api'),
  (2, 'Trafegus - Gerenciamento de Risco', NULL, 'nordeste.ws', 'trafegus-demo', NULL,
      'http://127.0.0.1:18083/ws_rest/public/api'),
  (3, 'PathFind - Liberação de Viagem', 'OP-GAUCHA-01', 'gauchafrios', '3f2b8c1e-6d4a-4f0e-9b7a-2c5d8e1f4a90', NULL,
      'http://127.0.0.1:18084/pathfind/api');

-- Operations of each API: name, path appended to the API's url, and the pointer of the
-- last log entry (the route fetch of Ravex starts at it).
INSERT INTO norax_mat.integracao_recurso (id_integracao_api, nome_recurso, stored_procedure, ponteiro_integracao, frequencia)
SELECT r.api, r.nome, r.caminho,
       to_char(LOCALTIMESTAMP(0) - r.atraso, 'DD/MM/YYYY HH24:MI:SS'), r.frequencia
  FROM (VALUES
    (1, 'Authenticate',                         '/token',                                          interval '3 days', 0),
    (1, 'enviarGrupoReferencia',                '/grupos-referencia',                              interval '3 days', 0),
    (1, 'enviarPontoReferencia',                '/pontos-referencia',                              interval '3 days', 0),
    (1, 'enviarProdutos',                       '/produtos',                                       interval '3 days', 0),
    (1, 'enviarTipoVeiculo',                    '/tipos-veiculo',                                  interval '3 days', 0),
    (1, 'localizarTransportadora',              '/transportadoras/documento/',                     interval '3 days', 0),
    (1, 'enviarVeiculo',                        '/veiculos',                                       interval '3 days', 0),
    (1, 'enviarPedido',                         '/pedidos',                                        interval '3 days', 0),
    (1, 'enviarItensPedido',                    '/pedidos/:id_pedido/itens',                       interval '3 days', 0),
    (1, 'localizarViagemFaturadaIdentificador', '/viagens-faturadas/identificador/',               interval '3 days', 0),
    (1, 'enviarViagemFaturada',                 '/viagens-faturadas',                              interval '3 days', 0),
    (1, 'localizarEntrega',                     '/viagens-faturadas/:id_viagem_monitoramento/entregas/ponto-referencia/:id_integracao_ravex_pedido', interval '3 days', 0),
    (1, 'enviarEntregas',                       '/viagens-faturadas/:id_viagem_monitoramento/entregas', interval '3 days', 0),
    (1, 'enviarNotasFiscais',                   '/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas-fiscais', interval '3 days', 0),
    (1, 'enviarItensNotasFiscais',              '/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas-fiscais/:id_integracao_monitoramento_nota/itens', interval '3 days', 0),
    (1, 'cancelarViagemFaturada',               '/viagens-faturadas/:id_viagem_monitoramento/cancelar', interval '3 days', 0),
    (1, 'obterRotas',                           '/roteirizacao/rotas?',                            interval '1 day', 60),
    (1, 'obterItensRota',                       '/roteirizacao/rotas/:id_rota/itens',              interval '1 day', 0),
    (2, 'Authenticate',                         '',                                                interval '3 days', 0),
    (2, 'BuscarMotorista',                      '/motorista/',                                     interval '3 days', 0),
    (2, 'EnviarMotorista',                      '/motorista',                                      interval '3 days', 0),
    (2, 'BuscarAjudante',                       '/ajudante/',                                      interval '3 days', 0),
    (2, 'EnviarAjudante',                       '/ajudante',                                       interval '3 days', 0),
    (2, 'BuscarTransportador',                  '/transportador/',                                 interval '3 days', 0),
    (2, 'EnviarTransportador',                  '/transportador',                                  interval '3 days', 0),
    (2, 'BuscarVeiculo',                        '/veiculo/',                                       interval '3 days', 0),
    (2, 'EnviarVeiculo',                        '/veiculo',                                        interval '3 days', 0),
    (2, 'InserirViagem',                        '/viagem',                                         interval '3 days', 0),
    (2, 'AtualizarViagem',                      '/viagem/:id_viagem/status',                       interval '3 days', 0),
    (2, 'cancelarViagem',                       '/viagem/:id_viagem/status',                       interval '3 days', 0),
    (3, 'Authenticate',                         '/auth/token',                                     interval '3 days', 0),
    (3, 'confirmarCarregamento',                '/carregamentos/confirmar',                        interval '3 days', 0),
    (3, 'liberarViagem',                        '/rotas/:idRoute/liberacao',                       interval '3 days', 0),
    (3, 'consultarliberacaoViagem',             '/rotas/:idRoute/liberacao',                       interval '3 days', 0),
    (3, 'consultaliberacaoViagem',              '/rotas/:idRoute/liberacao/situacao',              interval '3 days', 0),
    (3, 'reverterliberacaoViagem',              '/rotas/:idRoute/liberacao/reverter',              interval '3 days', 0)
  ) r(api, nome, caminho, atraso, frequencia)
 ORDER BY r.api, r.nome;

-- A little history in the integration log.
INSERT INTO norax_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, identificador,
                                      chave, situacao, json_envio, json_retorno, mensagem_retorno,
                                      resolve_integracao)
SELECT nextval('norax_mat.sq_integracao_log'), r.id_integracao_recurso,
       to_char(LOCALTIMESTAMP(0) - l.atraso, 'DD/MM/YYYY HH24:MI:SS'),
       l.identificador, l.chave, l.situacao, l.envio, l.retorno, l.retorno, l.resolve
  FROM (VALUES
    (1, 'Authenticate', interval '3 days', 'Atualização Token INCLUSÃO', '0', 'Integração Concluida',
        'username=***&password=***&grant_type=password', '{"access_token":"***","token_type":"bearer"}', 0),
    (1, 'obterRotas', interval '1 day', 'Rotas finalizada e Concluído INCLUSÃO', 'rota-9001', 'Integração Concluida',
        '{}', '{"success":true,"data":[{"id":"rota-9001","distanciaAjustadaemMetros":48200,"veiculo":{"Placa":"NWE-2206"}}]}', 0),
    (1, 'enviarPedido', interval '2 days', 'Envio de Pedido Pendente INCLUSÃO', '0', 'Integração Pendente (Cliente)',
        '{"numero":"250001"}', '{"success":false,"message":"Ponto de referência inexistente"}', 1),
    (3, 'Authenticate', interval '3 days', 'Atualização Token INCLUSÃO', '0', 'Integração Concluida',
        '{"operationCode":"OP-GAUCHA-01","userCode":"gauchafrios","uuid":"***"}', '{"token":"***"}', 0)
  ) l(api, recurso, atraso, identificador, chave, situacao, envio, retorno, resolve)
  JOIN norax_mat.integracao_recurso r
    ON r.id_integracao_api = l.api AND r.nome_recurso = l.recurso;
