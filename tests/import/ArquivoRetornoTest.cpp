// A return file from disk: a file above the limit refused before it is read, and the
// first line checked before the rest is read.
#include "import/ArquivoRetorno.h"
#include "common/Error.h"
#include "import/LeitorPathFind.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rot::test
{
namespace
{

using namespace retorno;

TEST(ArquivoRetorno, AcimaDoLimiteRecusadoAntesDeSerLido)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("grande.txt"));
    for (const qint64 tamanho : { kLimiteArquivoRetorno, kLimiteArquivoRetorno + 1 }) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.write("P1;1;1;2026-01-01;501;7\r\n") > 0);
        ASSERT_TRUE(f.resize(tamanho)); // sparse: the rest reads as NUL bytes
        f.close();
        int conferidas = 0;
        const auto confere = [&](const QByteArray&) { ++conferidas; };
        if (tamanho == kLimiteArquivoRetorno) {
            EXPECT_EQ(leArquivoRetorno(caminho, confere).size(), tamanho);
            EXPECT_EQ(conferidas, 1);
            continue;
        }
        try {
            leArquivoRetorno(caminho, confere);
            ADD_FAILURE() << "aceitou um arquivo acima do limite";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("o arquivo grande.txt passa do limite de 64 MB de um arquivo de retorno."));
        }
        EXPECT_EQ(conferidas, 0); // refused before its first line was read
    }
}

// A pipe has no size: its bytes count as they are read, and its first line is checked
// before the rest. The writer offers far more than the pipe holds; a reader that
// refuses after the first line takes only a part of it, and the writer's next write
// then finds the pipe closed.
TEST(ArquivoRetorno, PrimeiraLinhaConferidaAntesDoResto)
{
    QTemporaryDir dir;
    const QByteArray caminho = QFile::encodeName(dir.filePath(QStringLiteral("retorno.fifo")));
    ASSERT_EQ(mkfifo(caminho.constData(), 0600), 0);
    const auto sinalAnterior = std::signal(SIGPIPE, SIG_IGN);

    constexpr qint64 kOferecidos = 8 * 1024 * 1024;
    qint64 escritos = 0;
    std::thread escritor([&] {
        const int fd = ::open(caminho.constData(), O_WRONLY);
        if (fd < 0)
            return;
        const QByteArray primeira = "%PDF-1.7 nada de rotas\n";
        const QByteArray bloco(64 * 1024, 'x');
        ssize_t n = ::write(fd, primeira.constData(), size_t(primeira.size()));
        while (n > 0 && escritos < kOferecidos) {
            escritos += n;
            n = ::write(fd, bloco.constData(), size_t(bloco.size()));
        }
        ::close(fd);
    });
    try {
        leArquivoRetorno(QFile::decodeName(caminho), &conferePrimeiraLinhaPathFind);
        ADD_FAILURE() << "aceitou";
    } catch (const ArquivoRecusado& e) {
        EXPECT_EQ(e.message(), mensagemCabecalhoTamanho());
    }
    escritor.join();
    std::signal(SIGPIPE, sinalAnterior);
    EXPECT_LT(escritos, kOferecidos) << "the whole pipe was read before the first line was checked";
}

} // namespace
} // namespace rot::test
