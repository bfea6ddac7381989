#include "bracket/psbaum.h"

#include "app/zustand.h"
#include "bracket/siegerweitergabe.h"

#include <algorithm>

namespace {

const QString Bedingung = QStringLiteral(" where id_gruppe=? and rundederletzten=? and umplatz=? and rennen=?");

struct Laeufer {
    int startnr = 0;
};

class PSBaum : public Baumtabelle {
public:
    PSBaum(Torvidazustand& z, Verbindung& v, bool liste, int gsort) : m_z(z), m_v(v), m_liste(liste), m_gsort(gsort)
    {
        if (m_liste) {
            heats = z.Heatliste;
            anzahl = std::clamp(z.AnzahlRennen, 0, static_cast<int>(heats.size()));
        }
    }

    QString tabelle() const override { return QStringLiteral("psheats"); }
    QString slotspalte(int slot) const override { return QStringLiteral("id_teilnehmer%1").arg(slot); }
    QString neuerLauf() const override { return m_z.LaufDG1 == u"b" ? QStringLiteral("b") : QStringLiteral("r"); }

    void komplett(const Rennidentitaet& r, int a, int b) override
    {
        if (!m_liste)
            return;
        const QString schluessel = Rennschluessel(r.rundederletzten, m_gsort, r.umplatz, r.rennen);
        for (int i = 0; i < anzahl; ++i) {
            if (heats[static_cast<size_t>(i)].schluessel == schluessel) {
                HeatEintrag& e = heats[static_cast<size_t>(i)];
                e.id_teilnehmer1 = a;
                e.id_teilnehmer2 = b;
                laeuferSetzen(e, r);
                return;
            }
        }
        neuerEintrag(r, schluessel);
    }

    std::vector<HeatEintrag> heats; // working copy of the list
    int anzahl = 0;
    bool angehaengt = false;

private:
    void neuerEintrag(const Rennidentitaet& r, const QString& schluessel)
    {
        const QString spalten =
            QStringLiteral("a.rundederletzten,a.umplatz,a.rennen,a.lauf,a.id_teilnehmer1,a.id_teilnehmer2 ");
        const QString sql =
            m_z.AnzahlGruppenMitTeilnehmern > 0
                ? QStringLiteral("select a.id_gruppe,g.gruppenname,g.sort as gsort,") + spalten
                      + QStringLiteral("from psheats a left join gruppen g on a.id_gruppe=g.id_gruppe "
                                       "where a.id_gruppe=? and a.rundederletzten=? and a.umplatz=? and a.rennen=?")
                : QStringLiteral("select 0 as id_gruppe,'' as gruppenname,0 as gsort,") + spalten
                      + QStringLiteral("from psheats a") + Bedingung;
        const Ergebnis zeilen = m_v.lesen(sql, {r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
        const Zeile& z = zeilen.erste();
        HeatEintrag e;
        e.schluessel = schluessel;
        e.id_gruppe = z["id_gruppe"].alsInt();
        e.gsort = z["gsort"].alsInt();
        e.rundederletzten = z["rundederletzten"].alsInt();
        e.umplatz = z["umplatz"].alsInt();
        e.rennen = z["rennen"].alsInt();
        e.lauf = z["lauf"].alsText();
        e.id_teilnehmer1 = z["id_teilnehmer1"].alsInt();
        e.id_teilnehmer2 = z["id_teilnehmer2"].alsInt();
        e.gruppenpraefix = Gruppenpraefix(z["gruppenname"].alsText());
        e.bezeichnung = Heatbezeichnung(e.gruppenpraefix, e.rundederletzten, e.umplatz, e.rennen);
        e.erledigt = false;
        laeuferSetzen(e, r);

        if (static_cast<size_t>(anzahl) < heats.size())
            heats[static_cast<size_t>(anzahl)] = std::move(e);
        else
            heats.push_back(std::move(e));
        ++anzahl;
        // Equal keys keep their order: the new entry stays behind them.
        std::stable_sort(heats.begin(), heats.begin() + anzahl,
                         [](const HeatEintrag& x, const HeatEintrag& y) { return x.schluessel < y.schluessel; });
        angehaengt = true;
    }

    Laeufer laeuferLesen(int id, QString& startnr, QString& name, QString& vereinstext)
    {
        const Ergebnis zeilen = m_v.lesen(
            QStringLiteral("select nachname,vorname,verein,verband,startnr from teilnehmer where id_teilnehmer=?"),
            {id});
        if (zeilen.leer()) {
            startnr.clear();
            name.clear();
            vereinstext.clear();
            return {};
        }
        const Zeile& z = zeilen.erste();
        startnr = z["startnr"].alsText();
        name = Laeufername(z["nachname"].alsText(), z["vorname"].alsText());
        vereinstext = Vereinstext(z["verein"].alsText(), z["verband"].alsText());
        return {z["startnr"].alsInt()};
    }

    void laeuferSetzen(HeatEintrag& e, const Rennidentitaet& r)
    {
        const Laeufer l1 = laeuferLesen(e.id_teilnehmer1, e.startnr1, e.name1, e.vereinstext1);
        const Laeufer l2 = laeuferLesen(e.id_teilnehmer2, e.startnr2, e.name2, e.vereinstext2);
        // "kleinere Start-Nr": the smaller start number runs red in run 1.
        if (m_z.LaufDG1 != u"k")
            return;
        const QString lauf = l1.startnr > l2.startnr ? QStringLiteral("b") : QStringLiteral("r");
        if (lauf == e.lauf)
            return;
        e.lauf = lauf;
        m_v.ausfuehren(QStringLiteral("update psheats set lauf=?") + Bedingung,
                       {lauf, r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen});
    }

    Torvidazustand& m_z;
    Verbindung& m_v;
    bool m_liste;
    int m_gsort;
};

} // namespace

void PSSiegerWeitergeben(Torvidazustand& z, bool listeAktualisieren, int sieger, int verlierer, int id_gruppe,
                         int gsort, int rundederletzten, int umplatz, int rennen)
{
    Verbindung& v = *z.BewerbVerbindung;
    PSBaum baum(z, v, listeAktualisieren, gsort);
    {
        Transaktion t(v);
        SiegerWeitergeben(v, baum, z.Ausfahrenbisplatz, sieger, verlierer,
                          {id_gruppe, rundederletzten, umplatz, rennen});
        t.bestaetigen();
    }
    if (listeAktualisieren) {
        z.Heatliste = std::move(baum.heats);
        z.AnzahlRennen = baum.anzahl;
        if (baum.angehaengt && z.ZeiterfassungAnzeige.auswahlNeuFuellen)
            z.ZeiterfassungAnzeige.auswahlNeuFuellen();
    }
    if (z.AktiveMaske == u"PSZeiterfassung" && z.ZeiterfassungAnzeige.rahmenZeigen)
        z.ZeiterfassungAnzeige.rahmenZeigen();
}
