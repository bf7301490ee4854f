// Field formatting of the fixed-width files.
#include "export/FormataCampo.h"

#include <gtest/gtest.h>

using namespace rot;

TEST(FormataCampo, AlfanumericoENumerico)
{
    const struct {
        QString texto;
        char tipo;
        int largura;
        QString esperado;
    } casos[] = {
        { "  ABC  ", 'A', 5, "ABC  " },
        { "ABCDEFG", 'A', 5, "ABCDE" },
        { "", 'A', 3, "   " },
        { "   ", 'A', 2, "  " },
        { "\tX\r\n", 'A', 3, "X  " }, // control characters trimmed like blanks
        { "12.5", 'N', 8, "000012.5" },
        { " 42 ", 'N', 5, "00042" },
        { "120.00", 'N', 5, "120.0" }, // longer numbers keep their first characters
        { ".50", 'N', 6, "000.50" },
        { "", 'N', 4, "0000" },
        { "-23.5505", 'A', 10, "-23.5505  " },
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataCampo(c.texto, c.tipo, c.largura), c.esperado)
            << c.texto.toStdString() << " " << c.tipo;
}
