#include "export/sefaz/CenarioSefaz.h"

#include "common/Texto.h"
#include "console/ColunasConsole.h"
#include "console/DadosConsole.h"
#include "console/ListasPedidos.h"

#include <QDate>

namespace rot::test
{

std::unique_ptr<SimuladorServicos> SefazTest::simulador_;

QString digitos(const char* cgc)
{
    return SoNumeros(QString::fromLatin1(cgc));
}

QByteArray respostaCadastro(
    const QString& cStat, const QList<std::pair<QString, QString>>& registros, const QString& xNome)
{
    QString texto
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons>"
                         "<verAplic>SP_SIM</verAplic><cStat>%1</cStat><xMotivo>%2</xMotivo><UF>SP</UF>")
              .arg(cStat,
                  cStat == QLatin1String("111") || cStat == QLatin1String("112")
                      ? QStringLiteral("Consulta cadastro com uma ocorrência")
                      : QStringLiteral("Rejeição"));
    for (const auto& [ie, cSit] : registros)
        texto += QStringLiteral("<infCad><IE>%1</IE><CNPJ>00000000000000</CNPJ><UF>SP</UF><cSit>%2</cSit>"
                                "<xNome>%3</xNome><ender><xLgr>RUA A</xLgr><nro>1</nro><cMun>3509502</cMun>"
                                "<xMun>CAMPINAS</xMun><CEP>13010100</CEP></ender></infCad>")
                     .arg(ie, cSit, xNome);
    texto += QStringLiteral("</infCons></retConsCad>");
    return texto.toUtf8();
}

void SefazTest::SetUpTestSuite()
{
    simulador_ = std::make_unique<SimuladorServicos>();
    ASSERT_TRUE(simulador_->ok()) << simulador_->erro().toStdString();
}

void SefazTest::TearDownTestSuite()
{
    simulador_.reset();
}

void SefazTest::SetUp()
{
    DatabaseTest::SetUp();
    ASSERT_TRUE(simulador_ && simulador_->ok());
    simulador_->reinicia();
    cadastroConsole(db());
    empresaConsole(db(), 1, 1);
    empresaCorrente(db(), 1);
    db().exec(QStringLiteral("UPDATE norax_ven.categoria_pedido SET consulta_sit_cliente_sefaz = 1"));
    db().exec(
        QStringLiteral("INSERT INTO norax_ven.categoria_pedido (sequencial_categoria_pedido, descricao, "
                       "consulta_sit_cliente_sefaz) VALUES (2, 'Bonificação', 0)"));
    db().exec(
        QStringLiteral(
            "INSERT INTO norax_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, "
            "edoc_usuario, edoc_senha) VALUES (1, '127.0.0.1', :porta, 'GRUPO1', 'edoc', 'segredo-edoc')"),
        { { "porta", simulador_->porta(QStringLiteral("edoc")) } });
    simulador_->defineCredenciaisEdoc(QStringLiteral("edoc"), QStringLiteral("segredo-edoc"));
    for (const ClienteSefaz& c : kClientesSefaz) {
        db().exec(
            QStringLiteral("INSERT INTO norax_ven.entidade (id_entidade, nome) VALUES (:codigo, :nome)"),
            { { "codigo", c.codigo }, { "nome", QStringLiteral("Cliente %1").arg(c.codigo) } });
        db().exec(QStringLiteral(
                      "INSERT INTO norax_fin.cliente (codigo_cliente, id_entidade, razao_social, uf, cgc, "
                      "inscricao_estadual, tipo_pessoa, situacao) "
                      "VALUES (:codigo, :codigo, :nome, 'SP', :cgc, :ie, :tipo, 'A')"),
            { { "codigo", c.codigo }, { "nome", QStringLiteral("Cliente %1 Ltda").arg(c.codigo) },
                { "cgc", QString::fromLatin1(c.cgc) },
                { "ie", c.inscricao ? QVariant(QString::fromLatin1(c.inscricao)) : QVariant() },
                { "tipo", QString::fromLatin1(c.tipoPessoa) } });
    }
}

qlonglong SefazTest::pedidoDe(qlonglong numero, qlonglong cliente, int categoria)
{
    pedido(db(), { .numero = numero, .cliente = cliente });
    if (categoria != 1)
        db().exec(QStringLiteral("UPDATE norax_ven.pedido SET sequencial_categoria_pedido = :c "
                                 "WHERE sequencial_pedido = :p"),
            { { "c", categoria }, { "p", numero } });
    return numero;
}

std::unique_ptr<ModeloGrade> SefazTest::pendentesMarcados()
{
    auto modelo
        = std::make_unique<ModeloGrade>(colunasPendentes(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    modelo->carrega(
        abreListaPedidos(db(), ListaPedidos::Pendentes, { 1, QDate::currentDate(), QDate::currentDate() }));
    for (int i = 0; i < modelo->totalLinhas(); ++i)
        modelo->defineMarca(i, true);
    return modelo;
}

QVariant SefazTest::sintegra(qlonglong pedido)
{
    return db().scalar(
        QStringLiteral("SELECT situacao_sintegra FROM norax_ven.pedido WHERE sequencial_pedido = :p"),
        { { "p", pedido } });
}

qlonglong SefazTest::contagem(const QString& sql)
{
    return db().scalar(sql).toLongLong();
}

} // namespace rot::test
