// The heat counter counts a run stored by either station: this station's own steps recount only the
// groups they stored in; anything else that changed the file counts all groups again.
#include "app/bewerbsschema.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "timing_ps/heatliste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void laufSchreiben(Verbindung& v, int gruppe, int rennen, int durchgang = 1)
{
    v.ausfuehren("insert into pszeiten (id_gruppe,rundederletzten,umplatz,rennen,durchgang,id_teilnehmer,ergcode,zeit,"
                 "zeit_el) values (?,16,0,?,?,?,0,30,0)",
                 {gruppe, rennen, durchgang, rennen});
}

TEST(Heatzaehler, FolgtBeidenStationen)
{
    QTemporaryDir ordner;
    const QString pfad = PSDateiAnlegen(ordner.path());
    auto hier = Verbindung::oeffnen(pfad);
    auto dort = Verbindung::oeffnen(pfad);
    PSHeatzaehler zaehler;
    const auto text = [&] { return zaehler.text(*hier, 20); };
    EXPECT_EQ(text(), "Heats gefahren / offen:   0 / 20");

    laufSchreiben(*hier, 1, 1);
    laufSchreiben(*hier, 1, 1, 2); // a second run of the same heat counts apart
    zaehler.gruppeGeaendert(1);
    EXPECT_EQ(text(), "Heats gefahren / offen:   2 / 18");

    laufSchreiben(*dort, 2, 1);
    EXPECT_EQ(text(), "Heats gefahren / offen:   3 / 17") << "the other station's run";

    laufSchreiben(*hier, 3, 1); // a change of this station's not said: all are counted again
    EXPECT_EQ(text(), "Heats gefahren / offen:   4 / 16");

    {
        Transaktion t(*hier);
        laufSchreiben(*hier, 1, 2);
        zaehler.gruppeGeaendert(1);
    } // rolled back
    EXPECT_EQ(text(), "Heats gefahren / offen:   4 / 16");

    hier->ausfuehren("delete from pszeiten where id_gruppe=1 and durchgang=2");
    zaehler.gruppeGeaendert(1);
    EXPECT_EQ(text(), "Heats gefahren / offen:   3 / 17");
}

} // namespace
