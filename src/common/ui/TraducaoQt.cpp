#include "common/ui/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rot::ui
{

TraducaoQt::TraducaoQt()
{
    if (!QCoreApplication::instance())
        return;
    auto tradutor = std::make_unique<QTranslator>();
    // "qt" is the catalogue of every Qt module; "qtbase" alone when it is missing.
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (!tradutor->load(brasil, QStringLiteral("qt"), QStringLiteral("_"), pasta)
        && !tradutor->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"), pasta))
        return;
    if (QCoreApplication::installTranslator(tradutor.get()))
        tradutor_ = std::move(tradutor);
}

TraducaoQt::~TraducaoQt()
{
    if (tradutor_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(tradutor_.get());
}

} // namespace rot::ui
