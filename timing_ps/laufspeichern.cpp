#include "timing_ps/laufspeichern.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "bracket/psbaum.h"
#include "bracket/siegerweitergabe.h"
#include "devices/laufordnung.h"
#include "platform/datenbank.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/heatstand.h"

namespace {

// Times are stored with two decimals, as the display shows them.
double zweiStellen(double sekunden) { return static_cast<double>(Hundertstel(sekunden)) / 100.0; }

void pszeileSchreiben(Verbindung& v, const HeatEintrag& h, int durchgang, int id, const PSZeilenziel& ziel)
{
    const QString bedingung =
        QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=? and durchgang=? and "
                       "id_teilnehmer=?");
    const Werte schluessel{h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, durchgang, id};
    if (ziel.art == PSZeilenziel::Art::Loeschen) {
        v.ausfuehren(QStringLiteral("delete from pszeiten") + bedingung, schluessel);
        return;
    }
    const Ergebnis r = v.lesen(QStringLiteral("select ergcode,zeit_el from pszeiten") + bedingung, schluessel);
    if (r.leer()) {
        v.ausfuehren(QStringLiteral("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,"
                                    "id_teilnehmer,ergcode,zeit,zeit_el) values (?,?,?,?,?,?,?,?,?)"),
                     {h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, durchgang, id,
                      ziel.ergcode.value_or(ziel.neuerCode), zweiStellen(ziel.zeit),
                      zweiStellen(ziel.zeit_el.value_or(0))});
        return;
    }
    Werte werte{ziel.ergcode.value_or(r.erste()["ergcode"].alsInt()), zweiStellen(ziel.zeit),
                ziel.zeit_el ? zweiStellen(*ziel.zeit_el) : r.erste()["zeit_el"].alsDouble()};
    werte.insert(werte.end(), schluessel.begin(), schluessel.end());
    v.ausfuehren(QStringLiteral("update pszeiten set ergcode=?,zeit=?,zeit_el=?") + bedingung, werte);
}

void tblzeitSchreiben(Verbindung& v, int durchgang, int id, const PSZeilenziel& ziel)
{
    const QString bedingung = QStringLiteral(" where teilnehmer=? and disziplin=3 and durchgang=?");
    const Werte schluessel{id, durchgang};
    if (ziel.art == PSZeilenziel::Art::Loeschen) {
        v.ausfuehren(QStringLiteral("delete from tblZeit") + bedingung, schluessel);
        return;
    }
    // Fifteen decimals, as the other program reads its fractions of a day.
    const Wert netto = ziel.zeit == 0 ? Wert() : Wert(QString::number(KandarelNetto(ziel.zeit), 'f', 15).toDouble());
    const int code = ziel.ergcode.value_or(ziel.neuerCode);
    if (v.wert(QStringLiteral("select count(*) from tblZeit") + bedingung, schluessel).alsInt() == 0)
        v.ausfuehren(QStringLiteral("insert into tblZeit (teilnehmer,disziplin,durchgang,ergcode,netto) "
                                    "values (?,3,?,?,?)"),
                     {id, durchgang, code, netto});
    else
        v.ausfuehren(QStringLiteral("update tblZeit set ergcode=?,netto=?") + bedingung, {code, netto, id, durchgang});
}

// Timing mode "L": a racer out in the run ("NaS", "NiZ", "Dis") counts the opponent's time plus the
// penalty, so his row follows every time the opponent gets, typed or from a device. While the
// opponent shows no time his row stays as the outcome left it.
void ausgeschiedeneNachziehen(Verbindung& v, const HeatEintrag& h, int durchgang, std::int64_t penalty)
{
    const int ids[2] = {h.id_teilnehmer1, h.id_teilnehmer2};
    if (ids[0] <= 0 || ids[1] <= 0)
        return;
    const PSLaufzeile zeilen[2] = {PSLaufLesen(v, false, h, ids[0], durchgang),
                                   PSLaufLesen(v, false, h, ids[1], durchgang)};
    for (int i = 0; i < 2; ++i) {
        const PSLaufzeile& aus = zeilen[i];
        const PSLaufzeile& gegner = zeilen[1 - i];
        const bool gegnerZeit = gegner.vorhanden && (gegner.ergcode == ErgGeraetezeit || gegner.ergcode == ErgHandzeit)
                                && Hundertstel(gegner.zeit) > 0;
        if (!aus.vorhanden || !HeatAusCode(aus.ergcode) || !gegnerZeit)
            continue;
        const std::int64_t soll = Hundertstel(gegner.zeit) + penalty;
        if (Hundertstel(aus.zeit) == soll)
            continue;
        v.ausfuehren(QStringLiteral("update pszeiten set zeit=? where id_gruppe=? and rundederletzten=? and umplatz=? "
                                    "and rennen=? and durchgang=? and id_teilnehmer=?"),
                     {static_cast<double>(soll) / 100.0, h.id_gruppe, h.rundederletzten, h.umplatz, h.rennen, durchgang,
                      ids[i]});
    }
}

// Whether the row the step leaves of racer `id` differs from `jetzt`, his row in the file now. Rows
// are stored in hundredths: a time written again as the file holds it changes nothing.
bool aendertZeile(const PSZeilenziel& ziel, const PSZeitbild* jetzt)
{
    switch (ziel.art) {
    case PSZeilenziel::Art::Unveraendert: return false;
    case PSZeilenziel::Art::Loeschen: return jetzt != nullptr;
    case PSZeilenziel::Art::Schreiben: break;
    }
    if (!jetzt)
        return true;
    const int code = ziel.ergcode.value_or(jetzt->ergcode);
    return code != jetzt->ergcode || Hundertstel(ziel.zeit) != Hundertstel(jetzt->zeit)
           || (ziel.zeit_el && Hundertstel(*ziel.zeit_el) != Hundertstel(jetzt->zeit_el));
}

} // namespace

PSLaufergebnis PSLaufSpeichern(Torvidazustand& z, const PSLaufauftrag& a)
{
    Verbindung& v = *z.BewerbVerbindung;
    const bool kandarel = KandarelDatei(z);
    PSLaufergebnis erg;
    Transaktion t(v);
    // Who is in the heat is taken from the file, not from what the screen read of it: another
    // station may have changed the bracket since.
    erg.geaendert = PSHeatGeaendert(v, kandarel, a.heat);
    // And what it holds: a row, a course or a winner stored there since would be undone unseen by a
    // step worked out from the screen's older picture. A step for one racer depends on his own rows
    // only; the opponent's rows it writes are worked out again from the file, and it may not change
    // the opponent's row of the run that the other station changed since the operator saw it.
    std::array<PSZeilenziel, 2> ziele = a.ziel;
    if (erg.geaendert.isEmpty() && a.heat.dateibild) {
        const PSDateibild jetzt = PSDateibildLesen(v, kandarel, a.heat);
        erg.geaendert = PSInhaltGeaendert(z, a.heat, jetzt, a.fuerLaeufer ? a.id[0] : 0);
        const PSDateibild& bild = *a.heat.dateibild;
        if (erg.geaendert.isEmpty() && a.fuerLaeufer && a.id[1] > 0
            && PSZeilenVon(bild, a.id[1]) != PSZeilenVon(jetzt, a.id[1])) {
            if (a.neuBerechnen)
                ziele = a.neuBerechnen(z, jetzt);
            const PSZeitbild* gegner = PSZeileVon(jetzt, a.durchgang, a.id[1]);
            if (aendertZeile(ziele[1], gegner))
                erg.geaendert = PSZeileGeaendert(z, a.heat, jetzt, a.durchgang, a.id[1]);
        }
    }
    if (!erg.geaendert.isEmpty()) {
        PSHeatlisteNeuLesen(z);
        return erg;
    }
    int alterSieger = 0;
    if (!kandarel) {
        erg.gesperrt = PSHeatSperre(v, a.heat);
        if (!erg.gesperrt.isEmpty()) {
            // Locked by a result another station stored, perhaps: the list follows the file.
            PSHeatlisteNeuLesen(z);
            return erg;
        }
        alterSieger = v.wert(QStringLiteral("select sieger from psheats") + Rennbedingung,
                             {a.heat.id_gruppe, a.heat.rundederletzten, a.heat.umplatz, a.heat.rennen})
                          .alsInt();
    }
    for (int i = 0; i < 2; ++i) {
        const PSZeilenziel& ziel = ziele[static_cast<size_t>(i)];
        const int id = a.id[static_cast<size_t>(i)];
        if (ziel.art == PSZeilenziel::Art::Unveraendert || id <= 0)
            continue;
        if (kandarel)
            tblzeitSchreiben(v, a.durchgang, id, ziel);
        else
            pszeileSchreiben(v, a.heat, a.durchgang, id, ziel);
    }
    if (!kandarel) {
        const std::int64_t penalty = PSPenalty(z).value_or(0);
        if (z.Moduszeiterfassung == u"L")
            ausgeschiedeneNachziehen(v, a.heat, a.durchgang, penalty);
        erg.ergebnis = HeatAuswerten(PSHeatEingabeLesen(z, v, a.heat, penalty));
        // A complete heat that nothing decides waits for the operator's score code: it hands on no
        // one, not even a bye, which would give its next heat away unraced.
        if (erg.ergebnis.schreiben && !erg.ergebnis.unentschieden) {
            // Decided otherwise: the old winner and loser leave the slots they filled, down through
            // the heats a bye decided, before the new ones go in.
            if (alterSieger != 0 && alterSieger != erg.ergebnis.sieger)
                erg.hinweis = PSWeitergabeZuruecknehmen(z, a.heat.id_gruppe, a.heat.gsort, a.heat.rundederletzten,
                                                        a.heat.umplatz, a.heat.rennen);
            PSHeatErgebnisWeitergeben(z, a.heat, erg.ergebnis);
            erg.weitergegeben = true;
        } else {
            // Open or undecided, perhaps again: what it carried on while decided no longer holds.
            erg.hinweis = PSWeitergabeZuruecknehmen(z, a.heat.id_gruppe, a.heat.gsort, a.heat.rundederletzten,
                                                    a.heat.umplatz, a.heat.rennen);
        }
        // The heat list learns in the same step what the file now holds: the heat decided or open
        // again, heats that joined or left the bracket.
        PSHeatlisteNachziehen(z, a.heat, erg.ergebnis);
    } else {
        PSHeatlisteNachziehen(z, a.heat, {});
    }
    t.bestaetigen();
    return erg;
}
