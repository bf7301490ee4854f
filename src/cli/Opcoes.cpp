#include "cli/Opcoes.h"
#include "cli/Saida.h"

#include <QTextStream>

#include <QRegularExpression>

namespace rot::cli
{

Opcoes::Opcoes(QString comando, QString descricao, QList<Opcao> opcoes)
    : comando_(std::move(comando))
    , descricao_(std::move(descricao))
    , opcoes_(std::move(opcoes))
{
}

const Opcao* Opcoes::opcao(const QString& nome) const
{
    for (const Opcao& o : opcoes_)
        if (o.nome == nome)
            return &o;
    return nullptr;
}

bool Opcoes::le(const QStringList& argumentos)
{
    valores_.clear();
    erro_.clear();
    ajuda_ = false;
    const auto falha = [this](const QString& texto) {
        erro_ = texto;
        return false;
    };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& arg = argumentos[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            ajuda_ = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2)
            return falha(QStringLiteral("argumento inesperado: %1").arg(arg));
        QString nome = arg.mid(2);
        std::optional<QString> valor;
        if (const qsizetype igual = nome.indexOf(u'='); igual >= 0) {
            valor = nome.mid(igual + 1);
            nome.truncate(igual);
        }
        const Opcao* o = opcao(nome);
        if (!o)
            return falha(QStringLiteral("opção desconhecida: --%1").arg(nome));
        if (valores_.contains(nome))
            return falha(QStringLiteral("a opção --%1 foi dada mais de uma vez").arg(nome));
        if (o->valor.isEmpty()) {
            if (valor)
                return falha(QStringLiteral("a opção --%1 não leva valor").arg(nome));
            valores_.insert(nome, QStringLiteral("1"));
            continue;
        }
        if (!valor) {
            if (i + 1 >= argumentos.size())
                return falha(QStringLiteral("falta o valor da opção --%1").arg(nome));
            valor = argumentos[++i];
        }
        valores_.insert(nome, *valor);
    }
    if (ajuda_)
        return true;
    for (const Opcao& o : opcoes_)
        if (o.obrigatoria && !valores_.contains(o.nome))
            return falha(QStringLiteral("falta a opção --%1").arg(o.nome));
    return true;
}

QString Opcoes::valor(const QString& nome) const
{
    if (valores_.contains(nome))
        return valores_.value(nome);
    const Opcao* o = opcao(nome);
    return o ? o->padrao : QString();
}

QString Opcoes::textoAjuda() const
{
    QString texto = QStringLiteral("Uso: %1 [opções]\n%2\n\nOpções:\n").arg(comando_, descricao_);
    QList<QPair<QString, QString>> linhas;
    qsizetype largura = 0;
    for (const Opcao& o : opcoes_) {
        const QString forma = formaOpcao(o);
        linhas.append({ forma, descricaoOpcao(o) });
        largura = std::max(largura, forma.size());
    }
    linhas.append({ QStringLiteral("-h, --help"), QStringLiteral("Mostra esta ajuda.") });
    largura = std::max<qsizetype>(largura, 10);
    for (const auto& [forma, descricao] : linhas)
        texto += QStringLiteral("  %1  %2\n").arg(forma.leftJustified(largura), descricao);
    return texto;
}

QString formaOpcao(const Opcao& opcao)
{
    return QStringLiteral("--%1%2").arg(opcao.nome, opcao.valor.isEmpty() ? QString() : u' ' + opcao.valor);
}

QString descricaoOpcao(const Opcao& opcao)
{
    if (opcao.obrigatoria)
        return opcao.descricao + QStringLiteral(" (obrigatória)");
    if (!opcao.padrao.isEmpty())
        return opcao.descricao + QStringLiteral(" (padrão: %1)").arg(opcao.padrao);
    return opcao.descricao;
}

std::optional<QDate> dataEstrita(const QString& texto)
{
    static const QRegularExpression formato(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    if (!formato.match(texto).hasMatch())
        return std::nullopt;
    const QDate data = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<qlonglong> leEmpresa(const Opcoes& opcoes, QString& erro)
{
    bool ok = false;
    const qlonglong empresa = opcoes.valor(QStringLiteral("empresa")).toLongLong(&ok);
    if (!ok || empresa <= 0) {
        erro = QStringLiteral("--empresa deve ser um código de empresa: %1")
                   .arg(opcoes.valor(QStringLiteral("empresa")));
        return std::nullopt;
    }
    return empresa;
}

std::optional<Periodo> lePeriodo(const Opcoes& opcoes, QString& erro)
{
    const std::optional<QDate> inicio = dataEstrita(opcoes.valor(QStringLiteral("de")));
    const std::optional<QDate> fim = dataEstrita(opcoes.valor(QStringLiteral("ate")));
    if (!inicio) {
        erro = QStringLiteral("--de não é uma data AAAA-MM-DD: %1").arg(opcoes.valor(QStringLiteral("de")));
        return std::nullopt;
    }
    if (!fim) {
        erro = QStringLiteral("--ate não é uma data AAAA-MM-DD: %1").arg(opcoes.valor(QStringLiteral("ate")));
        return std::nullopt;
    }
    if (*inicio > *fim) {
        erro = QStringLiteral("o período começa (%1) depois de terminar (%2)")
                   .arg(opcoes.valor(QStringLiteral("de")), opcoes.valor(QStringLiteral("ate")));
        return std::nullopt;
    }
    return Periodo { *inicio, *fim };
}

int recusaArgumentos(const QString& comando, const QString& motivo)
{
    QTextStream(stderr) << comando << ": " << motivo << "\nUse --help para ver as opções.\n";
    return SaidaArgumentos;
}

std::optional<int> leArgumentos(Opcoes& opcoes, const QStringList& argumentos)
{
    if (!opcoes.le(argumentos.mid(1)))
        return recusaArgumentos(argumentos.value(0), opcoes.erro());
    if (opcoes.ajudaPedida()) {
        QTextStream(stdout) << opcoes.textoAjuda();
        return SaidaOk;
    }
    return std::nullopt;
}

Opcao opcaoEmpresa()
{
    return { .nome = "empresa", .valor = "N", .descricao = "Código da empresa.", .obrigatoria = true };
}

Opcao opcaoDe()
{
    return {
        .nome = "de", .valor = "DATA", .descricao = "Início do período (AAAA-MM-DD).", .obrigatoria = true
    };
}

Opcao opcaoAte()
{
    return { .nome = "ate",
        .valor = "DATA",
        .descricao = "Fim do período, incluído (AAAA-MM-DD).",
        .obrigatoria = true };
}

Opcao opcaoDsn()
{
    return {
        .nome = "dsn", .valor = "CONNINFO", .descricao = "Conexão do libpq (sem ela, as variáveis PG*)."
    };
}

} // namespace rot::cli
