#include "common/SegredosConfiguracao.h"

#include <libpq-fe.h>
#include <memory>
#include <QFileInfo>
#include <QSettings>

namespace rot
{

namespace
{

bool nomeDeSenha(const QString& chave)
{
    return chave.contains(QLatin1String("senha"), Qt::CaseInsensitive)
        || chave.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// libpq's own reading of a connection string, in both of its forms (key=value and URI).
bool conexaoComSenha(const QString& conninfo)
{
    char* erro = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> opcoes(
        PQconninfoParse(conninfo.toUtf8().constData(), &erro), &PQconninfoFree);
    PQfreemem(erro);
    if (!opcoes)
        // Unreadable: whatever it holds may be a password.
        return !conninfo.trimmed().isEmpty();
    for (const PQconninfoOption* o = opcoes.get(); o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            return true;
    return false;
}

} // namespace

QStringList segredosPreenchidos(const QString& arquivo)
{
    QStringList segredos;
    const QSettings settings(arquivo, QSettings::IniFormat);
    for (const QString& chave : settings.allKeys()) {
        const QString valor = settings.value(chave).toString();
        if (valor.isEmpty())
            continue;
        const QString nome = chave.section(u'/', -1);
        if (nomeDeSenha(nome)
            || (nome.compare(QLatin1String("dsn"), Qt::CaseInsensitive) == 0 && conexaoComSenha(valor)))
            segredos << chave;
    }
    return segredos;
}

std::optional<QString> recusaArquivoConfiguracao(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (arquivo.isEmpty() || !info.exists() || !(info.permissions() & QFileDevice::ReadOther))
        return std::nullopt;
    const QStringList segredos = segredosPreenchidos(arquivo);
    if (segredos.isEmpty())
        return std::nullopt;
    return QStringLiteral("o arquivo de configuração %1 guarda uma senha (%2) e qualquer usuário da máquina "
                          "pode lê-lo. Retire a leitura dos outros usuários (chmod o-r %1) ou tire a senha "
                          "do arquivo.")
        .arg(arquivo, segredos.join(QStringLiteral(", ")));
}

} // namespace rot
