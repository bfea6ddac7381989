/*
 * Collects all certificates from the database first and only then creates and draws the PDF, so a
 * read error leaves no half-written document. Each group with a decided final is ranked through
 * the passed-in function, whose result in the shared, 1-based ranking table is copied out before
 * the next group is ranked. On each page the stored layout lines are filled with that
 * certificate's values and drawn.
 */
#include "certificates/urkundenausgabe.h"

#include "app/bewerbsschema.h"
#include "app/pdfrahmen.h"
#include "app/programm.h"
#include "app/zustand.h"
#include "certificates/urkundenlayout.h"
#include "certificates/urkundenzeichnen.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"

#include <algorithm>

namespace {

// Offsets beyond a page's size in either direction gain nothing; the clamp keeps the sums whole.
int versatz(const QString& text)
{
    return static_cast<int>(std::clamp<long long>(GeradeRunden(NumerischLesen(text).value_or(0)), -100000, 100000));
}

// Index 0 is not an entry; an index outside the table gives nullptr, so a ranking count larger
// than the table does no harm to the caller's loop.
const Ranglisteneintrag* eintrag(const Torvidazustand& z, int i)
{
    return i >= 1 && i < static_cast<int>(z.Ranglistentabelle.size()) ? &z.Ranglistentabelle[static_cast<size_t>(i)]
                                                                      : nullptr;
}

std::vector<Gruppeneintrag> gruppenLesen(Verbindung& v, bool team)
{
    std::vector<Gruppeneintrag> gruppen;
    // A table name cannot be a bound parameter, so it is inserted here from two fixed names.
    const QString sql = QStringLiteral("select id_gruppe, gruppenname, sort from gruppen where id_gruppe in "
                                       "(select id_gruppe from %1) order by sort")
                            .arg(team ? QStringLiteral("teams") : QStringLiteral("teilnehmer"));
    for (const Zeile& r : v.lesen(sql))
        gruppen.push_back({r["id_gruppe"].alsInt(), r["gruppenname"].alsText(), r["sort"].alsInt(), 0});
    if (gruppen.empty())
        gruppen.push_back({0, QString(), 0, 0}); // a competition without groups: one group of all
    return gruppen;
}

// Looks only at the final of bracket 1 and needs a winner other than 0. For an event without
// groups the id is the 0 that gruppenLesen puts in.
bool finaleEntschieden(Verbindung& v, bool team, int idGruppe)
{
    const QString sql = QStringLiteral("select count(*) as anz from %1 where id_gruppe = ? and rundederletzten = 2 "
                                       "and umplatz = 1 and sieger <> 0")
                            .arg(team ? QStringLiteral("teamaufstellung") : QStringLiteral("psheats"));
    return v.wert(sql, {idGruppe}).alsInt() > 0;
}

} // namespace

// UrkundenAusgeben dereferences the parsed number of ranks without asking again, so this check has
// to run before it and keep refusing a non-numeric entry.
std::optional<QString> UrkundenauswahlPruefen(const Urkundenauswahl& a)
{
    if (!NumerischLesen(a.raenge))
        return QStringLiteral("Anzahl Ränge ist nicht numerisch");
    if (!NumerischLesen(a.versatzVertikal))
        return QStringLiteral("Vertikaler Versatz ist nicht numerisch");
    if (!NumerischLesen(a.versatzHorizontal))
        return QStringLiteral("Horizontaler Versatz ist nicht numerisch");
    return std::nullopt;
}

// Searches outwards from 60 % of the length until both directions have left the text. "Anna, Ben,
// Cara" has 15 characters, so the search starts at 9 and finds the comma at 10: "Anna, Ben," goes
// on the first line and "Cara" on the second. The comma stays and the blank is dropped.
QString TeilnehmerZweizeilig(const QString& m)
{
    const int laenge = static_cast<int>(m.size());
    const int s = static_cast<int>(GeradeRunden(0.6 * laenge));
    // Positions from 1: a comma at q and a blank at q + 1; left before right at each distance.
    auto trenner = [&](int q) { return q >= 1 && q < laenge && m[q - 1] == u',' && m[q] == u' '; };
    for (int d = 0; s - d >= 1 || s + d <= laenge; ++d) {
        for (int q : {s - d, s + d}) {
            if (trenner(q))
                return m.left(q) + QStringLiteral("\r\n") + m.mid(q + 1);
        }
    }
    return m; // one member, or none: one line
}

std::vector<std::pair<QString, QString>> Platzhalterwerte(bool team, const Urkunde& u,
                                                          const QString& veranstaltungsdatum, const QDate& heute)
{
    std::vector<std::pair<QString, QString>> w{
        {QStringLiteral("<Platz>"), u.platz},
        {team ? QStringLiteral("<Teamname>") : QStringLiteral("<Vorname Name>"), u.name},
        {team ? QStringLiteral("<Teilnehmer>") : QStringLiteral("<Verein>"), u.dritter},
        {QStringLiteral("<Gruppe>"), u.gruppe},
        {QStringLiteral("<Disziplin>"), team ? QStringLiteral("Team-Bewerb") : QStringLiteral("Parallel-Slalom")},
        {QStringLiteral("<Veranstaltungsdatum>"), veranstaltungsdatum},
        {QStringLiteral("<Datum>"), heute.toString(QStringLiteral("dd.MM.yyyy"))},
    };
    // The closing bracket is part of each name, so "<Teilnehmer>" is no beginning of "<Teilnehmer
    // zweizeilig>" and the order of the pairs does not decide which one matches.
    if (team) {
        w.emplace_back(QStringLiteral("<Teilnehmer zweizeilig>"), TeilnehmerZweizeilig(u.dritter));
        w.emplace_back(QStringLiteral("<Teilnehmer einer pro Zeile>"),
                       QString(u.dritter).replace(QStringLiteral(", "), QStringLiteral("\r\n")));
    }
    return w;
}

// Walks the text once and appends to a separate result, so a name that itself contains "<Platz>"
// is printed as it is. A "<" that starts no known placeholder is copied like any other character,
// and so is a placeholder of the other kind of event.
QString PlatzhalterErsetzen(const QString& text, const std::vector<std::pair<QString, QString>>& werte)
{
    QString ergebnis;
    int i = 0;
    while (i < text.size()) {
        bool ersetzt = false;
        if (text[i] == u'<') {
            for (const auto& [platzhalter, wert] : werte) {
                if (QStringView(text).mid(i).startsWith(platzhalter)) {
                    ergebnis += wert;
                    i += static_cast<int>(platzhalter.size());
                    ersetzt = true;
                    break;
                }
            }
        }
        if (!ersetzt)
            ergebnis += text[i++];
    }
    return ergebnis;
}

std::vector<int> NachQualizeitNummerieren(Torvidazustand& z, int k, int p, bool aufsteigend)
{
    int platz = 0;
    QString vorher;
    for (int j = 1; j <= k; ++j) {
        // j counts from the best entry, i is the table index: in a descending table the best
        // stands last, so j = 1 is row k.
        const int i = aufsteigend ? j : k - j + 1;
        if (i >= static_cast<int>(z.Ranglistentabelle.size()))
            continue;
        Ranglisteneintrag& e = z.Ranglistentabelle[static_cast<size_t>(i)];
        const QString kopf = e.schluessel.left(9);
        // Equal keys keep the place of the first of them and the next one takes its own count,
        // giving 1, 1, 3.
        if (j == 1 || kopf != vorher)
            platz = j;
        vorher = kopf;
        e.platz = static_cast<short>(platz);
    }
    std::vector<int> genommen;
    // With k = 12 and p = 10 a descending table yields rows 3 to 12 and an ascending one rows 1 to
    // 10. The number of rows sets the cut, not the place, so entries with equal places can fall on
    // both sides of it. A p of 0 or less yields none.
    const int erster = k > p && !aufsteigend ? k - p + 1 : 1;
    const int letzter = k > p && aufsteigend ? p : k;
    for (int i = erster; i <= letzter; ++i)
        genommen.push_back(i);
    return genommen;
}

QString UrkundenAusgeben(Torvidazustand& z, const Urkundenauswahl& auswahl, const Ranglistenrechnung& rangliste,
                         const QDate& heute)
{
    if (const auto fehler = UrkundenauswahlPruefen(auswahl)) {
        Meldung(Programmtitel, *fehler, Meldungssymbol::Ausrufezeichen);
        return {};
    }
    if (!z.BewerbVerbindung || !z.BewerbVerbindung->offen())
        return {};
    Verbindung& v = *z.BewerbVerbindung;
    const bool team = z.Bewerbsart == BewerbsartTeam;
    const int p = static_cast<int>(std::clamp<long long>(GeradeRunden(*NumerischLesen(auswahl.raenge)), -32768, 32767));
    const QString sortierung = auswahl.aufsteigend ? QStringLiteral("asc") : QStringLiteral("desc");

    std::vector<Urkunde> urkunden;
    Urkundenlayout layout;
    try {
        z.Gruppentabelle = gruppenLesen(v, team);
        // The loop holds references into z.Gruppentabelle, so the ranking function must not
        // replace or resize that table.
        for (const Gruppeneintrag& g : z.Gruppentabelle) {
            if (!finaleEntschieden(v, team, g.id_gruppe))
                continue;
            const int k = rangliste(z, g, p, sortierung);
            std::vector<int> genommen;
            // Only this kind of draw gets new places and a cut here; otherwise all k entries are
            // taken with the places the ranking gave them.
            if (!team && z.Auslosungnach == 2) {
                genommen = NachQualizeitNummerieren(z, k, p, auswahl.aufsteigend);
            } else {
                for (int i = 1; i <= k; ++i)
                    genommen.push_back(i);
            }
            for (int i : genommen) {
                if (const Ranglisteneintrag* e = eintrag(z, i))
                    urkunden.push_back(
                        {QString::number(e->platz), e->name, team ? e->mitglieder : e->verein, g.gruppenname});
            }
        }
        layout = UrkundenlayoutLesen(v, z.Disziplincode);
    } catch (const Datenbankfehler& e) {
        Meldung(Programmtitel, QStringLiteral("Die Urkunden können nicht erstellt werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
        return {};
    }

    QString pfad;
    const PdfBox box = UrkundendokumentErzeugen(z, layout.querformat, pfad);
    if (!box)
        return {};
    Urkundenseite seite;
    seite.box = box;
    seite.querformat = layout.querformat;
    seite.versatzVertikal = versatz(auswahl.versatzVertikal);
    seite.versatzHorizontal = versatz(auswahl.versatzHorizontal);
    seite.bildordner = z.Bewerbsverzeichnis;
    bool erste = true;
    for (const Urkunde& u : urkunden) {
        // The first certificate uses the page the document starts with; a new page is begun only
        // between certificates. Each failure from here on has to free the box before leaving.
        if (!erste && !PdfFehlerPruefen(NewPage(box))) {
            FreeBox(box);
            return {};
        }
        erste = false;
        const auto werte = Platzhalterwerte(team, u, z.Veranstaltungsdatum, heute);
        // The line is copied on purpose: the layout must keep its placeholders for the next
        // certificate.
        for (Urkundenzeile zeile : layout.zeilen) {
            zeile.text = PlatzhalterErsetzen(zeile.text, werte);
            if (!UrkundenzeileZeichnen(seite, zeile)) {
                FreeBox(box);
                return {};
            }
        }
    }
    return UrkundendokumentBeenden(box, pfad);
}
