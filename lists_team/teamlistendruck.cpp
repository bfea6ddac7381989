/*
 * Draws the ranking, the pairing list and the team list of a team event as PDF. Each function sets
 * subtitle, column heads and group position in a PdfDruck, then hands PdfGruppenweiseDrucken a
 * callback that draws one group. The cells of a line are drawn at d.y, which moves down only when
 * the line is complete. The drawing helpers return bool and are chained with &&, so the first
 * failing step ends the callback with false.
 */
#include "lists_team/teamlistendruck.h"

#include "app/zustand.h"
#include "lists_team/teamlisten.h"
#include "lists_team/teamrangliste.h"
#include "platform/datenbank.h"

#include <array>

namespace {

// The smallest size a long member name is shrunk to.
constexpr int KleinsteSchrift = 5;

bool schrift(PdfDruck& d, int groesse, bool fett)
{
    return PdfZahlSetzen(d.box, PdfSchriftgroesse, groesse) && PdfZahlSetzen(d.box, PdfFett, fett ? 1 : 0)
           && PdfZahlSetzen(d.box, PdfKursiv, 0);
}

// Text in the band x1 .. x2; an empty text draws nothing.
bool band(PdfDruck& d, int x1, int x2, int ausrichtung, const QString& text)
{
    // An empty text counts as success, so a blank cell does not end the && chain of its row.
    return text.isEmpty() || PdfFehlerPruefen(DrawText(d.box, x1, d.y, x2, 0, ausrichtung, 0, text));
}

bool links(PdfDruck& d, int x, const QString& text)
{
    return text.isEmpty() || PdfFehlerPruefen(TextOut(d.box, x, d.y, text));
}

// A row of the pairing list in its five columns: the left name up to the results, the results and
// the points between them, the right name after them. A race's row sets the teams' names in bold
// for their winner (`sieger`); a pair's row keeps the font as set.
bool paarungszeile(PdfDruck& d, const QString& links1, const QString& erg1, const QString& punkte, const QString& erg2,
                   const QString& rechts2, const std::array<bool, 2>* sieger = nullptr)
{
    const auto fett = [&](bool f) { return !sieger || schrift(d, 10, f); };
    // The results in the middle go back to plain between the two names. After a race's row the
    // font has the weight of the right team, so the caller must set it anew before the pairs.
    return fett(sieger && (*sieger)[0]) && band(d, 150, 840, PdfRechts, links1) && fett(false)
           && band(d, 860, 1000, PdfZentriert, erg1) && band(d, 980, 1120, PdfZentriert, punkte)
           && band(d, 1100, 1240, PdfZentriert, erg2) && fett(sieger && (*sieger)[1]) && links(d, 1260, rechts2);
}

} // namespace

int32_t TeamRanglisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Rangliste");
    d.spaltenkoepfe = {{QStringLiteral("Rang"), 120, 235, PdfRechts}, {QStringLiteral("Team"), 280, 0, PdfLinks}};
    d.gruppenX = 280;
    return PdfGruppenweiseDrucken(
        d, QStringLiteral("Rangliste"), z.AnzahlGruppenMitTeams, [&](const Gruppeneintrag& g) {
            // An undecided group is left out with true, because false is kept for a failed drawing
            // step.
            if (!TeamFinaleEntschieden(*z.BewerbVerbindung, g.id_gruppe))
                return true;
            // The ranking lands in the shared z.Ranglistentabelle with its entries from index 1,
            // hence the loop from 1 to n. It is printed before the next group is ranked.
            const int n = TeamRanglisteErmitteln(z, g, 99, QStringLiteral("asc"));
            for (int k = 1; k <= n; ++k) {
                const Ranglisteneintrag& e = z.Ranglistentabelle[static_cast<size_t>(k)];
                if (!(PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname) && schrift(d, 9, false)
                      && band(d, 120, 235, PdfRechts, QString::number(e.platz)) && links(d, 280, e.name)))
                    return false;
                d.y += 43;
            }
            return true;
        });
}

int32_t TeamPaarungslisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Paarungsliste");
    d.spaltenkoepfe = {
        {QStringLiteral("Heat"), 150, 0, PdfLinks},        {QStringLiteral("Teilnehmer"), 150, 840, PdfRechts},
        {QStringLiteral("Erg"), 860, 1000, PdfZentriert},  {QStringLiteral("Punkte"), 980, 1120, PdfZentriert},
        {QStringLiteral("Erg"), 1100, 1240, PdfZentriert}, {QStringLiteral("Teilnehmer"), 1260, 0, PdfLinks}};
    d.gruppenX = 150;
    // Room for a whole race of four or five pairs below the line where it begins.
    d.reserve = z.Anzahlstarter == 4 ? 240 : 280;
    return PdfGruppenweiseDrucken(
        d, QStringLiteral("Paarungsliste"), z.AnzahlGruppenMitTeams, [&](const Gruppeneintrag& g) {
            for (const TeamPaarung& p : TeamPaarungenLesen(*z.BewerbVerbindung, g.id_gruppe)) {
                // Called once per race, not per line, so the pair lines below rely on the space
                // held by d.reserve.
                if (!(PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname) && schrift(d, 10, true)
                      && links(d, 150, p.bezeichnung)))
                    return false;
                d.y += 50;
                const std::array<bool, 2> sieger{p.sieger1, p.sieger2};
                if (!(paarungszeile(d, p.team1(), p.zeit1, p.punkte, p.zeit2, p.team2(), &sieger)
                      && schrift(d, 9, false)))
                    return false;
                d.y += 50;
                // The race has used 50 + 50 before its first pair, so a fifth pair begins at 100 +
                // 4 * 43 = 272, within the reserve of 280; a fourth begins at 229, within 240.
                for (const TeamPaar& paar : p.paare) {
                    if (!paarungszeile(d, paar.links.name, paar.links.ergebnis, paar.punkte, paar.rechts.ergebnis,
                                       paar.rechts.name))
                        return false;
                    d.y += 43;
                }
                d.y += 43;
            }
            return true;
        });
}

int32_t TeamTeamlisteDrucken(Torvidazustand& z, PdfVerkettung& v)
{
    PdfDruck d(z, v);
    d.untertitel = QStringLiteral("Teamliste");
    d.spaltenkoepfe = {
        {QStringLiteral("St-Nr"), 120, 235, PdfRechts},  {QStringLiteral("Teilnehmer"), 280, 0, PdfLinks},
        {QStringLiteral("Ges"), 150, 900, PdfRechts},    {QStringLiteral("Jg"), 150, 980, PdfRechts},
        {QStringLiteral("VB"), 1000, 0, PdfLinks},       {QStringLiteral("Verein"), 1160, 0, PdfLinks},
        {QStringLiteral("Punkte"), 150, 1930, PdfRechts}};
    d.gruppenX = 280;
    // A new team begins a page when its header and a first member no longer fit.
    const int teamgrenze = 2340 - PdfBandhoehe(z);
    return PdfGruppenweiseDrucken(
        d, QStringLiteral("Teilnehmerliste"), z.AnzahlGruppenMitTeams, [&](const Gruppeneintrag& g) {
            // Kept inside the callback, so each group starts anew at 0 and its first member prints
            // a team header.
            int vorigesTeam = 0;
            for (const TeamlistenMitglied& m : TeamMitgliederLesen(*z.BewerbVerbindung, g.id_gruppe, false)) {
                const bool neuesTeam = m.id_team != vorigesTeam;
                // One call covers a team's header and its first member, as no second check follows
                // the header. The last argument can be true only for a new team, so a team already
                // begun is not moved by this limit.
                if (!PdfZeileVorbereiten(d, g.id_gruppe, g.gruppenname, neuesTeam && d.y > teamgrenze))
                    return false;
                if (neuesTeam) {
                    if (vorigesTeam != 0)
                        d.y += 30;
                    if (!(schrift(d, 9, true) && band(d, 120, 235, PdfRechts, m.teamnr) && links(d, 280, m.teamname)))
                        return false;
                    vorigesTeam = m.id_team;
                    d.y += 48;
                }
                if (!(schrift(d, 9, false) && band(d, 120, 235, PdfRechts, m.nummer)))
                    return false;
                int groesse = 9;
                // TextWidth depends on the size just set, so the name shrinks step by step from 9
                // until it is narrower than 580 or reaches the smallest size, where it is drawn
                // even if still too wide.
                while (groesse > KleinsteSchrift && TextWidth(d.box, m.name) >= 580)
                    if (!PdfZahlSetzen(d.box, PdfSchriftgroesse, --groesse))
                        return false;
                const QString jahr = m.jahrgang.size() >= 3 ? m.jahrgang.mid(2, 2) : QString();
                // A smaller name is set lower, by 2 units per size step: size 7 moves it down by
                // 4. Size 9 must be restored before the other cells, which would otherwise shrink
                // too.
                if (!((m.name.isEmpty() || PdfFehlerPruefen(TextOut(d.box, 280, d.y + 2 * (9 - groesse), m.name)))
                      && PdfZahlSetzen(d.box, PdfSchriftgroesse, 9) && band(d, 150, 900, PdfRechts, m.geschlecht)
                      && band(d, 150, 980, PdfRechts, jahr) && links(d, 1000, m.verband) && links(d, 1160, m.verein)
                      && band(d, 150, 1930, PdfRechts, m.punkte)))
                    return false;
                d.y += 43;
            }
            return true;
        });
}
