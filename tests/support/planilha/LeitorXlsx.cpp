// .xlsx read back by unzipping its parts and parsing the XML.
#include "support/planilha/LeituraPlanilha.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace teste
{

namespace
{

constexpr int UnzipMembroAusente = 11;

QByteArray parte(const QString& caminho, const QString& nome, bool opcional = false)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), caminho, nome });
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("unzip não terminou lendo " + nome.toStdString());
    if (opcional && unzip.exitCode() == UnzipMembroAusente)
        return {};
    if (unzip.exitCode() != 0)
        throw std::runtime_error("unzip não leu " + nome.toStdString());
    return unzip.readAllStandardOutput();
}

// Number formats every reader knows by id (those the writer may pick instead of a custom one).
QString formatoEmbutido(int id)
{
    switch (id) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 49:
        return QStringLiteral("@");
    default:
        throw std::runtime_error("formato embutido não previsto: " + std::to_string(id));
    }
}

// Day/month/year letters outside quoted text and brackets make a date format.
CelulaLida::Tipo tipoDoFormato(const QString& formato)
{
    QString codigo = formato;
    codigo.remove(QRegularExpression(QStringLiteral(R"("[^"]*"|\[[^\]]*\])")));
    codigo = codigo.toLower();
    if (!codigo.contains(u'd') && !codigo.contains(u'y'))
        return CelulaLida::Numero;
    return codigo.contains(u'h') || codigo.contains(u's') ? CelulaLida::DataHora : CelulaLida::Data;
}

QString textoDaData(double serial, CelulaLida::Tipo tipo)
{
    const double dias = std::floor(serial);
    const QDate base = dias < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate data = base.addDays(static_cast<qint64>(dias));
    if (tipo == CelulaLida::Data)
        return data.toString(QStringLiteral("yyyy-MM-dd"));
    const auto segundos = static_cast<int>(std::lround((serial - dias) * 86400));
    return data.toString(QStringLiteral("yyyy-MM-dd "))
        + QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

std::pair<int, int> referencia(const QString& ref)
{
    static const QRegularExpression padrao(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto m = padrao.match(ref);
    if (!m.hasMatch())
        throw std::runtime_error("referência inválida " + ref.toStdString());
    int coluna = 0;
    for (QChar c : m.captured(1))
        coluna = coluna * 26 + (c.unicode() - 'A' + 1);
    return { m.captured(2).toInt() - 1, coluna - 1 };
}

} // namespace

PlanilhaLida leXlsx(const QString& caminho)
{
    // Shared strings: the text of each <si>, runs concatenated.
    QStringList strings;
    {
        // Absent when no cell holds text.
        QXmlStreamReader xml(parte(caminho, QStringLiteral("xl/sharedStrings.xml"), true));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                strings.append(QString());
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                strings.last() += xml.readElementText();
        }
    }

    // Styles: custom format codes and each cell style's format id.
    std::map<int, QString> formatosProprios;
    std::vector<int> formatoDoEstilo;
    {
        QXmlStreamReader xml(parte(caminho, QStringLiteral("xl/styles.xml")));
        bool emCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                formatosProprios[xml.attributes().value(QLatin1String("numFmtId")).toInt()]
                    = xml.attributes().value(QLatin1String("formatCode")).toString();
            else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
                emCellXfs = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
                emCellXfs = false;
            else if (emCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
                formatoDoEstilo.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    auto codigoDoEstilo = [&](int estilo) {
        const int id = formatoDoEstilo.at(static_cast<std::size_t>(estilo));
        auto proprio = formatosProprios.find(id);
        return proprio != formatosProprios.end() ? proprio->second : formatoEmbutido(id);
    };

    // Sheets in workbook order; their parts through the workbook relationships.
    std::map<QString, QString> alvos;
    {
        QXmlStreamReader xml(parte(caminho, QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement
                && xml.name() == QLatin1String("Relationship"))
                alvos[xml.attributes().value(QLatin1String("Id")).toString()]
                    = xml.attributes().value(QLatin1String("Target")).toString();
    }
    PlanilhaLida planilha;
    std::vector<QString> partesAbas;
    {
        QXmlStreamReader xml(parte(caminho, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                AbaLida aba;
                aba.nome = xml.attributes().value(QLatin1String("name")).toString();
                planilha.abas.push_back(aba);
                partesAbas.push_back(QStringLiteral("xl/")
                    + alvos.at(xml.attributes().value(QLatin1String("r:id")).toString()));
            }
    }

    for (std::size_t a = 0; a < planilha.abas.size(); ++a) {
        AbaLida& aba = planilha.abas[a];
        QXmlStreamReader xml(parte(caminho, partesAbas[a]));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto atributos = xml.attributes();
            if (xml.name() == QLatin1String("col")) {
                const double largura = atributos.value(QLatin1String("width")).toDouble();
                for (int c = atributos.value(QLatin1String("min")).toInt();
                     c <= atributos.value(QLatin1String("max")).toInt(); ++c) {
                    aba.larguras[c - 1] = (largura * 7 - 5) / 7;
                    if (atributos.value(QLatin1String("hidden")) == QLatin1String("1"))
                        aba.colunasOcultas.push_back(c - 1);
                }
            } else if (xml.name() == QLatin1String("c")) {
                const auto posicao = referencia(atributos.value(QLatin1String("r")).toString());
                const QString tipo = atributos.value(QLatin1String("t")).toString();
                const int estilo = atributos.value(QLatin1String("s")).toInt();
                QString valor;
                while (xml.readNextStartElement())
                    if (xml.name() == QLatin1String("v"))
                        valor = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                CelulaLida celula;
                if (tipo == QLatin1String("s")) {
                    celula.tipo = CelulaLida::Texto;
                    celula.texto = strings.at(valor.toInt());
                } else if (tipo.isEmpty() || tipo == QLatin1String("n")) {
                    celula.formato = codigoDoEstilo(estilo);
                    celula.tipo = tipoDoFormato(celula.formato);
                    celula.numero = valor.toDouble();
                    if (celula.tipo != CelulaLida::Numero)
                        celula.texto = textoDaData(celula.numero, celula.tipo);
                } else {
                    throw std::runtime_error("tipo de célula inesperado " + tipo.toStdString());
                }
                aba.celulas[posicao] = celula;
            }
        }
        if (xml.hasError())
            throw std::runtime_error("XML inválido em " + partesAbas[a].toStdString());
    }
    return planilha;
}

} // namespace teste
