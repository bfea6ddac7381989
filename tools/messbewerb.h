#pragma once
// The parallel slalom the measurements through the main window time.
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QString>

// A parallel slalom of `gruppen` groups of `jeGruppe` racers, one run a heat, placed to `bisPlatz`,
// as `name`.mdb in `ordner`; its path.
inline QString MessbewerbAnlegen(const QString& ordner, const QString& name, int gruppen, int jeGruppe, int bisPlatz)
{
    const QString pfad = PSDateiAnlegen(ordner, name);
    auto v = Verbindung::oeffnen(pfad);
    Transaktion t(*v);
    v->ausfuehren(QStringLiteral("update psbewerb set durchgaenge=1, ausfahrenbisplatz=?, laufdg1='r', "
                                 "moduszeiterfassung='L', auslosungnach=1"),
                  {bisPlatz});
    for (int g = 1; g <= gruppen; ++g) {
        v->ausfuehren(QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort, startnr_ab) values (?,?,?,0)"),
                      {g, QStringLiteral("Klasse %1").arg(g), g});
        for (int i = 1; i <= jeGruppe; ++i)
            v->ausfuehren(QStringLiteral("insert into teilnehmer (id_gruppe, nachname, vorname, verein, verband, "
                                         "punkte) values (?,?,?,?,?,?)"),
                          {g, QStringLiteral("Läufer%1-%2").arg(g).arg(i), QStringLiteral("Max"),
                           QStringLiteral("Skiclub %1").arg(i), QStringLiteral("SLSV"), 10.0 + i});
    }
    t.bestaetigen();
    return pfad;
}
