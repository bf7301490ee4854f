// The wings of src/ depend on each other one way only, on four levels. Every quoted
// #include of a source file is checked against the allowed direction:
//   common <- console <- export, import, monitoring (side by side) <- host (the plug-in), cli;
// the three wings never include one another; a file outside a ui/ folder never includes one.
#include "CaminhosTeste.h"
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace
{

const QMap<QString, QSet<QString>>& permitidos()
{
    static const QMap<QString, QSet<QString>> mapa {
        { "common", { "common" } },
        { "console", { "common", "console" } },
        { "export", { "common", "console", "export" } },
        { "import", { "common", "console", "import" } },
        { "monitoring", { "common", "console", "monitoring" } },
        { "host", { "common", "console", "export", "monitoring", "import", "host" } },
        { "cli", { "common", "console", "export", "monitoring", "import", "cli" } },
    };
    return mapa;
}

bool ehJanela(const QString& caminho)
{
    return caminho.contains(QStringLiteral("/ui/")) || caminho.startsWith(QStringLiteral("ui/"));
}

// Why `arquivo` (relative to src/) may not include `incluido`; empty when it may.
QString violacao(const QString& arquivo, const QString& incluido)
{
    const QString ala = arquivo.section(u'/', 0, 0);
    const QString alvo = incluido.section(u'/', 0, 0);
    if (!incluido.contains(u'/'))
        return {}; // a header beside the file
    if (!permitidos().contains(ala))
        return QStringLiteral("pasta %1 fora das alas conhecidas").arg(ala);
    if (!permitidos().contains(alvo))
        return {}; // not a wing of src/ (a header of the test tree, a library)
    if (!permitidos()[ala].contains(alvo))
        return QStringLiteral("%1 não pode depender de %2").arg(ala, alvo);
    // The plug-in's entry points sit on top of the windows; the batch tool never does.
    const bool arquivoDeJanela = ehJanela(arquivo) || arquivo.startsWith(QStringLiteral("host/exports/"));
    if (ehJanela(incluido) && !arquivoDeJanela)
        return QStringLiteral("código sem janela incluindo uma janela");
    return {};
}

TEST(DirecaoIncludes, RegraDeCadaDirecao)
{
    struct Caso {
        const char* arquivo;
        const char* incluido;
        bool permitido;
    };
    for (const Caso c : {
             Caso { "console/ListasPedidos.cpp", "common/db/Database.h", true },
             Caso { "export/ColetaRegistros.h", "console/RegistroIntegracao.h", true },
             Caso { "host/ui/Biblioteca.cpp", "console/ui/TF_IntegracaoPedidosRoteirizacao.h", true },
             Caso { "host/exports/Exports.cpp", "host/ui/Biblioteca.h", true },
             Caso { "console/ui/Grade.cpp", "common/ui/TF_Single_Form5.h", true },
             Caso { "console/ui/Janela.cpp", "host/DataModule_Library.h", false },
             Caso { "common/Funcoes.cpp", "console/Layout.h", false },
             Caso { "console/ListasPedidos.cpp", "console/ui/GradeConsole.h", false },
             Caso { "cli/main.cpp", "common/ui/InteracaoQt.h", false },
             Caso { "cli/main.cpp", "host/Sessao.h", false },
             Caso { "export/Roteiro.cpp", "import/Retorno.h", false },
             Caso { "import/Retorno.cpp", "export/ColetaRegistros.h", false },
             Caso { "console/Layout.cpp", "export/RemessaArquivos.h", false },
             // export, import and monitoring stand side by side
             Caso { "import/ChecagemPedidos.cpp", "console/Layout.h", true },
             Caso { "monitoring/ViagemRavex.cpp", "common/FormatoRegional.h", true },
             Caso { "import/ImportadorArquivo.cpp", "export/ExportacaoPedidos.h", false },
             Caso { "import/ui/ProcessarRetorno.cpp", "monitoring/ui/TF_IntegracaoMonitoramentoViagens.h",
                 false },
             Caso { "import/ImportadorVisilog.cpp", "monitoring/MonitoramentoViagens.h", false },
             Caso { "monitoring/ViagemRavex.cpp", "export/FormatoNumerico.h", false },
             Caso { "monitoring/RetornoRavex.cpp", "import/GravacaoRetorno.h", false },
             Caso { "export/EnvioVisilog.cpp", "monitoring/Mascara.h", false },
             Caso { "host/ui/Biblioteca.cpp", "monitoring/ui/OperacoesMonitoramento.h", true },
             Caso { "cli/VerboRetorno.cpp", "import/visilog/VisiLog_Rotas_PRO_WSSoap.h", true },
         })
        EXPECT_EQ(
            violacao(QString::fromLatin1(c.arquivo), QString::fromLatin1(c.incluido)).isEmpty(), c.permitido)
            << c.arquivo << " -> " << c.incluido;
}

TEST(DirecaoIncludes, FontesSeguemADirecao)
{
    const QString raiz = QStringLiteral(ROT_SOURCE_DIR "/src/");
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s+"([^"]+)\")"), QRegularExpression::MultilineOption);
    QStringList erros;
    int arquivos = 0;
    QDirIterator it(raiz, { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(raiz.size());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        ++arquivos;
        for (auto m = include.globalMatch(texto); m.hasNext();) {
            const QString incluido = m.next().captured(1);
            const QString motivo = violacao(relativo, incluido);
            if (!motivo.isEmpty())
                erros << QStringLiteral("%1 inclui %2: %3").arg(relativo, incluido, motivo);
        }
    }
    EXPECT_GT(arquivos, 50); // the tree was found
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
