// The list of the timing screen's notice: a time stays however many come after it, unreadable
// lines only count and make room for nothing but older noise, and a box that listed the times
// takes only them away.
#include "devices/verworfenliste.h"

#include <gtest/gtest.h>

TEST(Verworfenliste, ZeitenBleibenUnlesbaresZaehltNur)
{
    Verworfenliste l;
    for (int i = 1; i <= 5; ++i) {
        l.zeit(QStringLiteral("Zeit %1").arg(i));
        for (int k = 0; k < i; ++k)
            l.unlesbar(QStringLiteral("x%1").arg(i));
    }
    const QStringList zeiten{"Zeit 1", "Zeit 2", "Zeit 3", "Zeit 4", "Zeit 5"};
    const QStringList unlesbar{"Zeile nicht lesbar: x3 (3 Zeilen in Folge)",
                               "Zeile nicht lesbar: x4 (4 Zeilen in Folge)",
                               "Zeile nicht lesbar: x5 (5 Zeilen in Folge)"};
    EXPECT_EQ(l.zeilen(), QStringList({zeiten[0], zeiten[1], zeiten[2], unlesbar[0], zeiten[3], unlesbar[1], zeiten[4],
                                       unlesbar[2]}));
    EXPECT_EQ(l.zeiten(), zeiten);

    l.zeitenGesehen();
    EXPECT_EQ(l.zeilen(), unlesbar);
    EXPECT_TRUE(l.zeiten().isEmpty());
    l.zeit(QStringLiteral("Zeit 6"));
    l.gesehen();
    EXPECT_TRUE(l.leer());
}
