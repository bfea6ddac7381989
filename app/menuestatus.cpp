#include "app/menuestatus.h"

#include "app/zustand.h"

#include <QStringList>

void MenuesNachArt(Torvidazustand& z, Menueleiste& m)
{
    if (z.DateiOffen && (z.Bewerbsart == u"Team" || z.Bewerbsart == u"PS")) {
        for (const char* name : {"DateiImportieren", "DateiImportierenDSV", "Bearbeiten", "BearbeitenParameter",
                                 "BearbeitenGruppen", "Urkunden"})
            m.aktivSetzen(QString::fromLatin1(name), true);
        m.aktivSetzen(QStringLiteral("DateiImportierenCSV"), false);
        m.aktivSetzen(QStringLiteral("DateiImportierenKandarel"), false);
        if (z.Bewerbsart == u"Team") {
            m.sichtbarSetzen(QStringLiteral("BearbeitenTeams"), true);
            m.aktivSetzen(QStringLiteral("BearbeitenTeams"), true);
            m.textSetzen(QStringLiteral("BearbeitenTeammitglieder"), QStringLiteral("Teammitglieder"));
            m.textSetzen(QStringLiteral("ListenTeamliste"), QStringLiteral("Teamlisten"));
            TeamMenuesFreigeben(z, m);
        } else {
            m.sichtbarSetzen(QStringLiteral("BearbeitenTeams"), false);
            m.textSetzen(QStringLiteral("BearbeitenTeammitglieder"), QStringLiteral("Teilnehmer"));
            m.aktivSetzen(QStringLiteral("BearbeitenTeammitglieder"), true);
            m.textSetzen(QStringLiteral("ListenTeamliste"), QStringLiteral("Teilnehmerliste"));
            PSMenuesFreigeben(z, m);
        }
        m.aktivSetzen(QStringLiteral("UrkundenBearbeiten"), true);
        return;
    }
    for (const char* name :
         {"DateiImportieren", "DateiImportierenDSV", "DateiImportierenFIS", "DateiImportierenCSV",
          "DateiImportierenKandarel", "Bearbeiten", "BearbeitenParameter", "BearbeitenGruppen", "BearbeitenTeams",
          "BearbeitenTeammitglieder", "BearbeitenStartnummern", "Baumansicht", "Listen", "ListenTeamliste",
          "ListenPaarungsliste", "ListenRangliste", "AlleTeilnehmerLoeschen", "Urkunden", "UrkundenBearbeiten",
          "UrkundenDruck"})
        m.aktivSetzen(QString::fromLatin1(name), false);
    m.aktivSetzen(QStringLiteral("Zeiterfassung"), z.DateiOffen && z.Bewerbsart == u"KDL");
}

// The data-dependent rules come with the competition file.
void PSMenuesFreigeben(Torvidazustand&, Menueleiste&) {}
void TeamMenuesFreigeben(Torvidazustand&, Menueleiste&) {}
