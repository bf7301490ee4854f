#include "cli/TabelaVerbos.h"

#include "cli/Listagem.h"
#include "cli/RetornoCli.h"
#include "cli/Verbos.h"

#include <array>

namespace rot::cli
{

namespace
{

DefinicaoVerbo pedidos()
{
    return { .nome = "pedidos",
        .resumo = "lista os pedidos pendentes, inconsistentes ou enviados de um período",
        .descricao = "Lista os pedidos de uma empresa e período, como a console.",
        .opcoes = { opcaoEmpresa(),
            { .nome = "lista",
                .valor = "LISTA",
                .descricao = "pendentes, inconsistentes ou enviados.",
                .obrigatoria = true },
            opcaoDe(), opcaoAte(), opcaoFormato(), opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::Obrigatorio,
        .confere = &conferePedidos,
        .executa = &verboPedidos };
}

DefinicaoVerbo sefaz()
{
    return { .nome = "sefaz",
        .resumo = "consulta na Sefaz os clientes dos pedidos pendentes, como antes de gerar",
        .descricao = "Consulta na Sefaz os clientes dos pedidos pendentes marcados, como antes de gerar os "
                     "arquivos: bloqueia os pedidos de clientes não habilitados e mostra o resultado de cada "
                     "pedido. Sai com o código 4 quando algum cliente não pôde ser consultado (NAO "
                     "CONSULTADO: falha do serviço ou fim do tempo total, configuração sefaz_tempo_total).",
        .opcoes = { opcaoEmpresa(), opcaoDe(), opcaoAte(),
            { .nome = "pedidos",
                .valor = "N,N,...",
                .descricao
                = "Os pedidos pendentes do período a consultar (sem a opção, todos são marcados)." },
            opcaoFormato("tabela"), opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::Obrigatorio,
        .confere = &confereSefaz,
        .executa = &verboSefaz };
}

DefinicaoVerbo gerar()
{
    return { .nome = "gerar",
        .resumo = "gera os arquivos do roteirizador para os pedidos e os registra como enviados",
        .descricao
        = "Gera os arquivos do roteirizador da empresa para os pedidos pendentes ou enviados de um "
          "período e registra os pedidos como enviados, como \"Gerar\" na janela.",
        .opcoes = { opcaoEmpresa(),
            { .nome = "lista",
                .valor = "LISTA",
                .descricao = "pendentes ou enviados.",
                .padrao = "pendentes" },
            opcaoDe(), opcaoAte(),
            { .nome = "pedidos",
                .valor = "N,N,...",
                .descricao = "Os pedidos da lista a gerar (sem a opção, todos os do período)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação (sem ela, nada é gerado)." },
            { .nome = "previa",
                .descricao = "Mostra os avisos e os arquivos que seriam gravados, sem gravar nem registrar "
                             "nada." },
            opcaoDsn() },
        .periodo = PeriodoVerbo::Obrigatorio,
        .confere = &confereGerar,
        .executa = &verboGerar };
}

DefinicaoVerbo carga()
{
    return { .nome = "carga",
        .resumo = "gera a carga inicial de produtos, veículos ou clientes",
        .descricao
        = "Gera a carga inicial do roteirizador da empresa: produtos de pares família:grupo, veículos "
          "pelos códigos ou os clientes com pedidos num período; só as cargas que a janela oferece ao "
          "roteirizador da empresa.",
        .opcoes = { opcaoEmpresa(),
            { .nome = "produtos",
                .valor = "F:G,...",
                .descricao = "Pares família:grupo de produtos ativos." },
            { .nome = "veiculos", .valor = "N,N,...", .descricao = "Códigos de veículos ativos." },
            { .nome = "clientes", .descricao = "Os clientes com pedidos no período de --de a --ate." },
            { .nome = "de", .valor = "DATA", .descricao = "Início do período dos clientes (AAAA-MM-DD)." },
            { .nome = "ate",
                .valor = "DATA",
                .descricao = "Fim do período dos clientes, incluído (AAAA-MM-DD)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação de produtos e veículos." },
            { .nome = "grupos",
                .descricao = "Lista as famílias e grupos de produtos ativos que --produtos aceita (com "
                             "--formato), sem gerar nada." },
            opcaoFormato(), opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::SeInformado,
        .confereAntes = &confereAntesCarga,
        .confere = &confereCarga,
        .executa = &verboCarga };
}

DefinicaoVerbo retorno()
{
    return { .nome = "retorno",
        .resumo = "processa o retorno do roteirizador (Roadnet, PathFind, Visilog, Ravex 2.0)",
        .descricao
        = "Processa o retorno do roteirizador da empresa: o arquivo de retorno (Roadnet ou PathFind) "
          "ou, para o Visilog, as rotas do período pedidas ao serviço de rotas (ou uma resposta "
          "guardada em arquivo); cria os romaneios das rotas e vincula os pedidos. Mostra o número "
          "da importação sempre que algo foi gravado, e as inconsistências encontradas. Saída 0: "
          "importado; 3: importado com inconsistências (o Visilog grava os pedidos aceitos ao lado "
          "dos recusados; o número vem na primeira linha); 1: nada foi importado; 2: argumentos "
          "inválidos. Sem rotas no período (\"[]\"), a saída é 0 e nada é gravado. Para o Ravex "
          "2.0, as rotas são pedidas à API de monitoramento (sem --arquivo, --de e --ate): cada "
          "rota é uma importação, com o seu número numa linha; a saída 3 diz que algo foi "
          "gravado mas não tudo (uma rota com pedido recusado, listado depois dos números, ou uma "
          "falha depois de alguma rota gravada); o registro da integração vai para a saída de "
          "erros.",
        .opcoes
        = { opcaoEmpresa(), { .nome = "arquivo", .valor = "CAMINHO", .descricao = "O arquivo de retorno." },
            { .nome = "de",
                .valor = "DATA",
                .descricao = "Visilog: início do período das rotas (AAAA-MM-DD)." },
            { .nome = "ate",
                .valor = "DATA",
                .descricao = "Visilog: fim do período das rotas (AAAA-MM-DD)." },
            { .nome = "sim", .descricao = "Confirma o processo de retorno (sem ela, nada é feito)." },
            { .nome = "ensaio",
                .descricao = "Simula: confere e grava tudo dentro da transação e desfaz no fim; nada fica "
                             "gravado (dispensa --sim)." },
            { .nome = "reimportar",
                .descricao = "Importa o arquivo mesmo que uma importação não desfeita já o tenha importado "
                             "(sem ela, o arquivo repetido é recusado com o número dessa importação)." },
            opcaoDsn() },
        .periodo = PeriodoVerbo::SeInformado,
        .confere = &confereRetorno,
        .executa = &verboRetorno };
}

DefinicaoVerbo roteirizados()
{
    return { .nome = "roteirizados",
        .resumo = "lista as importações de retorno de um período",
        .descricao = "Lista as importações de retorno da empresa cujo dia de importação está no período: "
                     "número, data, situação, nome do arquivo guardado e inconsistências.",
        .opcoes = { opcaoEmpresa(), opcaoDe(), opcaoAte(), opcaoFormato(), opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::Obrigatorio,
        .confere = &confereFormato,
        .executa = &verboRoteirizados };
}

DefinicaoVerbo detalhes()
{
    return { .nome = "detalhes",
        .resumo = "mostra os romaneios e os pedidos de uma importação de retorno",
        .descricao = "Mostra os romaneios de uma importação de retorno e, sob cada um, os seus pedidos, no "
                     "romaneio em que cada pedido está agora: uma linha por pedido, com os dados do seu "
                     "romaneio.",
        .opcoes = { opcaoEmpresa(), opcaoRetorno(), opcaoFormato(), opcaoSaida(), opcaoDsn() },
        .retorno = true,
        .confere = &confereFormato,
        .executa = &verboDetalhes };
}

DefinicaoVerbo desfazer()
{
    return { .nome = "desfazer",
        .resumo = "desfaz uma importação de retorno (--previa mostra o que seria desfeito)",
        .descricao
        = "Desfaz uma importação de retorno: o ERP remove os romaneios que ela criou, as despesas de "
          "pedágio que ela lançou e tira deles os seus pedidos (que voltam à lista de enviados ou de "
          "pendentes); recusa quando a importação é de outra empresa, quando um romaneio dela já foi "
          "expedido ou faturado, tem pedido ou despesa de outra origem, ou quando um pedido dela está "
          "em outro romaneio (o motivo fica nas inconsistências da importação).",
        .opcoes = { opcaoEmpresa(), opcaoRetorno(),
            { .nome = "sim", .descricao = "Confirma o desfazer (sem ela, nada é feito)." },
            { .nome = "previa", .descricao = "Só mostra o que seria desfeito; nada muda." },
            opcaoFormato("tabela"), opcaoSaida(), opcaoDsn() },
        .retorno = true,
        .confere = &confereFormato,
        .executa = &verboDesfazer };
}

DefinicaoVerbo arquivo()
{
    return { .nome = "arquivo",
        .resumo = "grava o arquivo de retorno guardado com uma importação",
        .descricao = "Grava o arquivo de retorno guardado com uma importação no caminho informado.",
        .opcoes = { opcaoEmpresa(), opcaoRetorno(),
            { .nome = "saida",
                .valor = "CAMINHO",
                .descricao = "Onde gravar o arquivo.",
                .obrigatoria = true },
            opcaoDsn() },
        .retorno = true,
        .executa = &verboArquivo };
}

DefinicaoVerbo historico()
{
    return { .nome = "historico",
        .resumo = "o histórico das execuções: o que cada uma fez e o caminho de um pedido",
        .descricao = "Lista o histórico das execuções da empresa no período (gerar, retorno, desfazer...), "
                     "com o usuário, o resultado e as contagens de cada uma; --pedido sem período mostra o "
                     "caminho do pedido por todas as execuções que o tocaram; --entrada mostra as chaves de "
                     "um registro (com --conteudos, os arquivos e mensagens que ele trocou).",
        .opcoes
        = { opcaoEmpresa(), { .nome = "de", .valor = "DATA", .descricao = "Início do período (AAAA-MM-DD)." },
            { .nome = "ate", .valor = "DATA", .descricao = "Fim do período (AAAA-MM-DD)." },
            { .nome = "tipo",
                .valor = "TIPO",
                .descricao
                = "Só as execuções deste tipo: GERAR, CARGA, SEFAZ, RETORNO, DESFAZER, MONITORAMENTO." },
            { .nome = "desfecho",
                .valor = "RESULTADO",
                .descricao
                = "Só as execuções com este resultado: CONCLUIDO, INCONSISTENCIAS, RECUSADO, FALHOU." },
            { .nome = "pedido", .valor = "PEDIDO", .descricao = "Só as execuções que tocaram este pedido." },
            { .nome = "entrada", .valor = "CODIGO", .descricao = "Um registro do histórico." },
            { .nome = "conteudos", .descricao = "Com --entrada: os arquivos e mensagens do registro." },
            opcaoFormato(), opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::SeInformado,
        .confere = &confereHistorico,
        .executa = &verboHistorico };
}

DefinicaoVerbo pendencias()
{
    return { .nome = "pendencias",
        .resumo = "os pedidos do período que não seguiram, por motivo, e o que fazer",
        .descricao = "Lista os pedidos do período que não seguiram para a roteirização, agrupados por "
                     "motivo (SEFAZ_BLOQUEADO, RECUSADO_NO_RETORNO, ENVIADO_SEM_ROTA, PESO_ZERO, "
                     "QUANTIDADE_ZERO: códigos estáveis), cada um com o que fazer; para reenviar, use "
                     "gerar --pedidos com os pedidos listados (e --previa antes).",
        .opcoes = { opcaoEmpresa(), opcaoDe(), opcaoAte(),
            { .nome = "dias",
                .valor = "N",
                .descricao = "Dias que um pedido enviado pode ficar sem romaneio antes de ser listado.",
                .padrao = "2" },
            { .nome = "resumo", .descricao = "Só a contagem de pedidos por motivo." }, opcaoFormato(),
            opcaoSaida(), opcaoDsn() },
        .periodo = PeriodoVerbo::Obrigatorio,
        .confere = &conferePendencias,
        .executa = &verboPendencias };
}

DefinicaoVerbo viagem()
{
    return { .nome = "viagem",
        .resumo = "envia, resolve ou cancela a viagem de um romaneio no monitoramento",
        .descricao
        = "Envia, resolve ou cancela a viagem de um romaneio no sistema de monitoramento da empresa "
          "(PathFind, Trafegus ou Ravex), como os botões Envia, Resolve e Cancela.",
        .opcoes = { opcaoEmpresa(),
            { .nome = "romaneio", .valor = "N", .descricao = "O romaneio da viagem.", .obrigatoria = true },
            { .nome = "envia", .descricao = "Envia a viagem (botão Envia)." },
            { .nome = "resolve", .descricao = "Dá sequência à viagem enviada (botão Resolve)." },
            { .nome = "cancela", .descricao = "Cancela a viagem (botão Cancela; pede --sim)." },
            { .nome = "sim", .descricao = "Responde Sim à confirmação do cancelamento." }, opcaoDsn() },
        .confereAntes = &confereAntesViagem,
        .confere = &confereViagem,
        .executa = &verboViagem };
}

DefinicaoVerbo enviarPedido()
{
    return { .nome = "enviar-pedido",
        .resumo = "envia pedidos ao monitoramento de viagens (Ravex), como \"Enviar\"",
        .descricao
        = "Envia pedidos da empresa ao monitoramento de viagens (Ravex), como \"Enviar\" na janela: "
          "cadastros que faltam, o pedido e seus itens.",
        .opcoes = { opcaoEmpresa(),
            { .nome = "pedido",
                .valor = "P,P,...",
                .descricao = "Números (SEQUENCIAL_PEDIDO) dos pedidos.",
                .obrigatoria = true },
            opcaoDsn() },
        .confere = &confereEnviarPedido,
        .executa = &verboEnviarPedido };
}

} // namespace

std::span<const DefinicaoVerbo> tabelaVerbos()
{
    static const std::array tabela { pedidos(), sefaz(), gerar(), carga(), retorno(), roteirizados(),
        detalhes(), desfazer(), arquivo(), historico(), pendencias(), viagem(), enviarPedido() };
    return tabela;
}

const DefinicaoVerbo* procuraVerbo(const QString& nome)
{
    for (const DefinicaoVerbo& v : tabelaVerbos())
        if (v.nome == nome)
            return &v;
    return nullptr;
}

} // namespace rot::cli
