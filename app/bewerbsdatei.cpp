#include "app/bewerbsdatei.h"

#include "app/bewerbsschema.h"
#include "app/einstellungsdatei.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/dateidienste.h"
#include "platform/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// ---- Upgrade --------------------------------------------------------------------------------------

namespace {

QString spalteHinzufuegen(const QString& tabelle, const QString& spalte)
{
    for (const auto& s : EigeneTabelle(tabelle).spalten)
        if (s.name == spalte)
            return QStringLiteral("alter table %1 add column %2 %3").arg(tabelle, spalte, s.typ);
    throw std::logic_error("unbekannte Spalte " + spalte.toStdString());
}

// Version 4 numbers the teams after their members: a member's start number is the team number
// followed by one digit.
void teamnummernAbleiten(Verbindung& v)
{
    QString vorige = QStringLiteral("0");
    Befehl setzen(v, QStringLiteral("update teams set teamnr = ? where id_team = ?"));
    for (const Zeile& z :
         v.lesen(QStringLiteral("select id_team, startnr from teilnehmer where id_team > 0 order by startnr"))) {
        if (z["startnr"].istNull())
            continue;
        const QString nummer = z["startnr"].alsText().chopped(1);
        // A one-digit start number names no team.
        if (nummer.isEmpty() || nummer == vorige)
            continue;
        setzen.ausfuehren({nummer.toInt(), z["id_team"]});
        vorige = nummer;
    }
}

} // namespace

int BewerbsschemaAktualisieren(Verbindung& v, int sollVersion)
{
    const QStringList tabellen = v.tabellen();
    const bool team = tabellen.contains(QStringLiteral("teambewerb"));
    const bool ps = tabellen.contains(QStringLiteral("psbewerb"));
    const bool mitVersion = tabellen.contains(QStringLiteral("version"));

    const Wert gelesen = mitVersion ? v.wert(QStringLiteral("select version from version")) : Wert();
    const int version = gelesen.alsInt();
    if (version >= sollVersion)
        return version;

    Transaktion t(v);
    if (!mitVersion)
        v.ausfuehren(TabelleErzeugenSql(EigeneTabelle(QStringLiteral("version"))));
    if (gelesen.istNull())
        v.ausfuehren(QStringLiteral("insert into version (version) values (0)"));
    if (version < 2) {
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teilnehmer"), QStringLiteral("startnr_import")));
        v.ausfuehren(EigeneTabelle(QStringLiteral("teilnehmer")).indizes.at(0).sql);
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("gruppen"), QStringLiteral("startnr_ab")));
    }
    if (version < 3 && ps) {
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("laufdg1")));
        v.ausfuehren(QStringLiteral("update psbewerb set laufdg1 = 'r'"));
    }
    if (version < 4 && team) {
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teams"), QStringLiteral("teamnr")));
        teamnummernAbleiten(v);
        v.ausfuehren(spalteHinzufuegen(QStringLiteral("teilnehmer"), QStringLiteral("nr_im_team")));
    }
    if (version < 5) {
        if (team) {
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("teambewerb"), QStringLiteral("gesamtzahlheats")));
            v.ausfuehren(QStringLiteral("update teambewerb set gesamtzahlheats = 0"));
        }
        if (ps) {
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("moduszeiterfassung")));
            v.ausfuehren(spalteHinzufuegen(QStringLiteral("psbewerb"), QStringLiteral("gesamtzahlheats")));
            v.ausfuehren(QStringLiteral("update psbewerb set moduszeiterfassung = 'L', gesamtzahlheats = 0"));
        }
        v.ausfuehren(TeilnehmerIdSperreSql());
    }
    v.ausfuehren(QStringLiteral("update version set version = ?"), {sollVersion});
    t.bestaetigen();
    return version;
}

// ---- Kind -----------------------------------------------------------------------------------------

namespace {

int anzahl(Verbindung& v, const QString& sql) { return v.wert(sql).alsInt(); }

bool kandarelBrauchbar(Verbindung& v)
{
    try {
        return anzahl(v, QStringLiteral("select count(*) as anz from tblBewerb")) > 0
               && anzahl(v, QStringLiteral("select count(*) as anz from tblTeilnehmer "
                                           "where slaktiv <> 0 and startnrsl is not null"))
                      > 0
               && v.wert(QStringLiteral("select count(*) as anz from tblDisziplin "
                                        "where dtyp = ? and (durchgaenge = 2 or durchgaenge is null)"),
                         {KandarelDtypSlalom})
                          .alsInt()
                      > 0;
    } catch (const Datenbankfehler&) {
        return false; // a table it needs is missing or unreadable
    }
}

} // namespace

Dateibefund BewerbsartErmitteln(Verbindung& v)
{
    const QStringList tabellen = v.tabellen();
    const bool team = tabellen.contains(QStringLiteral("teambewerb"));
    const bool ps = tabellen.contains(QStringLiteral("psbewerb"));
    if (team && anzahl(v, QStringLiteral("select count(*) as anz from teambewerb")) > 0)
        return Dateibefund::Team;
    if (ps && anzahl(v, QStringLiteral("select count(*) as anz from psbewerb")) > 0)
        return Dateibefund::PS;
    if (tabellen.contains(KandarelTabelleBewerb))
        return kandarelBrauchbar(v) ? Dateibefund::Kandarel : Dateibefund::KandarelUnbrauchbar;
    if (team || ps)
        return Dateibefund::OhneParameter;
    return Dateibefund::Fremd;
}

// ---- Opening --------------------------------------------------------------------------------------

namespace {

void oeffnenMelden(const QString& text) { Meldung(QStringLiteral("Datei öffnen"), text, Meldungssymbol::Ausrufezeichen); }

QString dateiText(const Torvidazustand& z) { return QStringLiteral("Die Datei '") + z.Bewerbsdateiname + QLatin1Char('\''); }

QString zugriffsfehlerText(const Torvidazustand& z, const Datenbankfehler& f)
{
    using A = Datenbankfehler::Art;
    switch (f.art()) {
    case A::NichtVorhanden: return dateiText(z) + QStringLiteral(" ist nicht vorhanden");
    case A::JetDatenbank:
        return dateiText(z) + QStringLiteral(" ist eine Jet-Datenbank und kann von ") + Programmtitel
               + QStringLiteral(" nicht geöffnet werden");
    case A::KeineDatenbank:
        return dateiText(z) + QStringLiteral(" ist keine ") + Programmtitel + QStringLiteral("- und keine Kandarel-Datei");
    case A::KeinZugriff:
    case A::Sql: break;
    }
    return dateiText(z) + QStringLiteral(" kann nicht zum Lesen und Schreiben geöffnet werden (") + f.text()
           + QLatin1Char(')');
}

void teamParameterLaden(Torvidazustand& z, Verbindung& v)
{
    const Ergebnis e = v.lesen(QStringLiteral(
        "select bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, startnummernvergabe, startreihenfolge, "
        "anzahlstarter, geschlecht1, geschlecht2, geschlecht3, geschlecht4, geschlecht5, auslosungnach, "
        "teampunkteherren, teampunktedamen, punktgleichheit, penaltyzeit, ausfahrenbisplatz, logo3ausgeben, "
        "logo3hoehe, gesamtzahlheats from teambewerb"));
    const Zeile& r = e.letzte(); // were there several rows, the last would count
    z.Bewerbsbezeichnung = r["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsort = r["veranstaltungsort"].alsText();
    z.Veranstaltungsdatum = r["veranstaltungsdatum"].alsText();
    z.Startnummernvergabe = r["startnummernvergabe"].alsInt();
    z.Startreihenfolge = r["startreihenfolge"].alsInt();
    z.Anzahlstarter = r["anzahlstarter"].alsInt();
    for (int i = 0; i < 5; ++i)
        z.Geschlecht[static_cast<size_t>(i)] = r[QStringLiteral("geschlecht%1").arg(i + 1)].alsInt();
    z.Auslosungnach = r["auslosungnach"].alsInt();
    z.Teampunkteherren = r["teampunkteherren"].alsInt();
    z.Teampunktedamen = r["teampunktedamen"].alsInt();
    z.Punktgleichheit = r["punktgleichheit"].alsInt();
    z.Penaltyzeit = ZeitAlsText(r["penaltyzeit"].alsDouble(), QStringLiteral("rnd"));
    z.Ausfahrenbisplatz = r["ausfahrenbisplatz"].alsInt();
    z.Logo3Ausgeben = r["logo3ausgeben"].alsBool();
    z.Logo3Hoehe = r["logo3hoehe"].alsInt();
    z.GesamtzahlHeats = r["gesamtzahlheats"].alsInt();
}

void psParameterLaden(Torvidazustand& z, Verbindung& v)
{
    const Ergebnis e = v.lesen(QStringLiteral(
        "select bewerbsbezeichnung, veranstaltungsort, veranstaltungsdatum, durchgaenge, auslosungnach, laufdg1, "
        "penaltyzeit, ausfahrenbisplatz, logo3ausgeben, logo3hoehe, moduszeiterfassung, gesamtzahlheats "
        "from psbewerb"));
    const Zeile& r = e.letzte();
    z.Bewerbsbezeichnung = r["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsort = r["veranstaltungsort"].alsText();
    z.Veranstaltungsdatum = r["veranstaltungsdatum"].alsText();
    z.Durchgaenge = r["durchgaenge"].alsInt();
    z.Auslosungnach = r["auslosungnach"].alsInt();
    z.LaufDG1 = r["laufdg1"].alsText();
    z.Penaltyzeit = ZeitAlsText(r["penaltyzeit"].alsDouble(), QStringLiteral("rnd"));
    z.Ausfahrenbisplatz = r["ausfahrenbisplatz"].alsInt();
    z.Logo3Ausgeben = r["logo3ausgeben"].alsBool();
    z.Logo3Hoehe = r["logo3hoehe"].alsInt();
    z.Moduszeiterfassung = r["moduszeiterfassung"].alsText();
    z.GesamtzahlHeats = r["gesamtzahlheats"].alsInt();
}

void kandarelParameterLaden(Torvidazustand& z, Verbindung& v)
{
    z.Veranstaltungsort = v.wert(QStringLiteral("select ort from tblBewerb")).alsText();
    const Ergebnis d = v.lesen(QStringLiteral("select bewerbsbezeichnung, datum_rangliste from tblDisziplin where dtyp = ?"),
                               {KandarelDtypSlalom});
    z.Bewerbsbezeichnung = d.erste()["bewerbsbezeichnung"].alsText();
    z.Veranstaltungsdatum = d.erste()["datum_rangliste"].alsText();
    z.Durchgaenge = 2;
    z.Moduszeiterfassung = QStringLiteral("L");
}

} // namespace

Oeffnungsergebnis BewerbsdateiOeffnen(Torvidazustand& z, const QString& pfad)
{
    const QFileInfo info(pfad);
    z.Bewerbsdateipfad = pfad;
    z.Bewerbsverzeichnis = info.path();
    z.Bewerbsdateiname = info.completeBaseName();
    // Stored before the file is examined: the next open starts here whatever the file is.
    LetztenOrdnerSchreiben(z.Bewerbsverzeichnis);

    auto abweisen = [&z](const QString& text) {
        if (z.BewerbVerbindung)
            z.BewerbVerbindung->schliessen();
        z.BewerbVerbindung.reset();
        z.Bewerbsart.clear();
        oeffnenMelden(text);
        return Oeffnungsergebnis::Abgewiesen;
    };

    try {
        z.BewerbVerbindung = Verbindung::oeffnen(pfad);
    } catch (const Datenbankfehler& f) {
        return abweisen(zugriffsfehlerText(z, f));
    }
    Verbindung& v = *z.BewerbVerbindung;

    Dateibefund befund;
    try {
        const QStringList tabellen = v.tabellen();
        if (tabellen.contains(QStringLiteral("teambewerb")) || tabellen.contains(QStringLiteral("psbewerb")))
            BewerbsschemaAktualisieren(v, z.DBVersionSoll);
        befund = BewerbsartErmitteln(v);
    } catch (const Datenbankfehler& f) {
        return abweisen(dateiText(z) + QStringLiteral(" konnte nicht auf den aktuellen Stand gebracht werden "
                                                      "und bleibt unverändert.\n\n")
                        + f.text());
    }

    try {
        switch (befund) {
        case Dateibefund::Fremd:
            return abweisen(dateiText(z) + QStringLiteral(" ist keine ") + Programmtitel
                            + QStringLiteral("- und keine Kandarel-Datei"));
        case Dateibefund::KandarelUnbrauchbar:
            return abweisen(dateiText(z) + QStringLiteral(" ist keine verwendbare Kandarel-Datei (Slalom mit 2 "
                                                          "Durchgängen, Teilnehmer ausgelost)"));
        case Dateibefund::OhneParameter:
            // Treated as not open; the next open or the end of the program would release it anyway.
            z.BewerbVerbindung->schliessen();
            z.BewerbVerbindung.reset();
            return Oeffnungsergebnis::OhneParameter;
        case Dateibefund::Team:
            teamParameterLaden(z, v);
            z.Bewerbsart = BewerbsartTeam;
            z.Disziplincode = DisziplincodeTeam;
            z.ZeitIndex = 7;
            z.WechselbuttonAnzeigen = z.WechselbuttonEinstellung;
            break;
        case Dateibefund::PS:
            psParameterLaden(z, v);
            z.Bewerbsart = BewerbsartPS;
            z.Disziplincode = DisziplincodePS;
            z.ZeitIndex = 7;
            z.WechselbuttonAnzeigen = z.WechselbuttonEinstellung;
            break;
        case Dateibefund::Kandarel:
            kandarelParameterLaden(z, v);
            z.Bewerbsart = BewerbsartKDL;
            z.Disziplincode = DisziplincodeKDL;
            z.ZeitIndex = 4;
            z.WechselbuttonAnzeigen = false;
            break;
        }
    } catch (const Datenbankfehler&) {
        return abweisen(dateiText(z) + QStringLiteral(" ist fehlerhaft"));
    }
    return Oeffnungsergebnis::Geoeffnet;
}

QString Fenstertitel(const Torvidazustand& z, bool dateiOffen)
{
    if (!dateiOffen)
        return Programmtitel + Fenstertitelzusatz;
    QString art;
    if (z.Bewerbsart == BewerbsartTeam)
        art = QStringLiteral(" -- Team-Bewerb");
    else if (z.Bewerbsart == BewerbsartPS)
        art = QStringLiteral(" -- Parallel-Slalom");
    else if (z.Bewerbsart == BewerbsartKDL)
        art = QStringLiteral(" -- Kandarel Parallel-Slalom");
    return Programmtitel + QStringLiteral(" -- ") + z.Bewerbsdateiname + art;
}

// ---- New file -------------------------------------------------------------------------------------

QString Vorlagenpfad(const Torvidazustand& z) { return QDir(z.Programmordner).filePath(TemplateDateiname); }

void NeuerBewerbVorgaben(Torvidazustand& z, bool team)
{
    z.Bewerbsbezeichnung.clear();
    z.Veranstaltungsort.clear();
    z.Veranstaltungsdatum.clear();
    z.Auslosungnach = 1;
    z.Penaltyzeit = QStringLiteral("0,50");
    z.Ausfahrenbisplatz = 4;
    z.Logo3Ausgeben = false;
    z.Logo3Hoehe = 10;
    if (team) {
        z.Startnummernvergabe = 1;
        z.Startreihenfolge = 1;
        z.Anzahlstarter = 4;
        z.Geschlecht = {1, 2, 1, 2, 0};
        z.Teampunkteherren = 2;
        z.Teampunktedamen = 2;
        z.Punktgleichheit = 1;
    } else {
        z.Durchgaenge = 2;
        z.Moduszeiterfassung = QStringLiteral("L");
        z.LaufDG1 = QStringLiteral("k");
    }
}

// ---- Closing --------------------------------------------------------------------------------------

void VerbindungTrennen(Torvidazustand& z)
{
    if (z.BewerbVerbindung)
        z.BewerbVerbindung->schliessen();
    z.BewerbVerbindung.reset();
}

void DatenstandZuruecksetzen(Torvidazustand& z)
{
    z.AnzahlGruppen = 0;
    z.AnzahlGruppenMitTeams = 0;
    z.AnzahlGruppenMitTeilnehmern = 0;
    z.AnzahlTeams = 0;
    z.AnzahlBewerbsteilnehmer = 0;
    z.AnzahlZeiten = 0;
    z.StartnummernVorhanden = false;
    z.WiederVerbinden = false;
}

QString Hilfsdateipfad(const Torvidazustand& z) { return QDir(z.Programmordner).filePath(HilfsdateiKompaktierung); }

bool Kompaktieren(const QString& datei, const QString& hilfsdatei, const Kompaktierungsbeobachter& beobachter)
{
    auto melden = [&beobachter](Kompaktierungsschritt s) {
        if (beobachter)
            beobachter(s);
    };
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return false;
    if (QFileInfo::exists(hilfsdatei) && !QFile::remove(hilfsdatei))
        return false;
    // Replacing a file another program still has open would cut that program off from it.
    if (DateiGeoeffnet(datei))
        return false;
    melden(Kompaktierungsschritt::Begonnen);

    const QString kopie = datei + QStringLiteral(".kompakt");
    try {
        // Keeps every other writer out until the compacted copy is in place.
        auto sperre = Verbindung::oeffnen(datei);
        sperre->ausfuehren(QStringLiteral("begin immediate"));
        {
            auto quelle = Verbindung::oeffnen(datei);
            quelle->ausfuehren(QStringLiteral("vacuum into ?"), {hilfsdatei});
        }
        melden(Kompaktierungsschritt::HilfsdateiGeschrieben);

        QFile::remove(kopie);
        if (!QFile::copy(hilfsdatei, kopie) || !DateiSichern(kopie))
            throw Datenbankfehler(Datenbankfehler::Art::KeinZugriff, QStringLiteral("Kopie nicht geschrieben"));
        if (Verbindung::oeffnen(kopie)->wert(QStringLiteral("pragma quick_check")).alsText() != QLatin1String("ok"))
            throw Datenbankfehler(Datenbankfehler::Art::KeineDatenbank, QStringLiteral("Kopie fehlerhaft"));
        melden(Kompaktierungsschritt::KopieGeschrieben);

        if (!DateiErsetzen(kopie, datei))
            throw Datenbankfehler(Datenbankfehler::Art::KeinZugriff, QStringLiteral("Datei nicht ersetzt"));
        melden(Kompaktierungsschritt::Ersetzt);
        sperre->ausfuehren(QStringLiteral("rollback"));
    } catch (const Datenbankfehler&) {
        QFile::remove(kopie);
        return false;
    }
    QFile::remove(hilfsdatei);
    return true;
}

// ---- Deleting all participants --------------------------------------------------------------------

void AlleTeilnehmerLoeschen(Verbindung& v, bool team)
{
    Transaktion t(v);
    v.ausfuehren(team ? QStringLiteral("delete from teamzeiten") : QStringLiteral("delete from pszeiten"));
    v.ausfuehren(QStringLiteral("delete from teilnehmer"));
    t.bestaetigen();
}
