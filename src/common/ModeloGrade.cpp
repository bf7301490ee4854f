#include "common/ModeloGrade.h"

#include "common/Error.h"
#include "common/PapeisGrade.h"

#include <QColor>

namespace rot
{

ModeloGrade::ModeloGrade(QList<ColunaLista> colunas, const QLocale& locale, QObject* parent)
    : QAbstractTableModel(parent)
    , colunas_(std::move(colunas))
    , camposColuna_(colunas_.size(), -1)
    , camposCompletos_(colunas_.size(), -1)
    , locale_(locale)
{
    for (int c = 0; c < colunas_.size(); ++c)
        if (colunas_[c].marcacao)
            colunaMarcacao_ = c;
}

int ModeloGrade::indiceCampo(const QString& campo) const
{
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloGrade::carrega(const Result& r)
{
    beginResetModel();
    resultado_ = r;
    deResultado_ = true;
    linhas_.clear();
    abre(r.columnNames(), r.rowCount());
    endResetModel();
}

void ModeloGrade::carrega(QStringList campos, QList<QVector<QVariant>> linhas)
{
    beginResetModel();
    resultado_ = Result();
    deResultado_ = false;
    const int total = int(linhas.size());
    linhas_ = std::move(linhas);
    abre(std::move(campos), total);
    endResetModel();
}

void ModeloGrade::abre(QStringList campos, int linhas)
{
    campos_ = std::move(campos);
    campoMarca_ = indiceCampo(QString::fromLatin1(campoMarcacao));
    if (campoMarca_ < 0) {
        campos_.append(QString::fromLatin1(campoMarcacao));
        campoMarca_ = int(campos_.size()) - 1;
    }
    // Reopening always clears the ticks, whatever the query returned.
    marcas_.assign(std::size_t(linhas), 0);
    ordenacao_.assign(std::size_t(colunas_.size()), std::nullopt);
    campoSituacao_ = indiceCampo(QStringLiteral("SITUACAO"));
    for (int c = 0; c < colunas_.size(); ++c) {
        camposColuna_[c] = indiceCampo(colunas_[c].campo);
        camposCompletos_[c]
            = colunas_[c].campoCompleto.isEmpty() ? -1 : indiceCampo(colunas_[c].campoCompleto);
    }
    aberto_ = true;
}

void ModeloGrade::fecha()
{
    beginResetModel();
    resultado_ = Result();
    deResultado_ = false;
    linhas_.clear();
    marcas_.clear();
    ordenacao_.assign(std::size_t(colunas_.size()), std::nullopt);
    aberto_ = false;
    endResetModel();
}

QVariant ModeloGrade::valorCampo(int linha, int campo) const
{
    if (campo == campoMarca_)
        return marcas_[std::size_t(linha)] ? 1 : 0;
    if (!deResultado_)
        return linhas_[linha].value(campo);
    if (campo < 0 || campo >= resultado_.columnCount())
        return {};
    try {
        return resultado_.value(linha, campo);
    } catch (const Error& e) {
        // A value the grid cannot read (a numeric NaN) shows empty; a paint must not throw.
        qWarning("%s", qUtf8Printable(e.message()));
        return {};
    }
}

QVariant ModeloGrade::valorColuna(int linha, int coluna) const
{
    return coluna == colunaMarcacao_ ? QVariant(marcado(linha) ? 1 : 0)
                                     : valorCampo(linha, camposColuna_[coluna]);
}

QVariant ModeloGrade::valorOrdenacao(int linha, int coluna) const
{
    if (linha < 0 || linha >= totalLinhas() || coluna < 0 || coluna >= colunas_.size())
        return {};
    if (coluna == colunaMarcacao_) // ticks change; they are not copied
        return valorColuna(linha, coluna);
    auto& copia = ordenacao_[std::size_t(coluna)];
    if (!copia) {
        QVector<QVariant> valores;
        valores.reserve(totalLinhas());
        for (int i = 0; i < totalLinhas(); ++i)
            valores.append(valorColuna(i, coluna));
        copia = std::move(valores);
    }
    return (*copia)[linha];
}

int ModeloGrade::coluna(const QString& campo) const
{
    for (int c = 0; c < colunas_.size(); ++c)
        if (colunas_[c].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant ModeloGrade::valor(int linha, const QString& campo) const
{
    if (linha < 0 || linha >= totalLinhas())
        return {};
    const int i = indiceCampo(campo);
    return i < 0 ? QVariant() : valorCampo(linha, i);
}

bool ModeloGrade::marcado(int linha) const
{
    return linha >= 0 && linha < totalLinhas() && marcas_[std::size_t(linha)];
}

void ModeloGrade::defineMarca(int linha, bool valor)
{
    if (linha < 0 || linha >= totalLinhas() || marcado(linha) == valor)
        return;
    marcas_[std::size_t(linha)] = valor ? 1 : 0;
    if (colunaMarcacao_ >= 0) {
        const QModelIndex i = index(linha, colunaMarcacao_);
        emit dataChanged(i, i, { Qt::CheckStateRole, Qt::EditRole });
    }
}

void ModeloGrade::defineMarcas(const QList<int>& linhas, const QList<bool>& valores)
{
    int primeira = -1;
    int ultima = -1;
    for (qsizetype k = 0; k < linhas.size() && k < valores.size(); ++k) {
        const int linha = linhas[k];
        if (linha < 0 || linha >= totalLinhas())
            continue;
        marcas_[std::size_t(linha)] = valores[k] ? 1 : 0;
        primeira = primeira < 0 ? linha : qMin(primeira, linha);
        ultima = qMax(ultima, linha);
    }
    if (primeira >= 0 && colunaMarcacao_ >= 0)
        emit dataChanged(index(primeira, colunaMarcacao_), index(ultima, colunaMarcacao_),
            { Qt::CheckStateRole, Qt::EditRole });
}

QList<int> ModeloGrade::linhasMarcadas() const
{
    QList<int> out;
    for (int i = 0; i < totalLinhas(); ++i)
        if (marcado(i))
            out.append(i);
    return out;
}

QList<QVariant> ModeloGrade::valoresMarcados(const QString& campo) const
{
    QList<QVariant> out;
    for (int i : linhasMarcadas())
        out.append(valor(i, campo));
    return out;
}

bool ModeloGrade::destacada(int linha) const
{
    if (destacadas_.isEmpty() || campoSituacao_ < 0 || linha < 0 || linha >= totalLinhas())
        return false;
    return destacadas_.contains(valorCampo(linha, campoSituacao_).toString());
}

namespace
{
QString estadoDestacado(const QString& situacao)
{
    if (situacao == u'C')
        return QStringLiteral("cancelado");
    if (situacao == u'R')
        return QStringLiteral("reprovado");
    return QStringLiteral("na situação %1").arg(situacao);
}
} // namespace

QString motivoDestaque(const QString& situacao)
{
    return QStringLiteral("Pedido %1.").arg(estadoDestacado(situacao));
}

QString ModeloGrade::legendaDestaque() const
{
    if (destacadas_.isEmpty())
        return {};
    QStringList estados;
    for (const QString& s : destacadas_)
        estados << estadoDestacado(s);
    const QString ultimo = estados.takeLast();
    return QStringLiteral("Em vermelho: pedido %1.")
        .arg(estados.isEmpty() ? ultimo
                               : estados.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultimo);
}

QString marcaCorte(const QString& cortado, const QString& inteiro)
{
    if (inteiro.size() <= cortado.size())
        return cortado;
    qsizetype comum = 0;
    while (comum < cortado.size() && cortado[comum] == inteiro[comum])
        ++comum;
    return cortado.left(comum) + u'…' + cortado.mid(comum);
}

QString ModeloGrade::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= totalLinhas() || coluna < 0 || coluna >= colunas_.size())
        return {};
    if (coluna == colunaMarcacao_)
        return marcado(linha) ? QStringLiteral("1") : QStringLiteral("0");
    const int campo = camposColuna_[coluna];
    if (campo < 0)
        return {};
    const QString t = textoValor(valorCampo(linha, campo), colunas_[coluna].formato, locale_);
    const int completo = camposCompletos_[coluna];
    return completo < 0 ? t : marcaCorte(t, valorCampo(linha, completo).toString());
}

QString ModeloGrade::dica(int linha, int coluna) const
{
    if (linha < 0 || linha >= totalLinhas() || coluna < 0 || coluna >= colunas_.size())
        return {};
    QStringList partes;
    const int campo = camposColuna_[coluna];
    const int completo = camposCompletos_[coluna];
    if (campo >= 0 && colunas_[coluna].formato == FormatoColuna::NomeArquivo) {
        const QString caminho = valorCampo(linha, campo).toString();
        if (caminho != texto(linha, coluna))
            partes << caminho;
    } else if (campo >= 0 && completo >= 0) {
        const QString inteiro = valorCampo(linha, completo).toString();
        if (inteiro.size() > valorCampo(linha, campo).toString().size())
            partes << inteiro;
    }
    if (destacada(linha))
        partes << motivoDestaque(valorCampo(linha, campoSituacao_).toString());
    return partes.join(u'\n');
}

int ModeloGrade::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : totalLinhas();
}

int ModeloGrade::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(colunas_.size());
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= totalLinhas() || index.column() >= colunas_.size())
        return {};
    const int linha = index.row();
    const int coluna = index.column();
    const bool ehMarcacao = coluna == colunaMarcacao_;
    switch (role) {
    case Qt::DisplayRole:
        return ehMarcacao ? QVariant() : QVariant(texto(linha, coluna));
    case Qt::EditRole:
        return valorColuna(linha, coluna);
    case Qt::CheckStateRole:
        return ehMarcacao ? QVariant(marcado(linha) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        return destacada(linha) ? corDestaque() : QColor(Qt::black);
    case Qt::ToolTipRole: {
        const QString t = dica(linha, coluna);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case Qt::TextAlignmentRole:
        switch (colunas_[coluna].formato) {
        case FormatoColuna::Numero:
        case FormatoColuna::Inteiro:
        case FormatoColuna::Decimal2:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case FormatoColuna::Data:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case FormatoColuna::NomeArquivo:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case FormatoColuna::Texto:
            return ehMarcacao ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

bool ModeloGrade::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != colunaMarcacao_ || index.row() >= totalLinhas())
        return false;
    bool marcar = false;
    if (role == Qt::CheckStateRole)
        marcar = value.toInt() == Qt::Checked;
    else if (role == Qt::EditRole)
        marcar = value.toInt() == 1;
    else
        return false;
    defineMarca(index.row(), marcar);
    return true;
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == colunaMarcacao_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colunas_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return colunas_[section].titulo;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == ui::PapelFormatoExibicao) {
        // read by the grid export, so the workbook shows the figures as the grid does
        const QString formato = formatoExibicao(colunas_[section].formato);
        if (!formato.isEmpty())
            return formato;
    }
    return {};
}

} // namespace rot
