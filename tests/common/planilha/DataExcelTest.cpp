#include "common/planilha/DataExcel.h"
#include "common/Error.h"

#include <gtest/gtest.h>

namespace
{

struct CasoData {
    QDate data;
    double serial;
};

// Reference serials as spreadsheet programs show them, including the phantom
// 29 February 1900 that shifts every later date by one.
TEST(DataExcel, SerialDasDatasConhecidas)
{
    const CasoData casos[] = {
        { QDate(1900, 1, 1), 1 },
        { QDate(1900, 2, 28), 59 },
        { QDate(1900, 3, 1), 61 },
        { QDate(1970, 1, 1), 25569 },
        { QDate(2000, 2, 29), 36585 },
        { QDate(2026, 12, 13), 46369 },
        { QDate(9999, 12, 31), 2958465 },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(rot::serialExcel(caso.data), caso.serial) << caso.data.toString(Qt::ISODate).toStdString();
}

TEST(DataExcel, HoraViraFracaoDoDia)
{
    EXPECT_DOUBLE_EQ(rot::serialExcel(QDateTime(QDate(2026, 12, 13), QTime(18, 0))), 46369.75);
    EXPECT_DOUBLE_EQ(
        rot::serialExcel(QDateTime(QDate(2026, 12, 13), QTime(21, 30, 45))), 46369 + 77445.0 / 86400);
}

TEST(DataExcel, DataForaDoIntervaloRecusada)
{
    EXPECT_THROW(rot::serialExcel(QDate(1899, 12, 31)), rot::Error);
    EXPECT_THROW(rot::serialExcel(QDate()), rot::Error);
}

} // namespace
