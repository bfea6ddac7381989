/*
 * Shows the running time of the red and blue course in the time boxes of the screen and decides
 * when navigation is locked. Each tick reads the stopwatch of a busy course, turns its target key
 * into a control name and hands both to the caller's writer. The key last written stays in the
 * state, so a later tick can still empty that box. The busy flags the tick reads are set by
 * StreckeBelegtSetzen.
 */
#include "devices/laufzeitanzeige.h"

#include "app/bewerbsschema.h"
#include "app/zustand.h"

namespace {

bool psSchirm(const QString& bewerbsart) { return bewerbsart == BewerbsartPS || bewerbsart == BewerbsartKDL; }

void kursBedienen(Torvidazustand& z, Stoppuhrzustand& uhren, const Zeitfeldschreiber& schreiben, bool belegt,
                  bool& loeschen, const QString& zielfeld, QString& laufzeitfeld, int uhr)
{
    // A free course is not written, so its last running time stays in the box until a clear
    // request comes.
    if (belegt) {
        const QString name = ZeitfeldName(z.Bewerbsart, zielfeld);
        const QString text = LaufzeitAlsText(StoppuhrLesen(uhren, uhr));
        // The box that showed the running time before the target moved shows it no longer.
        if (laufzeitfeld != zielfeld && !laufzeitfeld.isEmpty()) {
            // The old key is resolved for the present kind: "31l" names a box in parallel slalom
            // but none on the team screen.
            const QString alt = ZeitfeldName(z.Bewerbsart, laufzeitfeld);
            if (!alt.isEmpty())
                schreiben(alt, QString());
        }
        laufzeitfeld = name.isEmpty() ? QString() : zielfeld;
        if (!name.isEmpty())
            schreiben(name, text);
    }
    if (loeschen) {
        // Dropped even if no box can be named, so an old request cannot empty a box armed later.
        loeschen = false;
        // The box that shows the time, wherever the target is now; without one the target's box.
        const QString name = ZeitfeldName(z.Bewerbsart, laufzeitfeld.isEmpty() ? zielfeld : laufzeitfeld);
        laufzeitfeld.clear();
        if (!name.isEmpty())
            schreiben(name, QString());
    }
}

} // namespace

QString ZeitfeldName(const QString& bewerbsart, const QString& schluessel)
{
    if (schluessel.size() != 3)
        return QString();
    const QChar rahmen = schluessel.at(0);
    const QChar zweite = schluessel.at(1);
    const QChar seite = schluessel.at(2);
    if (seite != u'l' && seite != u'r')
        return QString();
    if (psSchirm(bewerbsart)) {
        // "15l" fails here but is Heat1Zeit5l on the team screen.
        if (rahmen < u'1' || rahmen > u'4' || zweite < u'1' || zweite > u'2')
            return QString();
        return QStringLiteral("PSHeat%1Zeit%2%3").arg(rahmen).arg(zweite).arg(seite);
    }
    if (rahmen < u'1' || rahmen > u'2' || zweite < u'1' || zweite > u'5')
        return QString();
    return QStringLiteral("Heat%1Zeit%2%3").arg(rahmen).arg(zweite).arg(seite);
}

void LaufzeitTakt(Torvidazustand& z, Stoppuhrzustand& uhren, const Zeitfeldschreiber& schreiben)
{
    kursBedienen(z, uhren, schreiben, z.StreckeBelegtRot, z.LaufzeitRotLoeschen, z.ZielfeldRot, z.LaufzeitfeldRot,
                 StoppuhrRot);
    kursBedienen(z, uhren, schreiben, z.StreckeBelegtBlau, z.LaufzeitBlauLoeschen, z.ZielfeldBlau, z.LaufzeitfeldBlau,
                 StoppuhrBlau);
}

std::optional<Navigationsfreigabe> StreckeBelegtSetzen(Torvidazustand& z, const QString& strecke, bool wert,
                                                       int listenindex)
{
    bool anderer;
    if (strecke == u"r") {
        z.StreckeBelegtRot = wert;
        anderer = z.StreckeBelegtBlau;
    } else {
        z.StreckeBelegtBlau = wert;
        anderer = z.StreckeBelegtRot;
    }
    if (!z.ZeiterfassungOnline)
        return std::nullopt;
    // One busy course is enough to lock everything, so freeing red while blue still runs keeps the
    // lock.
    if (wert || anderer)
        return Navigationsfreigabe{};
    // The screens' own rule: the team screen shows two races from the chosen one, the
    // parallel-slalom screen four heats.
    const int sichtbar = z.Bewerbsart == u"Team" ? 2 : 4;
    Navigationsfreigabe f;
    f.hoch = listenindex != 0;
    // With 10 team races the last position that may move down is 7; a list shorter than the screen
    // gives a bound of zero or less.
    f.runter = listenindex < z.AnzahlRennen - sichtbar;
    f.auswahl = true;
    return f;
}
