#include "timing_ps/ergebniseingabe.h"

#include "app/zeittext.h"
#include "timing_ps/heatrahmen.h"

namespace {

constexpr int NaS = 1, S10 = 4, S11 = 5, S01 = 6, Zeit = 7, LoeZt = 8;
constexpr int KZeit = 4, KLoeZt = 5; // in the other program's list

bool aus(int code) { return code >= 1 && code <= 3; }
bool scorecode(int code) { return code >= S10 && code <= S01; }

// Whole hundredths: the rules compare and add what the boxes show.
double h(double sekunden) { return static_cast<double>(Hundertstel(sekunden)) / 100.0; }

QString strecke(const PSEingabe& e)
{
    const bool erster = (e.seite == 0) == (e.durchgang == 1);
    const QString anderer = e.heat.lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
    return erster ? e.heat.lauf : anderer;
}

// Official time of a racer with outcome `pos` (participant order) and the two times.
double offiziell(const PSEingabe& e, int pos, bool teilnehmer1, double diese, double andere)
{
    const bool lauf = e.modus == u"L";
    if (aus(pos)) {
        if (!lauf)
            return e.penalty;
        if (andere != 0)
            return h(andere + e.penalty);
    }
    if (pos == 0 || pos == Zeit)
        return diese;
    if ((teilnehmer1 && pos == S01) || (!teilnehmer1 && pos == S10) || pos == NaS)
        return e.penalty;
    return diese;
}

// A row written with the code (an existing row keeps its own when there is none) and the time;
// else deleted when it exists.
PSZeilenziel zeilenziel(bool schreiben, const PSLaufzeile& zeile, std::optional<int> code, int neuerCode, double zeit)
{
    PSZeilenziel z;
    if (schreiben) {
        z.art = PSZeilenziel::Art::Schreiben;
        z.ergcode = code;
        z.neuerCode = neuerCode;
        z.zeit = zeit;
    } else if (zeile.vorhanden) {
        z.art = PSZeilenziel::Art::Loeschen;
    }
    return z;
}

// The row of a chosen outcome.
PSZeilenziel auswahlZeile(const PSLaufzeile& zeile, int pos, double zeit, double amtlich)
{
    const bool schreiben = zeile.vorhanden ? (pos != 0 && pos != Zeit) || zeile.zeit_el != 0 || zeit != 0
                                           : zeit > 0 || (pos >= 1 && pos <= 6);
    return zeilenziel(schreiben, zeile, pos, pos, amtlich);
}

// A typed difference as the heat result counts it.
double gekappt(const PSEingabe& e, double differenz)
{
    return HeatSekunden(HeatDifferenzGekappt(true, e.durchgaenge, Hundertstel(e.penalty), Hundertstel(differenz)));
}

PSEingabefolge grundlage(const PSEingabe& e)
{
    PSEingabefolge f;
    f.auftrag.heat = e.heat;
    f.auftrag.durchgang = e.durchgang;
    const int links = e.heat.id_teilnehmer1, rechts = e.heat.id_teilnehmer2;
    f.auftrag.id = {e.seite == 0 ? links : rechts, e.seite == 0 ? rechts : links};
    f.strecke = strecke(e);
    return f;
}

// The other program's row: a code 0 to 3 and a run time, or nothing.
PSZeilenziel kandarelZeile(const PSLaufzeile& zeile, int code, double zeit)
{
    return zeilenziel(zeit != 0 || code != 0, zeile, code, code, zeit);
}

// The racer's row of run `durchgang` in a picture of the file.
PSLaufzeile zeileIm(const PSDateibild& b, int durchgang, int id)
{
    PSLaufzeile z;
    for (const PSZeitbild& r : b.zeilen)
        if (r.durchgang == durchgang && r.id_teilnehmer == id && id > 0)
            z = {true, r.ergcode, r.zeit, r.zeit_el};
    return z;
}

// The cells of the run as the frame would show `jetzt`, the file inside the store step: the rows,
// and the opponent's boxes; what the racer's own boxes show stays as the operator left them.
PSEingabe ausDatei(PSEingabe e, const Torvidazustand& z, const PSDateibild& jetzt)
{
    const int ids[2] = {e.heat.id_teilnehmer1, e.heat.id_teilnehmer2};
    e.zeile = zeileIm(jetzt, e.durchgang, ids[e.seite]);
    e.gegnerZeile = zeileIm(jetzt, e.durchgang, ids[1 - e.seite]);
    const PSZelle gegner = PSZelleImBild(z, e.heat, jetzt, e.durchgang, 1 - e.seite, Hundertstel(e.penalty));
    e.gegnerAuss = gegner.index;
    e.gegnerZeit = e.gegnerZeile.vorhanden ? e.gegnerZeile.zeit : 0;
    e.gegnerZeigtZeit = !gegner.text.isEmpty();
    return e;
}

PSEingabefolge aussRegeln(const PSEingabe& e, int gewaehlt);
PSEingabefolge zeitRegeln(const PSEingabe& e);

} // namespace

PSEingabefolge PSAussRegeln(const PSEingabe& e, int gewaehlt)
{
    PSEingabefolge f = aussRegeln(e, gewaehlt);
    // A score or a deletion decides for both racers; any other outcome is the racer's own.
    f.auftrag.fuerLaeufer = e.kandarel || gewaehlt < S10 || gewaehlt == Zeit;
    if (f.auftrag.fuerLaeufer && !e.kandarel)
        f.auftrag.neuBerechnen = [e, gewaehlt](const Torvidazustand& z, const PSDateibild& jetzt) {
            return aussRegeln(ausDatei(e, z, jetzt), gewaehlt).auftrag.ziel;
        };
    return f;
}

PSEingabefolge PSZeitRegeln(const PSEingabe& e)
{
    PSEingabefolge f = zeitRegeln(e);
    f.auftrag.fuerLaeufer = true;
    if (!e.kandarel)
        f.auftrag.neuBerechnen = [e](const Torvidazustand& z, const PSDateibild& jetzt) {
            return zeitRegeln(ausDatei(e, z, jetzt)).auftrag.ziel;
        };
    return f;
}

namespace {

PSEingabefolge aussRegeln(const PSEingabe& e, int gewaehlt)
{
    PSEingabefolge f = grundlage(e);
    f.zeitLeeren = aus(gewaehlt);
    double eigen = f.zeitLeeren ? 0 : h(e.zeit);

    if (e.kandarel) {
        int code = 0;
        if (aus(gewaehlt)) {
            code = gewaehlt;
            eigen = 0;
        } else if (gewaehlt == KZeit) {
            f.handeingabe = true;
        } else if (gewaehlt == KLoeZt) {
            eigen = 0;
        } else {
            eigen = e.zeile.zeit;
        }
        f.auftrag.ziel[0] = kandarelZeile(e.zeile, code, eigen);
        return f;
    }

    // Participant order: the racer is participant 1 when it is left in a heat shown as drawn.
    const bool teilnehmer1 = (e.seite == 0) != e.vertauscht;
    int eigenPos = gewaehlt;
    int gegnerPos = e.gegnerAuss;
    double gegner = h(e.gegnerZeit);
    const bool gegnerZeit = e.gegnerZeigtZeit && (gegnerPos == 0 || gegnerPos == Zeit);
    auto scoreZuruecksetzen = [&] {
        if (gegnerPos >= S10 && gegnerPos <= S01) {
            gegnerPos = 0;
            gegner = e.gegnerZeile.vorhanden ? h(e.gegnerZeile.zeit_el) : 0;
        }
    };
    bool eigeneLoeschen = false;
    switch (gewaehlt) {
    case NaS:
        eigen = 0;
        // An opponent out as well keeps his own outcome: no score makes him the run's winner.
        if (!gegnerZeit && !aus(gegnerPos)) {
            gegner = 0;
            gegnerPos = teilnehmer1 ? S01 : S10;
        }
        break;
    case 2:
    case 3:
        eigen = 0;
        if (!gegnerZeit)
            scoreZuruecksetzen();
        break;
    case S10:
    case S11:
    case S01:
        eigen = 0;
        gegner = 0;
        gegnerPos = gewaehlt;
        break;
    case Zeit:
        scoreZuruecksetzen();
        f.handeingabe = true;
        break;
    case LoeZt:
        eigen = 0;
        f.nachfragen = e.zeile.vorhanden && e.zeile.zeit_el != 0;
        eigeneLoeschen = true;
        eigenPos = 0;
        f.zeitLeeren = true;
        scoreZuruecksetzen();
        break;
    default:
        eigen = e.zeile.vorhanden ? h(e.zeile.zeit_el) : 0;
        scoreZuruecksetzen();
        break;
    }
    // Score codes are stored participant 1 first.
    if ((eigenPos == S10 || eigenPos == S01) && e.vertauscht) {
        eigenPos = 10 - eigenPos;
        gegnerPos = eigenPos;
    }
    if (gegnerPos != e.gegnerAuss)
        f.gegnerAuss = gegnerPos;

    if (eigeneLoeschen)
        f.auftrag.ziel[0].art = e.zeile.vorhanden ? PSZeilenziel::Art::Loeschen : PSZeilenziel::Art::Unveraendert;
    else
        f.auftrag.ziel[0] = auswahlZeile(e.zeile, eigenPos, eigen, offiziell(e, eigenPos, teilnehmer1, eigen, gegner));
    // The opponent's stored result is his own: it changes only with a score, set on both racers or
    // taken back. Above all the run winner of mode "D" keeps his row of 0,00, and an out racer his
    // code; the heat result gives the racer still in the run whatever the rows hold.
    const bool score = scorecode(e.gegnerAuss) || scorecode(gegnerPos);
    if (!e.gegnerZeile.vorhanden || score)
        f.auftrag.ziel[1] =
            auswahlZeile(e.gegnerZeile, gegnerPos, gegner, offiziell(e, gegnerPos, !teilnehmer1, gegner, eigen));
    return f;
}

PSEingabefolge zeitRegeln(const PSEingabe& e)
{
    PSEingabefolge f = grundlage(e);
    double eigen = h(e.zeit), gegner = h(e.gegnerZeit);
    if (e.kandarel) {
        f.auftrag.ziel[0] = kandarelZeile(e.zeile, 0, eigen);
        return f;
    }
    const bool lauf = e.modus == u"L";
    int gegnerPos = e.gegnerAuss;
    if (e.durchgaenge == 2) {
        if (lauf) {
            // An out racer's time is the other's plus the penalty, never a time to cap against.
            if (eigen > 0 && gegner > 0 && !aus(e.auss) && !aus(e.gegnerAuss)) {
                double& langsamer = eigen > gegner ? eigen : gegner;
                langsamer = std::min(langsamer, h(std::min(eigen, gegner) + e.penalty));
            } else if (eigen > 0 && aus(e.gegnerAuss)) {
                gegner = h(eigen + e.penalty);
            } else if (gegner > 0 && aus(e.auss)) {
                eigen = h(gegner + e.penalty);
            }
        } else if (aus(e.auss)) {
            eigen = e.penalty;
            gegner = 0;
        } else if (eigen > 0 && aus(e.gegnerAuss)) {
            eigen = gekappt(e, eigen);
        } else if (eigen > 0) {
            eigen = gekappt(e, eigen);
            gegner = 0;
            gegnerPos = 0; // the opponent won the run
            if (gegnerPos != e.gegnerAuss)
                f.gegnerAuss = gegnerPos;
        }
    }
    auto zeile = [&](const PSLaufzeile& r, int pos, double diese, double andere) {
        const bool schreiben =
            r.vorhanden ? diese != 0 || (pos != 0 && pos != Zeit) || (!lauf && andere != 0) || r.zeit_el != 0
                        : (lauf && diese > 0) || (pos >= 1 && pos <= 6) || (!lauf && (diese > 0 || andere > 0));
        return zeilenziel(schreiben, r, std::nullopt, pos, diese); // an existing row keeps its code
    };
    f.auftrag.ziel[0] = zeile(e.zeile, e.auss, eigen, gegner);
    // Mode "D": an opponent out keeps his code and penalty; the racer still in won the run.
    if (lauf || !aus(e.gegnerAuss) || !e.gegnerZeile.vorhanden)
        f.auftrag.ziel[1] = zeile(e.gegnerZeile, gegnerPos, gegner, eigen);
    return f;
}

} // namespace
