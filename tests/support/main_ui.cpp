// Entry point of the window test programs: one QApplication (offscreen under ctest)
// for windows, clipboard and print tests.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The suite runs as on a workstation set to plain C, or to the locale ROT_TESTE_LOCALE
    // names: files, workbooks and bodies must come out the same on either.
    qputenv("LC_ALL",
        qEnvironmentVariableIsEmpty("ROT_TESTE_LOCALE") ? QByteArray("C.UTF-8")
                                                        : qgetenv("ROT_TESTE_LOCALE"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
