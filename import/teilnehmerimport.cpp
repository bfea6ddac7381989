#include "import/teilnehmerimport.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "import/textdatei.h"
#include "platform/datenbank.h"

#include <tuple>

namespace {

const QString TitelKurz = QStringLiteral("Import EXCEL-(CSV)-Datei");
const QString TitelLang = QStringLiteral("Importieren Teilnehmer aus EXCEL-(CSV)-Datei");
constexpr double ZeitOhneLauf = 599.99; // "NaS", "Dis" and the like: behind every real time

Wert textOderNull(const QString& text) { return text.isEmpty() ? Wert() : Wert(text); }

// A stop at a row: everything is rolled back, the reason for the operator.
struct Satzfehler {
    QString nachname, vorname;
};

class Lauf {
public:
    Lauf(Verbindung& v, const Teilnehmerimportart& art, const Spaltenzuordnung& z) : v(v), art(art), z(z)
    {
        naechsteId = v.wert(QStringLiteral("select max(id_teilnehmer) from teilnehmer")).alsInt();
        hoechsteGruppe = v.wert(QStringLiteral("select max(id_gruppe) from gruppen")).alsInt();
        hoechsteSortierung = v.wert(QStringLiteral("select max(sort) from gruppen")).alsInt();
        hoechstesTeam = v.wert(QStringLiteral("select max(id_team) from teams")).alsInt();
    }

    void zeile(const QString& text)
    {
        ++gelesen;
        felder = FelderTrennen(text, z.trennzeichen, MaxCsvFelder);
        const bool vollstaendig =
            !feld(Ziel::Nachname).isEmpty() && !feld(Ziel::Vorname).isEmpty() && !feld(Ziel::Jahrgang).isEmpty();
        if (vollstaendig) {
            std::tie(nachname, vorname) = NamenAufteilen(feld(Ziel::Nachname), feld(Ziel::Vorname));
        } else {
            --gelesen;
            nachname = feld(Ziel::Nachname);
            vorname = feld(Ziel::Vorname);
        }
        bool abgelehnt = false;
        const std::optional<QString> geschlecht = GeschlechtErkennen(feld(Ziel::Geschlecht), false);
        if (!geschlecht) {
            melden(GrundGeschlecht);
            abgelehnt = true;
        }
        const Jahrgangspruefung jahrgang = JahrgangPruefen(feld(Ziel::Jahrgang));
        if (!jahrgang.grund.isEmpty()) {
            melden(jahrgang.grund);
            abgelehnt = true;
        }
        if (abgelehnt || !vollstaendig)
            return;
        if (art.team)
            teammitglied(*geschlecht, jahrgang.jahrgang);
        else
            psTeilnehmer(*geschlecht, jahrgang.jahrgang);
    }

    Importergebnis ende() const
    {
        Importergebnis e;
        e.fertig = true;
        e.importiert = importiert;
        QString text = QString::number(importiert) + QStringLiteral(" von ") + QString::number(gelesen)
                       + QStringLiteral(" Teilnehmer importiert!");
        if (vorhanden > 0)
            text +=
                QStringLiteral(" (") + QString::number(vorhanden) + QStringLiteral(" Teilnehmer bereits vorhanden)");
        e.titel = vorhanden > 0 && !art.team ? TitelLang : TitelKurz;
        e.text = MitBericht(text, bericht);
        return e;
    }

private:
    QString feld(Ziel ziel) const { return Feldwert(z, felder, ziel); }
    void melden(const QString& grund) { bericht += Berichtszeile(nachname, vorname, grund); }

    bool schonVorhanden(int jahrgang)
    {
        if (v.wert(QStringLiteral("select count(*) from teilnehmer where nachname = ? collate DEUTSCH "
                                  "and vorname = ? collate DEUTSCH and jahrgang = ?"),
                   {Grossschreiben(nachname), vorname, jahrgang})
                .alsInt()
            == 0)
            return false;
        ++vorhanden;
        return true;
    }

    // The line's group, created when missing; nothing after a report line.
    std::optional<int> gruppe()
    {
        if (!z.gepaart(Ziel::Gruppe))
            return KeineGruppe;
        const QString name = feld(Ziel::Gruppe);
        if (name.isEmpty()) {
            melden(QStringLiteral(" nicht importiert, da keine Gruppe vorhanden"));
            return std::nullopt;
        }
        const Ergebnis gefunden =
            v.lesen(QStringLiteral("select id_gruppe from gruppen where gruppenname = ? collate DEUTSCH order by sort"),
                    {name});
        if (!gefunden.leer())
            return gefunden.erste()[0].alsInt();
        v.ausfuehren(QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort) values (?, ?, ?)"),
                     {++hoechsteGruppe, name, ++hoechsteSortierung});
        return hoechsteGruppe;
    }

    int neueId()
    {
        if (++naechsteId == GesperrteTeilnehmerId)
            ++naechsteId;
        return naechsteId;
    }

    void einfuegen(const QString& sql, const Werte& werte)
    {
        try {
            v.ausfuehren(sql, werte);
        } catch (const Datenbankfehler&) {
            throw Satzfehler{nachname, vorname};
        }
        ++importiert;
    }

    void psTeilnehmer(const QString& geschlecht, int jahrgang)
    {
        double punkte = 0;
        double qualizeit = 0;
        const int a = art.auslosungnach;
        if (a == 1 || (a == 4 && z.gepaart(Ziel::Punkte))) {
            punkte = a == 1 ? PunkteOhneWert : 0.0;
            const QString p = feld(Ziel::Punkte);
            if (!p.isEmpty() && p != u"---") {
                const std::optional<double> zahl = ZahlAusFeld(p);
                if (!zahl)
                    return melden(GrundPunkte);
                punkte = *zahl;
            }
        } else if (a == 2) {
            const QString zeit = feld(Ziel::Zeit);
            const QString erstes = zeit.left(1).toUpper();
            if (erstes == u"N" || erstes == u"D") {
                qualizeit = ZeitOhneLauf;
            } else {
                const std::optional<double> s = zeit.isEmpty() ? std::nullopt : ZeitLesen(zeit);
                if (!s)
                    return melden(QStringLiteral(" nicht importiert, da ungültige Zeitangabe"));
                qualizeit = *s;
            }
        } else if (a == 3) {
            const QString setz = feld(Ziel::Setzliste);
            punkte = 999;
            if (!setz.isEmpty()) {
                const std::optional<double> zahl = ZahlAusFeld(setz);
                if (!zahl)
                    return melden(QStringLiteral(" nicht importiert, da ungültige Angabe der Setzliste"));
                punkte = *zahl;
            }
        }
        Wert startnr;
        if (z.gepaart(Ziel::Startnummer)) {
            const QString s = feld(Ziel::Startnummer);
            if (s.isEmpty())
                return melden(QStringLiteral(" nicht importiert, da keine Startnummer vorhanden"));
            const std::optional<int> n = GanzzahlAusFeld(s);
            if (!n)
                return melden(QStringLiteral(" nicht importiert, da ungültige Angabe der Startnummer"));
            startnr = StartnrImportWert(*n);
        }
        if (schonVorhanden(jahrgang))
            return;
        const std::optional<int> idGruppe = gruppe();
        if (!idGruppe)
            return;
        if (v.wert(QStringLiteral("select count(*) from teilnehmer where id_gruppe = ?"), {*idGruppe}).alsInt()
            >= MaxGruppenteilnehmer)
            return melden(QStringLiteral(" nicht importiert, da die Gruppe bereits ")
                          + QString::number(MaxGruppenteilnehmer) + QStringLiteral(" Teilnehmer hat"));
        einfuegen(QStringLiteral("insert into teilnehmer (id_teilnehmer, id_gruppe, nachname, vorname, geschlecht, "
                                 "jahrgang, verein, verband, code, punkte, qualizeit, startnr_import, startnr) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null)"),
                  {neueId(), *idGruppe, Grossschreiben(nachname), vorname, geschlecht, jahrgang,
                   textOderNull(feld(Ziel::Verein)), textOderNull(feld(Ziel::Verband).left(10)),
                   textOderNull(feld(Ziel::Code).left(10)), punkte, qualizeit, startnr});
    }

    void teammitglied(const QString& geschlecht, int jahrgang)
    {
        double punkte = PunkteOhneTeamImport;
        const QString p = feld(Ziel::Punkte);
        if (!p.isEmpty() && p != u"---") {
            QString punktText = p;
            punktText.replace(u',', u'.');
            const std::optional<double> zahl = ZahlAusFeld(punktText);
            if (!zahl)
                return melden(GrundPunkte);
            if (punktText != u"9999.99")
                punkte = *zahl;
        }
        int teamplatz = 0;
        if (art.auslosungnach == 2) {
            const QString tp = feld(Ziel::Teamplatz);
            teamplatz = 999;
            if (!tp.isEmpty()) {
                const std::optional<int> n = GanzzahlAusFeld(tp);
                if (!n)
                    return melden(QStringLiteral(" nicht importiert, da die Team-Platzierung keine ganze Zahl ist"));
                teamplatz = *n;
            }
        }
        const bool mitPlatz = art.startnummernvergabe == 6;
        int platzImTeam = 0;
        if (mitPlatz) {
            const std::optional<int> n = GanzzahlAusFeld(feld(Ziel::PlatzImTeam));
            if (!n)
                return melden(QStringLiteral(" nicht importiert, da der Platz im Team keine ganze Zahl ist"));
            if (*n > 9)
                return melden(QStringLiteral(" nicht importiert, da der Platz im Team größer als 9 ist"));
            platzImTeam = *n;
        }
        if (schonVorhanden(jahrgang))
            return;
        const std::optional<int> idGruppe = gruppe();
        if (!idGruppe)
            return;
        const QString teamname = feld(Ziel::Team);
        if (teamname.isEmpty())
            return melden(QStringLiteral(" nicht importiert, da kein Team vorhanden"));
        int idTeam = 0;
        const Ergebnis team = v.lesen(QStringLiteral("select id_team, aktplatz from teams where id_gruppe = ? "
                                                     "and teamname = ? collate DEUTSCH order by id_team"),
                                      {*idGruppe, teamname});
        if (!team.leer()) {
            idTeam = team.erste()[0].alsInt();
            if (art.auslosungnach == 2 && team.erste()[1].alsInt() != teamplatz)
                return melden(QStringLiteral(
                    " nicht importiert, da bei den Teilnehmern unterschiedliche Platzierung für das Team angegeben"));
        } else {
            idTeam = ++hoechstesTeam;
            v.ausfuehren(
                QStringLiteral("insert into teams (id_gruppe, id_team, teamname, aktplatz) values (?, ?, ?, ?)"),
                {*idGruppe, idTeam, teamname, teamplatz});
        }
        if (mitPlatz
            && v.wert(QStringLiteral("select count(*) from teilnehmer where id_team = ? and nr_im_team = ?"),
                      {idTeam, platzImTeam})
                       .alsInt()
                   > 0)
            return melden(QStringLiteral(" nicht importiert, da der ") + feld(Ziel::PlatzImTeam)
                          + QStringLiteral(". Platz im Team bereits vergeben ist"));
        Wert startnr;
        if (const QString s = feld(Ziel::Startnummer); !s.isEmpty()) {
            const std::optional<int> n = GanzzahlAusFeld(s);
            if (!n)
                throw Satzfehler{nachname, vorname};
            startnr = StartnrImportWert(*n);
        }
        QString sql = QStringLiteral("insert into teilnehmer (id_teilnehmer, id_team, nachname, vorname, geschlecht, "
                                     "jahrgang, verein, verband, code, punkte, qualizeit, startnr_import, startnr");
        Werte werte{neueId(),
                    idTeam,
                    Grossschreiben(nachname),
                    vorname,
                    geschlecht,
                    jahrgang,
                    textOderNull(feld(Ziel::Verein)),
                    textOderNull(feld(Ziel::Verband).left(10)),
                    textOderNull(feld(Ziel::Code).left(10)),
                    punkte,
                    0.0,
                    startnr};
        if (mitPlatz) {
            sql += QStringLiteral(", nr_im_team) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, ?)");
            werte.push_back(platzImTeam);
        } else {
            sql += QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null)");
        }
        einfuegen(sql, werte);
    }

    Verbindung& v;
    const Teilnehmerimportart& art;
    const Spaltenzuordnung& z;
    QStringList felder;
    QString nachname, vorname;
    int naechsteId = 0, hoechsteGruppe = 0, hoechsteSortierung = 0, hoechstesTeam = 0;
    int gelesen = 0, importiert = 0, vorhanden = 0;
    QString bericht;
};

} // namespace

bool TeilnehmerzeileOptional(const Teilnehmerimportart& art, int anzahlGruppen, Ziel ziel)
{
    switch (ziel) {
    case Ziel::Code:
    case Ziel::Verein:
    case Ziel::Verband:
    case Ziel::Startnummer: return true;
    case Ziel::Gruppe: return anzahlGruppen == 0;
    case Ziel::Punkte: return art.team ? art.auslosungnach == 2 : art.auslosungnach == 4;
    default: return false;
    }
}

Importergebnis TeilnehmerImportieren(Verbindung& v, const Teilnehmerimportart& art, Spaltenzuordnung z,
                                     const QStringList& zeilen, const Fortschritt& fortschritt)
{
    const int anzahlGruppen = v.wert(QStringLiteral("select count(*) from gruppen")).alsInt();
    if (const auto fehlt =
            FehlendeZuordnung(z, [&](Ziel ziel) { return TeilnehmerzeileOptional(art, anzahlGruppen, ziel); }))
        return Importwarnung(ImportNichtMoeglich, *fehlt);
    if (const auto fehler = SpaltenAufloesen(z, zeilen.value(0)))
        return Importwarnung(ImportNichtMoeglich, *fehler);

    Transaktion t(v);
    Lauf lauf(v, art, z);
    const int gesamt = static_cast<int>(zeilen.size()) - 1;
    try {
        for (int i = 1; i < zeilen.size(); ++i) {
            if (fortschritt && i % 100 == 0)
                fortschritt(i, gesamt);
            lauf.zeile(zeilen.at(i));
        }
    } catch (const Satzfehler& f) {
        return Importwarnung(ImportNichtMoeglich,
                             AbbruchText(f.nachname, f.vorname,
                                         QStringLiteral("Import abgebrochen, es wurde kein Teilnehmer importiert!")));
    }
    t.bestaetigen();
    return lauf.ende();
}
