// The list of the timing screen's notice: a time stays however many come after it, unreadable
// lines only count and make room for nothing but older noise, and a box that listed the times
// takes only them away.
#include "devices/onlinezeit.h"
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

TEST(Verworfenliste, VonHandEingetragenUndAuswahlenNachArt)
{
    Verworfenliste l;
    const QString rot12 = ZeitablageText({QStringLiteral("r"), 12, 21.0}, QStringLiteral("Datei belegt"));
    const QString blau12 = ZeitablageText({QStringLiteral("b"), 12, 22.0}, QStringLiteral("Datei belegt"));
    const QString ohne12 = ZeitablageText({QString(), 12, 23.0}, QStringLiteral("ohne Kurs"));
    const QString rot121 = ZeitablageText({QStringLiteral("r"), 121, 24.0}, QStringLiteral("Datei belegt"));
    l.zeit(rot12);
    l.zeit(blau12);
    l.zeit(ohne12);
    l.zeit(rot121);
    l.zeit(QStringLiteral("Getippte Zeit nicht gespeichert – Startnummer 12"));
    l.auswahl(QStringLiteral("Ausscheidung „Dis“ nicht übernommen"));
    l.unlesbar(QStringLiteral("x"));

    // Start number 12 on red: its red time and the one without a course; not blue, not 121.
    EXPECT_EQ(l.vonHand(12, QStringLiteral("r"), QStringLiteral("inzwischen von Hand eingetragen: 21,00")), 2);
    EXPECT_EQ(l.vonHand(0, QStringLiteral("b"), QStringLiteral("nichts")), 0) << "no start number names nobody";
    EXPECT_EQ(l.vonHandZeiten(), QStringList({rot12 + " – inzwischen von Hand eingetragen: 21,00",
                                              ohne12 + " – inzwischen von Hand eingetragen: 21,00"}));
    EXPECT_EQ(l.offeneZeiten(),
              QStringList({blau12, rot121, QStringLiteral("Getippte Zeit nicht gespeichert – Startnummer 12")}));
    EXPECT_EQ(l.auswahlen(), QStringList{QStringLiteral("Ausscheidung „Dis“ nicht übernommen")});
    EXPECT_EQ(l.zeilen().at(0), rot12 + " – inzwischen von Hand eingetragen: 21,00") << "the band marks it too";
    EXPECT_EQ(l.zeiten().size(), 5) << "the times as given, without the walks";

    l.zeitenGesehen();
    EXPECT_EQ(l.zeilen(), QStringList{QStringLiteral("Zeile nicht lesbar: x")});
}
