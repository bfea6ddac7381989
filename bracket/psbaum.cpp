/*
 * Supplies what the shared bracket step needs to know about the parallel slalom: its table, slot
 * columns and the racers' texts in a heat list entry. Both public functions build a PSBaum for a
 * single call; the base class runs the cascade in one transaction and calls back into the
 * overrides here. What these overrides write is therefore stored together with the advance.
 */
#include "bracket/psbaum.h"

#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"

#include <QStringList>

namespace {

class PSBaum : public Listenbaum<HeatEintrag> {
public:
    PSBaum(Torvidazustand& z, bool liste, int gsort) : Listenbaum(z, z.Heatliste, z.HeatlistenJournal, liste, gsort) {}

    QString tabelle() const override { return QStringLiteral("psheats"); }
    QString slotspalte(int slot) const override { return QStringLiteral("id_teilnehmer%1").arg(slot); }
    // A setting of "k" also starts with "r", since a new row knows only one entrant;
    // `laeuferSetzen` may change it once both are known.
    QString neuerLauf() const override { return m_z.LaufDG1 == u"b" ? QStringLiteral("b") : QStringLiteral("r"); }

    // A racer for whom this finds a race keeps his slot when an earlier heat is reopened.
    std::optional<Rennidentitaet> ergebnisNach(const Rennidentitaet& nach, int id) override
    {
        return ErstesErgebnisNach(m_v, QStringLiteral("pszeiten"), QStringLiteral("id_teilnehmer"), nach, id);
    }

    // "Nachname Vorname", for the message about an advance that stays.
    QString laeufername(int id)
    {
        QString startnr, name, verein;
        laeuferLesen(id, startnr, name, verein);
        return name;
    }

protected:
    QString zeiterfassung() const override { return QStringLiteral("PSZeiterfassung"); }
    bool mitGruppen() const override { return m_z.AnzahlGruppenMitTeilnehmern > 0; }
    // `neuerEintrag` reads both slots back by these column names and hands them to `auffrischen`.
    QString eintragsspalten() const override { return QStringLiteral("a.id_teilnehmer1,a.id_teilnehmer2"); }

    // The ids are set first, because `laeuferSetzen` looks the racers up by them.
    void auffrischen(HeatEintrag& e, const Rennidentitaet& r, int a, int b) override
    {
        e.id_teilnehmer1 = a;
        e.id_teilnehmer2 = b;
        laeuferSetzen(e, r);
    }

private:
    // Fills the racer's texts; returns its start number as a number (0 without one).
    int laeuferLesen(int id, QString& startnr, QString& name, QString& vereinstext)
    {
        const Ergebnis zeilen = m_v.lesen(
            QStringLiteral("select nachname,vorname,verein,verband,startnr from teilnehmer where id_teilnehmer=?"),
            {id});
        // The texts are cleared because a refreshed entry still holds those of the previous racer.
        if (zeilen.leer()) {
            startnr.clear();
            name.clear();
            vereinstext.clear();
            return 0;
        }
        const Zeile& z = zeilen.erste();
        startnr = z["startnr"].alsText();
        name = Laeufername(z["nachname"].alsText(), z["vorname"].alsText());
        vereinstext = Vereinstext(z["verein"].alsText(), z["verband"].alsText());
        // Returned as a number for the comparison of the two racers: as text, "9" would sort
        // behind "10".
        return z["startnr"].alsInt();
    }

    void laeuferSetzen(HeatEintrag& e, const Rennidentitaet& r)
    {
        const int startnr1 = laeuferLesen(e.id_teilnehmer1, e.startnr1, e.name1, e.vereinstext1);
        const int startnr2 = laeuferLesen(e.id_teilnehmer2, e.startnr2, e.name2, e.vereinstext2);
        // "kleinere Start-Nr": the smaller start number runs red in run 1.
        if (m_z.LaufDG1 != u"k")
            return;
        // Start number 12 in slot 1 against 7 gives "b", 7 against 12 gives "r"; equal numbers,
        // also two missing ones, give "r".
        const QString lauf = startnr1 > startnr2 ? QStringLiteral("b") : QStringLiteral("r");
        // A new entry already carries the lauf of its row here, so psheats is written only on a
        // real change.
        if (lauf == e.lauf)
            return;
        e.lauf = lauf;
        m_v.ausfuehren(QStringLiteral("update psheats set lauf=?") + Rennbedingung,
                       {lauf, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    }
};

} // namespace

QString PSWeitergabeZuruecknehmen(Torvidazustand& z, int id_gruppe, int gsort, int rundederletzten, int umplatz,
                                  int rennen)
{
    PSBaum baum(z, true, gsort);
    const Rennidentitaet offen{id_gruppe, rundederletzten, umplatz, rennen};
    QStringList zeilen;
    // Only racers who could not be taken back come out of this loop; the slots of the others are
    // already open and stored by now.
    for (const BleibendeWeitergabe& b : baum.zuruecknehmen(offen)) {
        const QString heat = Rennbezeichnung(*z.BewerbVerbindung, b.rennen);
        zeilen << QStringLiteral("%1 hat schon ein Ergebnis in \"%2\" und bleibt dort eingetragen. Bitte \"%2\" "
                                 "prüfen.")
                      .arg(baum.laeufername(b.id), heat);
    }
    // Empty also when the heat had carried nobody on, so the caller has nothing to show.
    if (zeilen.isEmpty())
        return {};
    return QStringLiteral("Der Heat \"%1\" ist nicht mehr entschieden.\n\n")
               .arg(Rennbezeichnung(*z.BewerbVerbindung, offen))
           + zeilen.join(QLatin1Char('\n'));
}

void PSSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                         int gsort, int rundederletzten, int umplatz, int rennen)
{
    // The temporary lasts for this one call, and with it the journal that puts the list back if
    // storing fails.
    PSBaum(z, listeAktualisieren, gsort).weitergeben(sieger, verlierer, {id_gruppe, rundederletzten, umplatz, rennen});
}
