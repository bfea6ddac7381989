/*
 * Derives from the open competition file which menu items are enabled or shown and what they are
 * called, and stores the counts it finds in the state. MenuesNachArt sets what follows from the
 * kind of file, then hands on to TeamMenuesFreigeben or PSMenuesFreigeben, which count rows and
 * set the rest through shared helpers. UrkundenVorhandenPruefen has to run before these two,
 * because the certificate print item reads the flag it leaves. A database error that reaches them
 * ends the pass without a message.
 */
#include "app/menuestatus.h"

#include "app/bewerbsschema.h"
#include "app/zustand.h"
#include "platform/datenbank.h"

#include <QStringList>

void MenuesNachArt(Torvidazustand& z, Menueleiste& m)
{
    // An open file of kind KDL does not enter here; it falls through to the block that disables
    // the items.
    if (z.DateiOffen && (z.Bewerbsart == BewerbsartTeam || z.Bewerbsart == BewerbsartPS)) {
        for (const char* name : {"DateiImportieren", "DateiImportierenDSV", "Bearbeiten", "BearbeitenParameter",
                                 "BearbeitenGruppen", "Urkunden"})
            m.aktivSetzen(QString::fromLatin1(name), true);
        // Both imports start locked. The release functions open CSV again while the file has no
        // participants or no times; the Kandarel import is opened only by PSMenuesFreigeben.
        m.aktivSetzen(QStringLiteral("DateiImportierenCSV"), false);
        m.aktivSetzen(QStringLiteral("DateiImportierenKandarel"), false);
        UrkundenVorhandenPruefen(z);
        if (z.Bewerbsart == BewerbsartTeam) {
            m.sichtbarSetzen(QStringLiteral("BearbeitenTeams"), true);
            m.aktivSetzen(QStringLiteral("BearbeitenTeams"), true);
            m.textSetzen(QStringLiteral("BearbeitenTeammitglieder"), QStringLiteral("Teammitglieder"));
            m.textSetzen(QStringLiteral("ListenTeamliste"), QStringLiteral("Teamlisten"));
            TeamMenuesFreigeben(z, m);
        } else {
            // Visibility and texts are set in both branches, because a file of the other kind may
            // have been open before and its settings would otherwise remain.
            m.sichtbarSetzen(QStringLiteral("BearbeitenTeams"), false);
            m.textSetzen(QStringLiteral("BearbeitenTeammitglieder"), QStringLiteral("Teilnehmer"));
            m.aktivSetzen(QStringLiteral("BearbeitenTeammitglieder"), true);
            m.textSetzen(QStringLiteral("ListenTeamliste"), QStringLiteral("Teilnehmerliste"));
            PSMenuesFreigeben(z, m);
        }
        m.aktivSetzen(QStringLiteral("UrkundenBearbeiten"), true);
        return;
    }
    for (const char* name : {"DateiImportieren",
                             "DateiImportierenDSV",
                             "DateiImportierenFIS",
                             "DateiImportierenCSV",
                             "DateiImportierenKandarel",
                             "Bearbeiten",
                             "BearbeitenParameter",
                             "BearbeitenGruppen",
                             "BearbeitenTeams",
                             "BearbeitenTeammitglieder",
                             "BearbeitenStartnummern",
                             "Baumansicht",
                             "Listen",
                             "ListenTeamliste",
                             "ListenPaarungsliste",
                             "ListenRangliste",
                             "AlleTeilnehmerLoeschen",
                             "Urkunden",
                             "UrkundenBearbeiten",
                             "UrkundenDruck"})
        m.aktivSetzen(QString::fromLatin1(name), false);
    // Zeiterfassung is left out of the list above because an open KDL file still gets it.
    m.aktivSetzen(QStringLiteral("Zeiterfassung"), z.DateiOffen && z.Bewerbsart == BewerbsartKDL);
}

void UrkundenVorhandenPruefen(Torvidazustand& z)
{
    // Set to false first, so that a closed file, a missing table and a failing query all end as
    // "no certificates".
    z.UrkundenVorhanden = false;
    if (!z.BewerbVerbindung || !z.BewerbVerbindung->offen())
        return;
    try {
        Verbindung& v = *z.BewerbVerbindung;
        // The table check comes first and keeps the count from running on a file without the
        // table; a table with no rows also gives false.
        z.UrkundenVorhanden = v.tabelleVorhanden(QStringLiteral("XtblUrkunde"))
                              && v.wert(QStringLiteral("select count(*) as Anzahl from XtblUrkunde")).alsInt() > 0;
    } catch (const Datenbankfehler&) {
    }
}

namespace {

// A Datenbankfehler is not caught here but in listenkopfFreigeben and the two release functions.
int zaehlen(Verbindung& v, const QString& sql) { return v.wert(sql).alsInt(); }

void alle(Menueleiste& m, std::initializer_list<const char*> namen, bool aktiv)
{
    for (const char* n : namen)
        m.aktivSetzen(QString::fromLatin1(n), aktiv);
}

// The count itself is dropped: the query only tests whether the table can be read. The error is
// caught here, so that one missing table does not end the caller's whole pass.
void listenkopfFreigeben(Verbindung& v, Menueleiste& m)
{
    m.aktivSetzen(QStringLiteral("BearbeitenListenkopf"), false);
    try {
        zaehlen(v, QStringLiteral("select count(*) as anz from listenkopf"));
        m.aktivSetzen(QStringLiteral("BearbeitenListenkopf"), true);
    } catch (const Datenbankfehler&) {
        // files made before the list header existed lack the table
    }
}

// Steps for files that hold participants, shared by both kinds.
void mitTeilnehmern(Torvidazustand& z, Verbindung& v, Menueleiste& m, const QString& zeiten, const QString& baum)
{
    alle(m, {"Listen", "ListenTeamliste"}, true);
    // Must be read before the branch below, which uses it for the CSV lock and to decide whether
    // the tree is queried at all.
    z.AnzahlZeiten = zaehlen(v, QStringLiteral("select count(*) as anz from ") + zeiten);
    m.aktivSetzen(QStringLiteral("BearbeitenStartnummern"), true);
    bool finale = false;
    if (z.AnzahlZeiten > 0) {
        // Takes back the release both callers gave just before, so it has to run after theirs.
        m.aktivSetzen(QStringLiteral("DateiImportierenCSV"), false);
        // One row with rundederletzten 2, umplatz 1 and sieger 17 is enough to open the ranking.
        // With sieger 0 or null the row does not count, since null <> 0 is not true in SQL.
        finale = zaehlen(v, QStringLiteral("select count(*) as anz from ") + baum
                                + QStringLiteral(" where rundederletzten = 2 and umplatz = 1 and sieger <> 0"))
                 > 0;
    }
    m.aktivSetzen(QStringLiteral("ListenRangliste"), finale);
    m.aktivSetzen(QStringLiteral("UrkundenDruck"), finale && z.UrkundenVorhanden);
    // A single participant with a start number is enough to open timing, tree view and pairing
    // list.
    z.StartnummernVorhanden =
        zaehlen(v, QStringLiteral("select count(*) as anz from teilnehmer where startnr is not null")) > 0;
    alle(m, {"Zeiterfassung", "Baumansicht", "ListenPaarungsliste"}, z.StartnummernVorhanden);
    m.aktivSetzen(QStringLiteral("AlleTeilnehmerLoeschen"), true);
    // Null and 0 both count as no imported number, unlike startnr above, where only null does.
    z.ImportStartnummernVorhanden =
        zaehlen(v, QStringLiteral("select count(*) as anz from teilnehmer where startnr_import > 0")) > 0;
}

void ohneTeilnehmer(Torvidazustand& z, Verbindung& v, Menueleiste& m, const QString& zeiten)
{
    // DateiImportierenCSV is not in this list: the callers have just enabled it, and it stays open
    // while there are no participants.
    alle(m,
         {"BearbeitenStartnummern", "Zeiterfassung", "Baumansicht", "Listen", "ListenTeamliste", "ListenPaarungsliste",
          "ListenRangliste", "UrkundenDruck", "AlleTeilnehmerLoeschen"},
         false);
    z.StartnummernVorhanden = false;
    z.ImportStartnummernVorhanden = false;
    // Counted here too, so that no lock stays on times that are gone (all participants deleted).
    z.AnzahlZeiten = zaehlen(v, QStringLiteral("select count(*) as anz from ") + zeiten);
}

// The list head's menu item and the groups both kinds count: all of them, and (returned) those the
// rows of `tabelle`, a fixed table name, use.
int gruppenZaehlen(Torvidazustand& z, Verbindung& v, Menueleiste& m, const QString& tabelle)
{
    listenkopfFreigeben(v, m);
    // Sets AnzahlGruppen as a side effect; PSMenuesFreigeben and TeamMenuesFreigeben read it after
    // this call.
    z.AnzahlGruppen = zaehlen(v, QStringLiteral("select count(*) as anz from gruppen"));
    // Rows with id_gruppe 0 belong to no group and are left out, and so are nulls. Rows with
    // groups 3, 3, 5 and 0 give 2.
    return zaehlen(v, QStringLiteral("select count(distinct id_gruppe) as anz from ") + tabelle
                          + QStringLiteral(" where id_gruppe <> 0"));
}

Verbindung* offeneVerbindung(Torvidazustand& z)
{
    // The state keeps ownership; the pointer holds only as long as BewerbVerbindung is not
    // replaced.
    return z.BewerbVerbindung && z.BewerbVerbindung->offen() ? z.BewerbVerbindung.get() : nullptr;
}

} // namespace

void PSMenuesFreigeben(Torvidazustand& z, Menueleiste& m)
{
    Verbindung* v = offeneVerbindung(z);
    if (z.Bewerbsart == BewerbsartKDL || !v)
        return;
    try {
        // Has to come first, because the branches below depend on the AnzahlGruppen it stores.
        z.AnzahlGruppenMitTeilnehmern = gruppenZaehlen(z, *v, m, QStringLiteral("teilnehmer"));
        z.AnzahlBewerbsteilnehmer = zaehlen(*v, QStringLiteral("select count(*) as anz from teilnehmer"));
        m.aktivSetzen(QStringLiteral("DateiImportierenCSV"), true);
        if (z.AnzahlBewerbsteilnehmer == 0) {
            alle(m, {"DateiImportierenKandarel", "BearbeitenGruppen"}, true);
            ohneTeilnehmer(z, *v, m, QStringLiteral("pszeiten"));
            return;
        }
        if (z.AnzahlGruppen != 0) {
            // Counts the groups without a participant. Groups 1, 2 and 3 with participants in 1
            // and 3 give 1, so the Kandarel import opens; once the last empty group has a
            // participant it is locked.
            const int leer =
                zaehlen(*v, QStringLiteral("select count(*) as anz from gruppen g where not exists "
                                           "(select 1 from teilnehmer t where t.id_gruppe = g.id_gruppe)"));
            m.aktivSetzen(QStringLiteral("DateiImportierenKandarel"), leer > 0);
            m.aktivSetzen(QStringLiteral("BearbeitenGruppen"), true);
        } else {
            // participants entered without groups lock the groups
            alle(m, {"DateiImportierenKandarel", "BearbeitenGruppen"}, false);
        }
        mitTeilnehmern(z, *v, m, QStringLiteral("pszeiten"), QStringLiteral("psheats"));
    } catch (const Datenbankfehler&) {
        // A damaged file: the menus stay as far as they got.
    }
}

void TeamMenuesFreigeben(Torvidazustand& z, Menueleiste& m)
{
    Verbindung* v = offeneVerbindung(z);
    if (!v)
        return;
    try {
        z.AnzahlGruppenMitTeams = gruppenZaehlen(z, *v, m, QStringLiteral("teams"));
        z.AnzahlTeams = zaehlen(*v, QStringLiteral("select count(*) as anz from teams"));
        // With teams present, the groups item is open only if the file has groups. Without teams
        // it is not touched here and keeps the release from MenuesNachArt.
        if (z.AnzahlTeams >= 1) {
            m.aktivSetzen(QStringLiteral("BearbeitenGruppen"), z.AnzahlGruppen != 0);
            m.aktivSetzen(QStringLiteral("BearbeitenTeammitglieder"), true);
        } else {
            m.aktivSetzen(QStringLiteral("BearbeitenTeammitglieder"), false);
        }
        m.aktivSetzen(QStringLiteral("DateiImportierenCSV"), true);
        z.AnzahlBewerbsteilnehmer = zaehlen(*v, QStringLiteral("select count(*) as anz from teilnehmer"));
        // Teams alone are not enough: until a participant is entered, start numbers, timing and
        // lists stay locked.
        if (z.AnzahlBewerbsteilnehmer == 0) {
            ohneTeilnehmer(z, *v, m, QStringLiteral("teamzeiten"));
            return;
        }
        // For team files teamaufstellung takes the place psheats has for PS; the shared query
        // needs rundederletzten, umplatz and sieger in both.
        mitTeilnehmern(z, *v, m, QStringLiteral("teamzeiten"), QStringLiteral("teamaufstellung"));
    } catch (const Datenbankfehler&) {
    }
}
