#include "cli/SaidaGrade.h"

#include "common/ModeloGrade.h"
#include "common/planilha/FabricaPlanilha.h"
#include "common/planilha/ModeloPlanilha.h"

#include <algorithm>
#include <QStringList>
#include <sys/ioctl.h>
#include <unistd.h>

namespace rot::cli
{

namespace
{

// The columns the window shows, in its order; the tick column is the window's control.
QList<int> colunasExibidas(const ModeloGrade& modelo)
{
    QList<int> colunas;
    for (int c = 0; c < modelo.colunas().size(); ++c) {
        const ColunaLista& coluna = modelo.colunas()[c];
        if (coluna.visivel && !coluna.marcacao)
            colunas.append(c);
    }
    return colunas;
}

bool alinhaADireita(FormatoColuna formato)
{
    return formato == FormatoColuna::Numero || formato == FormatoColuna::Inteiro
        || formato == FormatoColuna::Decimal2;
}

QString corta(const QString& texto, qsizetype largura)
{
    if (texto.size() <= largura)
        return texto;
    return largura <= 1 ? QString(largura, u'…') : texto.left(largura - 1) + u'…';
}

} // namespace

int larguraTerminal()
{
    winsize tamanho {};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &tamanho) == 0 && tamanho.ws_col > 0)
        return tamanho.ws_col;
    bool ok = false;
    const int colunas = qEnvironmentVariable("COLUMNS").toInt(&ok);
    return ok && colunas > 0 ? colunas : 0;
}

QString textoTabelaGrade(const ModeloGrade& modelo, int largura, const QString& quantos)
{
    const QList<int> colunas = colunasExibidas(modelo);
    const int n = int(colunas.size());
    QStringList cabecalho;
    QList<qsizetype> larguras;
    for (int c : colunas) {
        cabecalho << modelo.colunas()[c].titulo;
        larguras << cabecalho.back().size();
    }
    QList<QStringList> celulas;
    for (int linha = 0; linha < modelo.totalLinhas(); ++linha) {
        QStringList textos;
        for (int i = 0; i < n; ++i) {
            // one line per row, whatever the text holds
            QString t = modelo.texto(linha, colunas[i]);
            t.replace(u'\n', u' ').replace(u'\r', u' ');
            larguras[i] = std::max(larguras[i], t.size());
            textos << t;
        }
        celulas << textos;
    }
    // Too wide for the terminal: the widest text column gives way, one character at a
    // time, down to 6 characters; numbers and dates are never cut.
    if (largura > 0 && n > 0) {
        constexpr qsizetype minimo = 6;
        const auto total = [&] {
            qsizetype soma = 2 * (n - 1);
            for (qsizetype l : larguras)
                soma += l;
            return soma;
        };
        while (total() > largura) {
            int maior = -1;
            for (int i = 0; i < n; ++i)
                if (!alinhaADireita(modelo.colunas()[colunas[i]].formato)
                    && modelo.colunas()[colunas[i]].formato != FormatoColuna::Data && larguras[i] > minimo
                    && (maior < 0 || larguras[i] > larguras[maior]))
                    maior = i;
            if (maior < 0)
                break; // as narrow as it gets
            --larguras[maior];
        }
    }
    const auto monta = [&](const QStringList& textos) {
        QStringList partes;
        for (int i = 0; i < n; ++i) {
            const QString t = corta(textos[i], larguras[i]);
            partes << (alinhaADireita(modelo.colunas()[colunas[i]].formato) ? t.rightJustified(larguras[i])
                                                                            : t.leftJustified(larguras[i]));
        }
        QString texto = partes.join(QStringLiteral("  "));
        while (texto.endsWith(u' '))
            texto.chop(1);
        return texto + u'\n';
    };
    QString out = monta(cabecalho);
    QStringList tracos;
    for (qsizetype l : larguras)
        tracos << QString(l, u'-');
    out += tracos.join(QStringLiteral("  ")) + u'\n';
    for (const QStringList& textos : celulas)
        out += monta(textos);
    out += QStringLiteral("(%1)\n").arg(quantos);
    return out;
}

void gravaPlanilhaGrade(const ModeloGrade& modelo, const QString& caminho)
{
    // The grid's initial widths, in pixels of its 8-point font: about 7 pixels a digit.
    constexpr double pixelsPorDigito = 7;
    QList<ColunaPlanilha> colunas;
    for (int c : colunasExibidas(modelo))
        colunas.append({ .secao = c,
            .largura = std::clamp((modelo.colunas()[c].largura - 5) / pixelsPorDigito, 1.0, 255.0) });
    auto planilha = criaPlanilhaPorExtensao(caminho);
    planilha->adicionaAba(QStringLiteral("Planilha1"));
    copiaModeloParaPlanilha(modelo, colunas, *planilha);
    planilha->salva(caminho);
}

} // namespace rot::cli
