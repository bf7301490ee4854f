#pragma once
// Printing a grid as the user sees it (shown columns in their order, the filter and
// sort applied): A4 landscape, 12.7 mm margins with the page header and footer 6.35 mm
// from the edges, grey column captions, columns fitted to the page width.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPainter;
class QPrinter;
class QPrintPreviewDialog;
class QTableView;

namespace rot::ui
{

// Widths of the shown columns (each as wide as its text needs) fitted to the page:
// stretched in proportion when they leave room; when they do not fit, the widest are
// narrowed to one common width, so that short columns (dates, numbers) stay readable.
QList<double> ajustaLarguras(const QList<double>& larguras, double larguraPagina);

class ImpressaoGrade : public QObject
{
    Q_OBJECT
public:
    ImpressaoGrade(QTableView& grade, QObject* parent = nullptr);

    // Text at the left of every page header (the window's title, for example).
    void setTitulo(const QString& titulo) { titulo_ = titulo; }
    void setSubtitulo(const QString& subtitulo) { subtitulo_ = subtitulo; }

    // The page setup above, on any printer.
    static void configura(QPrinter& impressora);
    // Prints every shown row; returns the number of pages.
    int imprime(QPrinter& impressora) const;
    // Opens the print preview, maximised, without waiting for it to close.
    QPrintPreviewDialog* visualiza(QWidget* janela);

private:
    QTableView& grade_;
    QString titulo_;
    QString subtitulo_;
    QPointer<QPrintPreviewDialog> preview_;
};

} // namespace rot::ui
