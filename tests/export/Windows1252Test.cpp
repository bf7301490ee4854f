// The planners' code page, character by character.
#include "export/Windows1252.h"

#include <QString>

#include <gtest/gtest.h>

using rot::ParaWindows1252;

TEST(Windows1252, TabelaDeCaracteres)
{
    const struct {
        QString texto;
        QByteArray bytes;
    } casos[] = {
        { QStringLiteral("RUA A123 -./\\'"), "RUA A123 -./\\'" },
        { QStringLiteral("\r\n\t"), "\r\n\t" },
        { QStringLiteral("ç Ç ã õ é ê ü ñ ß ÿ"), "\xE7 \xC7 \xE3 \xF5 \xE9 \xEA \xFC \xF1 \xDF \xFF" },
        { QStringLiteral("\u00A0°ª£"), "\xA0\xB0\xAA\xA3" },
        // the 0x80-0x9F row of the code page
        { QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ"), "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E" },
        { QStringLiteral("‘’“”•–—˜™š›œžŸ"), "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F" },
        // no byte for them: "?", one per UTF-16 unit so widths stay
        { QStringLiteral("ā ł Ω 中"), "? ? ? ?" },
        { QStringLiteral("\u0081\u0090"), "??" },
        { QStringLiteral("a😀b"), "a??b" },
        { QString(), QByteArray() },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ParaWindows1252(caso.texto), caso.bytes) << caso.texto.toStdString();
}
