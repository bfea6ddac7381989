/*
 * Sets up a competition file in a temporary directory together with the application state the list
 * printers expect, and finds printed lines in the finished PDF. A test adds groups first, then
 * racers, heats and times, because the later rows need the ids returned by the earlier calls. If
 * it needs the counters in the state, it calls zaehlen after the last insert. After printing,
 * datei gives the path of the document and zeile puts the scattered texts of one printed line
 * together for comparison.
 */
#pragma once
// A parallel-slalom file for the list tests, filled row by row: groups, racers, heats and run times.
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/pdfpruefung.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

struct PSBewerb {
    PSBewerb()
    {
        pfad = PSDateiAnlegen(ordner.path(), QStringLiteral("Cup"));
        // The state holds the open connection, so the printers and the helpers below work on the
        // same file.
        z.BewerbVerbindung = Verbindung::oeffnen(pfad);
        z.Bewerbsart = QStringLiteral("PS");
        z.Bewerbsverzeichnis = ordner.path();
        z.Bewerbsdateiname = QStringLiteral("Cup");
        z.Bewerbsbezeichnung = QStringLiteral("Bezirkscup Parallelslalom");
        z.Veranstaltungsort = QStringLiteral("Hinterstoder");
        z.Veranstaltungsdatum = QStringLiteral("17.02.2024");
        z.Listenfusszeile = QStringLiteral("KandarelP - Test");
        z.Durchgaenge = 2;
        z.Auslosungnach = 1;
        z.Ausfahrenbisplatz = 4;
        // A text with a decimal comma, not a number.
        z.Penaltyzeit = QStringLiteral("0,50");
        z.Moduszeiterfassung = QStringLiteral("L");
    }
    Verbindung& v() { return *z.BewerbVerbindung; }

    int gruppe(const QString& name, int sort)
    {
        v().ausfuehren(QStringLiteral("insert into gruppen (gruppenname, sort) values (?, ?)"), {name, sort});
        return static_cast<int>(v().letzteId());
    }
    // One row of teilnehmer with defaults, so a test sets just what matters to it. The start
    // number is empty by default, which stands for a racer before the draw.
    struct Tn {
        QString nachname, vorname = QStringLiteral("Max");
        int gruppe = 0;
        Wert startnr = Wert();
        double qualizeit = 0;
        double punkte = 0;
        QString geschlecht = QStringLiteral("M");
        Wert jahrgang = 1999;
        Wert verein = QStringLiteral("SC Test");
        Wert verband = QStringLiteral("OSV");
    };
    int tn(const Tn& t)
    {
        // Stores the start number as given and leaves the running counter alone, so mixing both
        // forms of tn can give a number twice.
        v().ausfuehren(
            QStringLiteral("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, verein, "
                           "verband, punkte, qualizeit, startnr) values (?,?,?,?,?,?,?,?,?,?)"),
            {t.gruppe, t.nachname, t.vorname, t.geschlecht, t.jahrgang, t.verein, t.verband, t.punkte, t.qualizeit,
             t.startnr});
        return static_cast<int>(v().letzteId());
    }
    // A racer by surname alone, in group g.
    int tn(const QString& nachname, int g = 0, double qualizeit = 0)
    {
        Tn t;
        t.nachname = nachname;
        t.gruppe = g;
        t.qualizeit = qualizeit;
        // Counts up before use, so the first racer gets 1 and later ones follow in the order of
        // the calls.
        t.startnr = ++startnummer;
        return tn(t);
    }
    void heat(int g, int runde, int umplatz, int rennen, int t1, int t2, int sieger = 0, const QString& lauf = "r")
    {
        // The winner is given as a participant id; the default 0 belongs to no racer added by tn.
        v().ausfuehren(QStringLiteral("insert into psheats (id_gruppe, rundederletzten, umplatz, rennen, lauf, "
                                      "id_teilnehmer1, id_teilnehmer2, sieger) values (?,?,?,?,?,?,?,?)"),
                       {g, runde, umplatz, rennen, lauf, t1, t2, sieger});
    }
    void zeit(int g, int runde, int umplatz, int rennen, int durchgang, int t, int code, double sekunden)
    {
        // One row for one racer in one run, so a heat with two runs takes four calls.
        v().ausfuehren(QStringLiteral("insert into pszeiten (id_gruppe, rundederletzten, umplatz, rennen, durchgang, "
                                      "id_teilnehmer, ergcode, zeit) values (?,?,?,?,?,?,?,?)"),
                       {g, runde, umplatz, rennen, durchgang, t, code, sekunden});
    }
    // The counters the menu refresh keeps.
    void zaehlen()
    {
        // Counts groups that have racers, not rows of gruppen: an empty group and racers in group
        // 0 add nothing. Rows inserted later do not change the counters until the next call.
        z.AnzahlGruppenMitTeilnehmern =
            v().wert(QStringLiteral("select count(distinct id_gruppe) from teilnehmer where id_gruppe<>0")).alsInt();
        z.AnzahlBewerbsteilnehmer = v().wert(QStringLiteral("select count(*) from teilnehmer")).alsInt();
        z.AnzahlZeiten = v().wert(QStringLiteral("select count(*) from pszeiten")).alsInt();
        // A single racer with a start number is enough.
        z.StartnummernVorhanden =
            v().wert(QStringLiteral("select count(*) from teilnehmer where startnr is not null")).alsInt() > 0;
    }
    QString datei(const QString& liste) const
    {
        // Builds the path and does not create the file; "Cup" has to match the Bewerbsdateiname
        // set above. "Rangliste" gives Cup-Rangliste.pdf.
        return QDir(ordner.path()).filePath(QStringLiteral("Cup-") + liste + ".pdf");
    }

    // Declared before z and so destroyed after it: the state releases its connection before the
    // directory is removed.
    QTemporaryDir ordner;
    QString pfad;
    Torvidazustand z;
    int startnummer = 0;
};

// The line of the page that begins with `anfang`: the texts that stand on one line (a shrunk name
// a little lower), left to right, joined by blanks; empty when there is none.
inline QString zeile(const pdfpruefung::Dokument& doc, int seite, const QString& anfang)
{
    std::vector<pdfpruefung::Wort> woerter = doc.Zeilenstuecke(seite);
    // Sorting by height puts the texts of one line next to each other, which the grouping below
    // needs.
    std::stable_sort(woerter.begin(), woerter.end(),
                     [](const pdfpruefung::Wort& a, const pdfpruefung::Wort& b) { return a.oben < b.oben; });
    for (size_t i = 0; i < woerter.size();) {
        size_t j = i;
        // The distance is measured from the highest text of the line, not from the neighbour: with
        // heights 370, 376 and 379 the third starts a new line, as 379 - 370 = 9. The first text
        // always fits its own line, so j moves on and the loop ends.
        while (j < woerter.size() && woerter[j].oben - woerter[i].oben <= 8)
            ++j;
        std::vector<pdfpruefung::Wort> zeile(woerter.begin() + i, woerter.begin() + j);
        // Within the line the order by height no longer matters; the texts are read from left to
        // right.
        std::sort(zeile.begin(), zeile.end(),
                  [](const pdfpruefung::Wort& a, const pdfpruefung::Wort& b) { return a.links < b.links; });
        QStringList texte;
        for (const pdfpruefung::Wort& w : zeile)
            texte << w.text;
        // The comparison uses the joined line, so anfang may reach over several texts. If several
        // lines match, the topmost one is returned.
        if (texte.join(' ').startsWith(anfang))
            return texte.join(' ');
        i = j;
    }
    return {};
}
