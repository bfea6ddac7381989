/*
 * Checks how a participant's result in a team race becomes text, first the formatting function
 * alone over a table of codes and times, then the full lookup against a small competition file.
 * The second half stores two participants with one run each and reads them back from both sides
 * and for another race. The connection is closed near the end, so whatever follows must manage
 * without the file.
 */
#include "lists_team/teilnehmerergebnis.h"
#include "tests/lists_team/teamlistenhilfe.h"

TEST(TeamTeilnehmerErgebnis, ResultTextByCodeAndPointAsStored)
{
    struct Fall {
        Wert ergcode;
        double zeit;
        QString text;
    };
    // Code 0 shows the time, yet a time of 0.0 gives an empty text. With code 7 the 65.4 seconds
    // become 1:05,40 and a star. Code 9 and an unset code stay empty although a time is given.
    const std::vector<Fall> faelle{
        {0, 12.3, QStringLiteral("12,30")},
        {0, 0.0, QString()},
        {7, 65.4, QStringLiteral("1:05,40*")},
        {1, 0.0, QStringLiteral("NaS")},
        {2, 0.0, QStringLiteral("NiZ")},
        {3, 0.0, QStringLiteral("Dis")},
        {4, 0.0, QStringLiteral("---")},
        {5, 0.0, QStringLiteral("---")},
        {6, 0.0, QStringLiteral("---")},
        {9, 12.3, QString()},
        {Wert(), 12.3, QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ergcode.alsText().toStdString() + " " + std::to_string(f.zeit));
        EXPECT_EQ(TeamErgebnistext(f.ergcode, f.zeit), f.text);
    }

    // Through the stored rows: name by side, the point whatever the code.
    Teamlistenbewerb b;
    const int team = b.team(0, QStringLiteral("Adler"));
    const int huber =
        b.teilnehmer({.team = team, .nachname = QStringLiteral("Huber"), .vorname = QStringLiteral("Paul")});
    const int leer = b.teilnehmer({.team = team, .nachname = QStringLiteral("Maier"), .vorname = QString()});
    // Only Huber gets a start number, so the other participant covers the lookup without one.
    b.v().ausfuehren(QStringLiteral("update teilnehmer set startnr=12 where id_teilnehmer=?"), {huber});
    const Rennidentitaet r{0, 8, 1, 3};
    b.zeit(r, team, huber, 5, 0.0, 1);
    b.zeit(r, team, leer, 9, 30.0, 1);

    // The last argument is the side: 1 puts the start number behind the name, 2 puts it in front.
    auto e = TeamTeilnehmerErgebnisErmitteln(b.v(), r, team, huber, 1);
    EXPECT_EQ(e.name, QStringLiteral("Huber Paul - 12"));
    EXPECT_EQ(e.ergebnis, QStringLiteral("---"));
    EXPECT_EQ(e.punkt, 1);
    EXPECT_EQ(TeamTeilnehmerErgebnisErmitteln(b.v(), r, team, huber, 2).name, QStringLiteral("12 - Huber Paul"));
    // Missing first name and start number: the separators stay.
    e = TeamTeilnehmerErgebnisErmitteln(b.v(), r, team, leer, 2);
    EXPECT_EQ(e.name, QStringLiteral(" - Maier "));
    EXPECT_EQ(e.ergebnis, QString());
    EXPECT_EQ(e.punkt, 1);
    // Not run yet in another race: the name only.
    e = TeamTeilnehmerErgebnisErmitteln(b.v(), {0, 4, 1, 1}, team, huber, 1);
    EXPECT_EQ(e.name, QStringLiteral("Huber Paul - 12"));
    EXPECT_EQ(e.ergebnis, QString());
    EXPECT_EQ(e.punkt, 0);
    // An empty slot reads nothing, not even a closed file.
    b.z.BewerbVerbindung->schliessen();
    e = TeamTeilnehmerErgebnisErmitteln(b.v(), r, team, 0, 1);
    EXPECT_TRUE(e.name.isEmpty() && e.ergebnis.isEmpty() && e.punkt == 0);
}
