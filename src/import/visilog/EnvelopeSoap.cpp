#include "import/visilog/EnvelopeSoap.h"

#include "common/Error.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace rot::soap
{

namespace
{
const QString kEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kContexto = QStringLiteral("resposta SOAP");
} // namespace

QByteArray montaEnvelope(const QString& espacoNomes, const QString& operacao, const Argumentos& argumentos)
{
    QByteArray corpo;
    QXmlStreamWriter xml(&corpo);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
    xml.writeNamespace(kEnvelope, QStringLiteral("soap"));
    xml.writeStartElement(kEnvelope, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelope, QStringLiteral("Body"));
    // The operation element declares the service's namespace as the default one, so it
    // and its arguments carry no prefix.
    xml.writeStartElement(operacao);
    xml.writeDefaultNamespace(espacoNomes);
    for (const auto& [nome, valor] : argumentos)
        xml.writeTextElement(nome, valor);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return corpo;
}

QString leResultado(const QString& espacoNomes, const QString& operacao, const QByteArray& resposta)
{
    QXmlStreamReader xml(resposta);
    const QString elementoResultado = operacao + QStringLiteral("Result");
    bool envelope = false;
    bool falha = false;
    bool achou = false;
    QString resultado;
    QString faultstring;
    QString lendo; // the element whose text is being read
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            throw Error(
                QStringLiteral("A resposta do serviço traz uma declaração de tipo de documento (DTD), "
                               "que não é aceita."),
                kContexto);
        case QXmlStreamReader::EntityReference:
            throw Error(QStringLiteral("A resposta do serviço traz uma entidade não declarada."), kContexto);
        case QXmlStreamReader::StartElement:
            if (xml.namespaceUri() == kEnvelope && xml.name() == QLatin1String("Envelope"))
                envelope = true;
            else if (xml.namespaceUri() == kEnvelope && xml.name() == QLatin1String("Fault"))
                falha = true;
            else if (falha && xml.name() == QLatin1String("faultstring"))
                lendo = QStringLiteral("faultstring");
            else if (xml.namespaceUri() == espacoNomes && xml.name() == elementoResultado) {
                lendo = elementoResultado;
                achou = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (lendo == elementoResultado)
                resultado += xml.text();
            else if (!lendo.isEmpty())
                faultstring += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            lendo.clear();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("A resposta do serviço não é um envelope SOAP válido: %1 (linha %2).")
                        .arg(xml.errorString())
                        .arg(xml.lineNumber()),
            kContexto);
    if (falha)
        throw Error(QStringLiteral("O serviço respondeu com uma falha SOAP: %1").arg(faultstring.trimmed()),
            kContexto);
    if (!envelope || !achou)
        throw Error(
            QStringLiteral("A resposta do serviço não traz o resultado de %1.").arg(operacao), kContexto);
    return resultado;
}

} // namespace rot::soap
