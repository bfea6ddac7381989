/*
 * Carries one recognised line over into the shared program state and the hooks of the screen on
 * show. TelegrammAusfuehren wraps line, state and hooks in a short-lived Ausfuehrung; ausfuehren()
 * branches on the kind of line, and a start branches once more on the device family.
 * TelegrammkontextBilden goes the other way and gathers from state and screen what recognising a
 * line needs. An empty hook just drops its step.
 */
#include "devices/geraeteempfang.h"

#include "app/zustand.h"

namespace {

const QString TeamMaske = QStringLiteral("TeamZeiterfassung");

// Anything but "r" counts as blue, an empty course too; ausfuehren() therefore tests for an empty
// course before it frees or clears one.
bool rot(const QString& kurs) { return kurs == u"r"; }

struct Ausfuehrung {
    const Telegramm& t;
    Torvidazustand& z;
    const Zeiterfassungsanschluss& a;
    const Empfangsschritte& s;

    const QString& c() const { return t.Laufkennung; }

    void startnummerSetzen() const { (rot(c()) ? z.LetzteStartnrRot : z.LetzteStartnrBlau) = t.startnr; }
    void leeren() const { (rot(c()) ? z.LaufzeitRotLoeschen : z.LaufzeitBlauLoeschen) = true; }
    void belegt(bool wert) const
    {
        if (s.streckeBelegt)
            s.streckeBelegt(rot(c()) ? QStringLiteral("r") : QStringLiteral("b"), wert);
    }
    void markieren() const
    {
        if (a.zeitfeldMarkieren)
            a.zeitfeldMarkieren();
    }
    void loslaufen() const
    {
        if (s.stoppuhrStarten)
            s.stoppuhrStarten(rot(c()) ? 1 : 2);
        belegt(true);
    }
    bool zielfeldMarkiert() const { return !(rot(c()) ? z.ZielfeldRot : z.ZielfeldBlau).isEmpty(); }
    void speichern() const
    {
        if (a.zeitSpeichern)
            a.zeitSpeichern(c(), t.startnr, t.zeit);
    }

    void start() const
    {
        switch (t.familie) {
        case Geraetefamilie::Alge:
            // "C3" carries no start number. Marked all the same: the marking is what it was unless
            // the other station wrote since, and then the racer started is the file's, not a stale one.
            if (t.mitStartnummer)
                startnummerSetzen();
            markieren();
            // Looked at after the marking, so that a target found just now counts. Without one the
            // stopwatch stays still and the course is not set busy.
            if (zielfeldMarkiert())
                loslaufen();
            break;
        case Geraetefamilie::TagHeuer:
            startnummerSetzen();
            leeren();
            // Freed before the marking, as ZielBleibt keeps a target only on a busy course;
            // loslaufen() sets it busy again.
            belegt(false);
            markieren();
            loslaufen();
            break;
        case Geraetefamilie::Microgate:
            startnummerSetzen();
            leeren();
            belegt(false);
            markieren();
            // In difference mode the start only names the racer; the finish difference follows.
            if (z.AktiveMaske == TeamMaske || z.Moduszeiterfassung == u"L")
                loslaufen();
            break;
        case Geraetefamilie::Keine: break;
        }
    }

    void ausfuehren() const
    {
        switch (t.art) {
        // Cleared by the connect and the test before they query, and read there after the wait.
        case Zeilenart::Antwort: z.GeraetAntwort = true; break;
        case Zeilenart::Startnummer:
            if (t.familie == Geraetefamilie::TagHeuer) {
                // Difference mode: the racer is named, the course stays as it is.
                startnummerSetzen();
                if (z.AktiveMaske != TeamMaske)
                    markieren();
                break;
            }
            // A number without a course is not kept, since it would land on blue; the marking runs
            // all the same.
            if (!c().isEmpty()) {
                startnummerSetzen();
                leeren();
                belegt(false);
            }
            markieren();
            break;
        case Zeilenart::Abbruch:
            if (!c().isEmpty()) {
                belegt(false);
                leeren();
            }
            break;
        case Zeilenart::Start: start(); break;
        case Zeilenart::Laufzeit:
        case Zeilenart::Differenz:
            // A line without course goes on as well: the store step files it or says why.
            if (!c().isEmpty() && !(t.familie == Geraetefamilie::Alge && t.art == Zeilenart::Differenz))
                belegt(false);
            // A zero or negative time is dropped only where the line asks for it; by then a named
            // course is free, except after an Alge difference.
            if (t.nurZeitUeberNull && t.zeit <= 0)
                break;
            speichern();
            break;
        case Zeilenart::Ignoriert:
        case Zeilenart::Unlesbar: break;
        }
    }
};

} // namespace

Telegrammkontext TelegrammkontextBilden(const Torvidazustand& z, const Zeiterfassungsanschluss& a)
{
    Telegrammkontext k;
    k.AktiveMaske = z.AktiveMaske;
    k.Moduszeiterfassung = z.Moduszeiterfassung;
    k.StreckeBelegtBlau = z.StreckeBelegtBlau;
    k.LetzteStartnrRot = z.LetzteStartnrRot;
    k.LetzteStartnrBlau = z.LetzteStartnrBlau;
    k.ZielfeldRot = z.ZielfeldRot;
    k.ZielfeldBlau = z.ZielfeldBlau;
    // Last, so that the screen can override the copied values.
    if (a.kontextErgaenzen)
        a.kontextErgaenzen(k);
    return k;
}

void TelegrammAusfuehren(const Telegramm& t, Torvidazustand& z, const Zeiterfassungsanschluss& a,
                         const Empfangsschritte& s)
{
    Ausfuehrung{t, z, a, s}.ausfuehren();
}
