#include "devices/zeilenpuffer.h"

#include <gtest/gtest.h>

namespace {
QStringList alleZeilen(QString& puffer, Geraetefamilie f)
{
    QStringList zeilen;
    while (auto z = NaechsteZeile(puffer, f))
        zeilen << *z;
    return zeilen;
}
} // namespace

TEST(Zeilenpuffer, AlgeSchneidetAnCr)
{
    QString puffer = QStringLiteral("n0012\r 0012 RT  00:00:23.45\r 00");
    EXPECT_EQ(alleZeilen(puffer, Geraetefamilie::Alge),
              (QStringList{QStringLiteral("n0012"), QStringLiteral(" 0012 RT  00:00:23.45")}));
    EXPECT_EQ(puffer, QStringLiteral(" 00"));
    puffer += QStringLiteral("13 C0\r\n");
    // A CR LF end leaves the LF at the start of the next ALGE line.
    EXPECT_EQ(alleZeilen(puffer, Geraetefamilie::Alge), QStringList{QStringLiteral(" 0013 C0")});
    EXPECT_EQ(puffer, QStringLiteral("\n"));
}

TEST(Zeilenpuffer, CrLfGeraete)
{
    for (Geraetefamilie f : {Geraetefamilie::TagHeuer, Geraetefamilie::Microgate}) {
        QString puffer = QStringLiteral("ID 540\r\nRR 1\r");
        EXPECT_EQ(alleZeilen(puffer, f), (QStringList{QStringLiteral("ID 540"), QStringLiteral("RR 1")}));
        EXPECT_TRUE(puffer.isEmpty());
        // The LF of the last line arrives with the next read and is dropped.
        puffer = QStringLiteral("\nRR 2\r\n");
        EXPECT_EQ(alleZeilen(puffer, f), QStringList{QStringLiteral("RR 2")});
        // A lone CR costs the next line its first character.
        puffer = QStringLiteral("A\rBCD\r\n");
        EXPECT_EQ(alleZeilen(puffer, f), (QStringList{QStringLiteral("A"), QStringLiteral("CD")}));
    }
}

TEST(Zeilenpuffer, UeberlangerRestWirdGanzHerausgenommen)
{
    QString puffer(20, u'7');
    EXPECT_FALSE(UeberlangerRest(puffer, 20));
    puffer += u'7';
    EXPECT_EQ(UeberlangerRest(puffer, 20), QString(21, u'7'));
    EXPECT_TRUE(puffer.isEmpty());
    // A complete line still to be cut is never taken with it.
    puffer = QString(30, u'1') + u'\r';
    EXPECT_FALSE(UeberlangerRest(puffer, 20));
}
