// libFuzzer target of the installation's settings file (the `.ini` configuracao() and the
// batch tool's secret check read). Each input is the whole of a file of its own, named by
// ROT_CONFIG.
// Besides "no crash":
//   - every key the code reads gives the same value twice, and the file's value when no
//     ROT_<NAME> variable overrides it;
//   - each secret named holds a value, under a key naming a password or a dsn;
//   - a file others can read is refused exactly when it holds a secret, and the refusal
//     names every secret; a file only its owner reads is never refused.
#include "common/Configuracao.h"
#include "common/SegredosConfiguracao.h"
#include "support/fuzz/Propriedade.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using rot::fuzz::exige;

namespace
{

// A file of its own for every input, named by ROT_CONFIG: QSettings keeps what it read of
// a path for a while in the same process, so one path rewritten for every input could be
// answered with the previous input's contents.
class ArquivoDaEntrada
{
public:
    ArquivoDaEntrada()
    {
        static QTemporaryDir pasta;
        static int numero = 0;
        caminho_ = pasta.filePath(QStringLiteral("roteirizacao-%1.ini").arg(++numero));
        qputenv("ROT_CONFIG", QFile::encodeName(caminho_));
    }
    ~ArquivoDaEntrada() { QFile::remove(caminho_); }
    ArquivoDaEntrada(const ArquivoDaEntrada&) = delete;
    ArquivoDaEntrada& operator=(const ArquivoDaEntrada&) = delete;

    const QString& caminho() const { return caminho_; }

    void grava(const QByteArray& bytes, QFileDevice::Permissions permissoes) const
    {
        QFile f(caminho_);
        exige(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
            "o arquivo de teste é gravado");
        f.close();
        exige(f.setPermissions(permissoes), "as permissões do arquivo de teste são postas");
    }

private:
    QString caminho_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const ArquivoDaEntrada entrada;
    const QString& arquivo = entrada.caminho();
    entrada.grava(bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    exige(rot::arquivoConfiguracao() == arquivo, "ROT_CONFIG nomeia o arquivo");

    static const std::array<QString, 9> chaves { QStringLiteral("papel"), QStringLiteral("locale"),
        QStringLiteral("VISILOG_URL"), QStringLiteral("ravex_usuario"), QStringLiteral("ravex_senha"),
        QStringLiteral("trafegus_aplicacao"), QStringLiteral("dsn"), QStringLiteral("server_name"),
        QStringLiteral("default_company") };
    const QSettings settings(arquivo, QSettings::IniFormat);
    for (const QString& chave : chaves) {
        const QString valor = rot::configuracao(chave, QStringLiteral("padrão"));
        exige(valor == rot::configuracao(chave, QStringLiteral("padrão")), "a mesma chave dá o mesmo");
        if (!qEnvironmentVariableIsSet(("ROT_" + chave.toUpper()).toLatin1().constData()))
            exige(valor == settings.value(chave, QStringLiteral("padrão")).toString(),
                "o valor é o do arquivo");
    }

    const QStringList segredos = rot::segredosPreenchidos(arquivo);
    exige(segredos == rot::segredosPreenchidos(arquivo), "a segunda leitura dá o mesmo");
    for (const QString& segredo : segredos) {
        const QString nome = segredo.section(u'/', -1);
        exige(!settings.value(segredo).toString().isEmpty(), "o segredo tem valor");
        exige(nome.contains(QLatin1String("senha"), Qt::CaseInsensitive)
                || nome.contains(QLatin1String("password"), Qt::CaseInsensitive)
                || nome.compare(QLatin1String("dsn"), Qt::CaseInsensitive) == 0,
            "o segredo é uma senha ou um dsn");
    }
    exige(!rot::recusaArquivoConfiguracao(arquivo), "um arquivo só do dono nunca é recusado");

    entrada.grava(bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const std::optional<QString> recusa = rot::recusaArquivoConfiguracao(arquivo);
    exige(recusa.has_value() == !segredos.isEmpty(), "recusado exatamente quando guarda um segredo");
    if (recusa)
        for (const QString& segredo : segredos)
            exige(recusa->contains(segredo), "a recusa nomeia cada segredo");
    return 0;
}
