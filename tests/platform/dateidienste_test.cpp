#include "platform/dateidienste.h"

#include <gtest/gtest.h>

namespace {

// A file on a stick whose file system numbers its files anew at each mount, as seen on one mount.
Dateikennung aufDemStick(qint64 geburt, const QString& einhaengung)
{
    Dateikennung k;
    k.pfad = QStringLiteral("/media/stick/Bewerb.mdb");
    k.geraet = (8ULL << 32) | 17;
    k.knoten = 4;
    k.geburt = geburt;
    k.knotenWechselt = true;
    k.einhaengung = einhaengung;
    return k;
}

// After a re-plug another file saved under the name elsewhere may get the old one's inode number at
// the same path: without a birth time only the mount tells them apart. With one, the birth time does.
TEST(DieselbeDatei, OhneGeburtNurAufDerEinhaengungAufDerSieGesehenWurde)
{
    const QString hier = QStringLiteral("boot-1/u1234"), wiedereingesteckt = QStringLiteral("boot-1/u1240");
    const struct {
        const char* fall;
        Dateikennung eintrag, jetzt;
        bool dieselbe;
    } faelle[] = {
        {"ohne Geburt, dieselbe Einhängung", aufDemStick(0, hier), aufDemStick(0, hier), true},
        {"ohne Geburt, wieder eingesteckt", aufDemStick(0, hier), aufDemStick(0, wiedereingesteckt), false},
        {"ohne Geburt, nach einem Neustart", aufDemStick(0, hier), aufDemStick(0, QStringLiteral("boot-2/u1234")),
         false},
        {"ohne Geburt, Eintrag einer früheren Version", aufDemStick(0, {}), aufDemStick(0, hier), false},
        {"ohne Geburt, Einhängung nicht bekannt", aufDemStick(0, {}), aufDemStick(0, {}), false},
        {"mit Geburt, wieder eingesteckt", aufDemStick(77, hier), aufDemStick(77, wiedereingesteckt), true},
        {"mit Geburt, andere Datei", aufDemStick(77, hier), aufDemStick(78, hier), false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        EXPECT_EQ(DieselbeDatei(f.eintrag, f.jetzt), f.dieselbe);
        EXPECT_EQ(DieselbeDatei(f.jetzt, f.eintrag), f.dieselbe);
    }
}

} // namespace
