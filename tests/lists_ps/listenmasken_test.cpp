/*
 * Drives the list masks through the real main window: each test fills a competition file, opens
 * it, picks a menu entry and compares what the mask shows with the stored rows. The fixture writes
 * the file through its own connection and turns list rows and column heads into plain texts for
 * comparison. Ranking, pairing and participant lists are read and printed, the header editor is
 * typed into and read back from the file, and the overall list is checked for the parts it offers.
 * Keys matter throughout: Esc leaves a mask, while F2 saves in the editor and does nothing on a
 * list.
 */
#include "lists_ps/listenkopf.h"
#include "platform/maskenberichtsliste.h"
#include "tests/hilfe/maskentest.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

// The main window with a parallel-slalom file of two groups, driven through the "Listen" menu.
class Listenschirm : public Maskentest {
protected:
    void datei(const std::function<void(Verbindung&)>& fuellen)
    {
        pfad = PSDateiAnlegen(daten, QStringLiteral("Cup"));
        {
            // The inner block lets go of this connection before the window opens the same file.
            auto v = Verbindung::oeffnen(pfad);
            fuellen(*v);
        }
        oeffnen(pfad);
    }
    static int tn(Verbindung& v, int g, const QString& name, Wert startnr, double punkte = 0)
    {
        // The club is stored with blanks around it on purpose: the ranking shows it as stored, the
        // participants' list without them. An empty Wert as start number means that none has been
        // drawn yet.
        v.ausfuehren(
            "insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, verein, verband, punkte, "
            "startnr) values (?, ?, 'Eva', 'W', 2002, ' SV Au ', 'VSV', ?, ?)",
            {g, name, punkte, startnr});
        // Heats and times refer to racers by this id.
        return static_cast<int>(v.letzteId());
    }
    // Two groups, "Herren" sorted before "Damen"; a decided final in each.
    void zweiGruppen()
    {
        datei([](Verbindung& v) {
            v.ausfuehren("insert into gruppen values (1, 'Damen', 2, 0)");
            v.ausfuehren("insert into gruppen values (2, 'Herren', 1, 0)");
            // A group without racers, which the selection box must leave out.
            v.ausfuehren("insert into gruppen values (3, 'Leer', 3, 0)");
            const int a = tn(v, 1, "Auer", 1), b = tn(v, 1, "Brandl", 2), c = tn(v, 2, "Czerny", 3),
                      d = tn(v, 2, "Drexler", 4);
            const char* heat =
                "insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_teilnehmer1, "
                "id_teilnehmer2, sieger) values (?, 2, 1, 1, ?, ?, ?, ?)";
            // The last value is the stored winner: Brandl for Damen, Czerny for Herren.
            v.ausfuehren(heat, {1, "r", a, b, b});
            v.ausfuehren(heat, {2, "b", c, d, c});
            const char* zeit = "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, "
                               "id_teilnehmer, ergcode, zeit) values (1, 2, 1, 1, ?, ?, ?, ?)";
            v.ausfuehren(zeit, {1, a, 0, 30.10});
            v.ausfuehren(zeit, {1, b, 0, 30.00});
            v.ausfuehren(zeit, {2, a, 0, 31.00});
            // Brandl's second run has result code 3 and no time; the pairing list shows it as
            // "Dis".
            v.ausfuehren(zeit, {2, b, 3, 0.0});
        });
    }
    Berichtsliste* liste(const char* name) const { return c<Berichtsliste>(name); }
    // Every row's cells from column 2 on, joined by "|".
    QStringList zeilen(const char* name) const
    {
        QStringList l;
        Berichtsliste* t = liste(name);
        for (int i = 0; i < t->anzahl(); ++i) {
            QStringList zellen;
            // Column 0 is left out, so a text standing there has to be checked separately.
            for (int s = 1; s < t->spaltenanzahl(); ++s)
                zellen << t->topLevelItem(i)->text(s);
            l << zellen.join('|');
        }
        return l;
    }
    QStringList koepfe(const char* name) const
    {
        QStringList l;
        // A column that is hidden or has no width gets "(0)" behind its title, so one comparison
        // covers titles and visibility.
        Berichtsliste* t = liste(name);
        for (int s = 1; s < t->spaltenanzahl(); ++s)
            l << t->headerItem()->text(s) + (t->isColumnHidden(s) || t->columnWidth(s) == 0 ? "(0)" : "");
        return l;
    }
    void gruppeWaehlen(const char* box, int index)
    {
        auto* a = c<Auswahlbox>(box);
        a->setFocus();
        // Index 0 presses Home, any other index presses End, so just the first and the last group
        // can be reached. With two groups in the box, 1 is the second. The box needs the focus
        // before it gets the key.
        QTest::keyClick(a, index == 0 ? Qt::Key_Home : Qt::Key_End);
    }
    // Kept so that a test can open the file again and look at what was stored.
    QString pfad;
};

} // namespace

TEST_F(Listenschirm, RankingByGroupAndItsDocument)
{
    zweiGruppen();
    ASSERT_TRUE(erreichbar(*f, "ListenRangliste"));
    f->menuepunkt("ListenRangliste");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSRangliste");
    EXPECT_EQ(f->titel(), "Ranglisten");
    EXPECT_EQ(c<QLabel>("Label001")->text(), "Gruppe");
    // The box follows the sort value, not the id: Herren has 1, Damen 2.
    EXPECT_EQ(c<Auswahlbox>("PSRanglisteGruppe")->eintraege(), (QStringList{"Herren", "Damen"}));
    EXPECT_EQ(koepfe("RliTabelle"), (QStringList{"Rang", "Name", "m/w", "Jg.", "Verein", "Verband"}));
    // The first group is shown at once, without a selection.
    EXPECT_EQ(zeilen("RliTabelle"),
              (QStringList{"1|Czerny Eva|W|2002| SV Au |VSV", "2|Drexler Eva|W|2002| SV Au |VSV"}));
    // The key is the row's place counted from 1 with a "T" behind it, so index 1 gives "2T".
    EXPECT_EQ(liste("RliTabelle")->zeilenschluessel(1), "2T");

    gruppeWaehlen("PSRanglisteGruppe", 1);
    EXPECT_EQ(zeilen("RliTabelle").first(), "1|Brandl Eva|W|2002| SV Au |VSV");

    klicken("PSRangliste_drucken");
    EXPECT_TRUE(QFile::exists(QDir(daten).filePath("Cup-Rangliste.pdf")));
    // Printing must not reset the chosen group: the list still shows Damen.
    EXPECT_EQ(zeilen("RliTabelle").first(), "1|Brandl Eva|W|2002| SV Au |VSV");
    EXPECT_EQ(meldungen(), QStringList());

    taste(Qt::Key_F2); // nothing on a list
    EXPECT_EQ(f->zustand().AktiveMaske, "PSRangliste");
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->titel(), "");
    EXPECT_FALSE(c("FramePSRangliste"));
}

TEST_F(Listenschirm, PairingRowsColoursAndTotals)
{
    zweiGruppen();
    f->menuepunkt("ListenPaarungsliste");
    EXPECT_EQ(f->titel(), "Paarungslisten");
    gruppeWaehlen("PSPaarungslisteGruppe", 1);
    // Auer's total is 30.10 + 31.00 = 61.10, shown as 1:01,10. Brandl has no valid second run and
    // is given 31.50, the opponent's 31.00 plus 0.50, which makes 61.50 and the difference of
    // 0,40. A blank row closes the heat.
    EXPECT_EQ(zeilen("PliTabelle"), (QStringList{"Finale|Auer Eva - 1|30,10|30,00|2 - Brandl Eva", "||31,00|Dis|",
                                                 "||1:01,10|1:01,50|+ 0,40", "||||"}));
    Berichtsliste* t = liste("PliTabelle");
    QTreeWidgetItem* kopf = t->topLevelItem(0);
    EXPECT_TRUE(kopf->font(1).bold());
    EXPECT_EQ(kopf->foreground(1).color(), QColor(0, 0, 255));
    EXPECT_FALSE(kopf->font(2).bold());
    // Bold follows the winner stored with the heat: the totals favour Auer, yet Brandl is marked.
    EXPECT_TRUE(kopf->font(5).bold()); // the winner
    // Participant 1 on red ("r") in run 1, on blue in run 2; "Dis" keeps the list's colour.
    EXPECT_EQ(kopf->foreground(3).color(), QColor(255, 0, 0));
    EXPECT_EQ(kopf->foreground(4).color(), QColor(0, 0, 255));
    // Row 1 is the second run, where Auer's time changes from red to blue.
    EXPECT_EQ(t->topLevelItem(1)->foreground(3).color(), QColor(0, 0, 255));
    EXPECT_NE(t->topLevelItem(1)->foreground(4).color(), QColor(255, 0, 0));
    // The blank row takes part in the counting of the keys.
    EXPECT_EQ(t->zeilenschluessel(3), "4T");
}

TEST_F(Listenschirm, PairingTotalsMarkTheRunThatCountsOtherwise)
{
    datei([](Verbindung& v) {
        // The file has no groups, so racers, heat and times carry group 0 and no group is selected
        // below.
        const int a = tn(v, 0, "Auer", 1), b = tn(v, 0, "Brandl", 2);
        v.ausfuehren("insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, lauf, id_teilnehmer1, "
                     "id_teilnehmer2, sieger) values (0, 2, 1, 1, 'r', ?, ?, ?)",
                     {a, b, b});
        const char* zeit = "insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, "
                           "id_teilnehmer, ergcode, zeit) values (0, 2, 1, 1, ?, ?, 0, ?)";
        v.ausfuehren(zeit, {1, a, 28.23});
        v.ausfuehren(zeit, {1, b, 25.03});
        v.ausfuehren(zeit, {2, a, 28.50});
        v.ausfuehren(zeit, {2, b, 28.60});
    });
    f->menuepunkt("ListenPaarungsliste");
    // Auer's first run counts as 25.03 + 0.50 = 25.53 instead of 28.23, hence the ring behind it.
    // The totals are 25.53 + 28.50 = 54.03 and 25.03 + 28.60 = 53.63, and the difference of 0,40
    // stands on Auer's side. The last two rows look alike here because the legend is written in
    // column 0.
    EXPECT_EQ(zeilen("PliTabelle"), (QStringList{"Finale|Auer Eva - 1|28,23\u00b0|25,03|2 - Brandl Eva",
                                                 "||28,50|28,60|", "|+ 0,40|54,03|53,63|", "||||", "||||"}));
    QTreeWidgetItem* legende = liste("PliTabelle")->topLevelItem(4);
    EXPECT_EQ(legende->text(0), "\u00b0 gewertet: Gegnerzeit + Penaltyzeit");
    EXPECT_TRUE(legende->isFirstColumnSpanned());
    // The ring leaves the colour of the run alone: the cell is still red.
    EXPECT_EQ(liste("PliTabelle")->topLevelItem(0)->foreground(3).color(), QColor(255, 0, 0));
}

TEST_F(Listenschirm, ParticipantsWithoutGroupsBeforeTheDraw)
{
    datei([](Verbindung& v) {
        // Inserted neither by points nor by name, so the expected order 3,00, 12,50, 999,99 can
        // come only from sorting by points.
        tn(v, 0, "Zeller", Wert(), 12.5);
        tn(v, 0, "Amann", Wert(), 999.99);
        tn(v, 0, "Moser", Wert(), 3);
    });
    ASSERT_TRUE(erreichbar(*f, "ListenTeamliste"));
    f->menuepunkt("ListenTeamliste");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSTeilnehmerliste");
    EXPECT_EQ(f->titel(), "Teilnehmerliste");
    // Without groups the mask has neither the label nor the selection box.
    EXPECT_FALSE(c("Label001"));
    EXPECT_FALSE(c("PSTeilnehmerlisteGruppe"));
    // No racer has a start number, so that column is closed and its cells are empty, which is why
    // the rows below begin with "|".
    EXPECT_EQ(koepfe("TliTabelle"), (QStringList{"St-Nr(0)", "Name", "m/w", "Jg.", "Verein", "Verband", "Punkte"}));
    EXPECT_EQ(zeilen("TliTabelle"),
              (QStringList{"|Moser Eva|W|2002|SV Au|VSV|3,00", "|Zeller Eva|W|2002|SV Au|VSV|12,50",
                           "|Amann Eva|W|2002|SV Au|VSV|999,99"}));
    klicken("PSTeilnehmerliste_drucken");
    EXPECT_TRUE(QFile::exists(QDir(daten).filePath("Cup-Teilnehmerliste.pdf")));
    klicken("PSTeilnehmerliste_verwerfen");
    EXPECT_EQ(f->zustand().AktiveMaske, "");
}

TEST_F(Listenschirm, ListHeaderEditorStoresWhatIsTyped)
{
    zweiGruppen();
    ASSERT_TRUE(erreichbar(*f, "BearbeitenListenkopf"));
    f->menuepunkt("BearbeitenListenkopf");
    EXPECT_EQ(f->titel(), "Daten für Listenkopf");
    EXPECT_EQ(c<QLabel>("Label003")->text(), "Parallel-Slalom");
    EXPECT_EQ(c<QLabel>("Label021")->text().left(20), "Es müssen nicht alle");
    EXPECT_EQ(text("tbVeranstalter"), "");
    // The apostrophe has to survive both the saving and the reading back.
    tippen("tbVeranstalter", "Sportunion's Au");
    // Each of these three texts is longer than its field takes: 2 characters for the gates, 5 for
    // the start time, 4 for the start.
    tippen("tbAnzahlTore", "123");
    tippen("tbStartzeit", "10:30:00");
    tippen("tbStart", "12345");
    EXPECT_EQ(text("tbAnzahlTore"), "12");
    EXPECT_EQ(text("tbStartzeit"), "10:30");
    EXPECT_EQ(text("tbStart"), "1234");
    taste(Qt::Key_F2);
    EXPECT_EQ(f->zustand().AktiveMaske, "");

    f->menuepunkt("BearbeitenListenkopf");
    EXPECT_EQ(text("tbVeranstalter"), "Sportunion's Au");
    // Typed and then dropped with Esc. The mask is opened and saved once more afterwards, so a
    // leftover text would end up in the file.
    tippen("tbWetter", "sonnig");
    taste(Qt::Key_Escape);
    f->menuepunkt("BearbeitenListenkopf");
    klicken("BearbeitenListenkopf_speichern");
    auto v = Verbindung::oeffnen(pfad);
    // Two saves, by key and by button, still leave a single row.
    EXPECT_EQ(v->wert("select count(*) from listenkopf").alsInt(), 1);
    const Listenkopf k = *ListenkopfLesen(*v);
    EXPECT_EQ(k[0], "Sportunion's Au");
    EXPECT_EQ(k[15], "12");
    EXPECT_EQ(k[17], ""); // the typing dropped with Esc
    EXPECT_EQ(meldungen(), QStringList());
}

TEST_F(Listenschirm, OverallListOffersWhatExists)
{
    // One racer without start number, heat or times, so there is nothing to print but the
    // participants.
    datei([](Verbindung& v) { tn(v, 0, "Zeller", Wert()); });
    ASSERT_TRUE(erreichbar(*f, "ListenGesamtliste"));
    f->menuepunkt("ListenGesamtliste");
    EXPECT_EQ(f->titel(), "Gesamtliste");
    EXPECT_EQ(c<QAbstractButton>("GL_Teamliste")->text(), "Teilnehmerlliste");
    EXPECT_TRUE(an("GL_Teamliste") && aktiv("GL_Teamliste"));
    // A part without data is neither ticked nor open to ticking.
    for (const char* name : {"GL_Listenkopf", "GL_Baumansicht", "GL_Paarungsliste", "GL_Rangliste"}) {
        EXPECT_FALSE(an(name)) << name;
        EXPECT_FALSE(aktiv(name)) << name;
    }
    klicken("Gesamtliste_drucken");
    const QString pdf = QDir(daten).filePath("Cup-Ergebnisliste.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // Printing leaves this mask open; Esc closes it.
    EXPECT_EQ(f->zustand().AktiveMaske, "Gesamtliste");
    taste(Qt::Key_Escape);
    EXPECT_EQ(f->zustand().AktiveMaske, "");
}
