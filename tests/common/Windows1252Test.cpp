// The planners' code page, character by character.
#include "common/Windows1252.h"

#include <QString>

#include <gtest/gtest.h>

using rot::DeWindows1252;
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

// Reading: every defined byte gives back the character that writes it, so a file read
// and written again keeps its bytes; the five undefined bytes read as U+FFFD, which is
// written as "?", never as the byte it came from.
TEST(Windows1252, LeituraDeCadaByte)
{
    const QByteArray indefinidos("\x81\x8D\x8F\x90\x9D");
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString lido = DeWindows1252(byte);
        ASSERT_EQ(lido.size(), 1) << b;
        if (indefinidos.contains(char(b))) {
            EXPECT_EQ(lido.at(0).unicode(), 0xFFFD) << b;
            EXPECT_EQ(ParaWindows1252(lido), QByteArray("?")) << b;
        } else {
            EXPECT_EQ(ParaWindows1252(lido), byte) << b;
        }
    }
    EXPECT_EQ(DeWindows1252(QByteArray("\x80\xE7\x9F\x81z")), QStringLiteral("€çŸ\uFFFDz"));
}
