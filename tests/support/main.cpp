// Entry point of the core test programs: a QGuiApplication (spreadsheet cells carry
// fonts and colours), no widgets.
#include <gtest/gtest.h>
#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The suite runs as on a workstation set to plain C, or to the locale ROT_TESTE_LOCALE
    // names: files, workbooks and bodies must come out the same on either.
    qputenv("LC_ALL",
        qEnvironmentVariableIsEmpty("ROT_TESTE_LOCALE") ? QByteArray("C.UTF-8")
                                                        : qgetenv("ROT_TESTE_LOCALE"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
