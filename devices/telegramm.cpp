#include "devices/telegramm.h"

#include "app/zeittext.h"

#include <QRegularExpression>

namespace {

const QString TeamMaske = QStringLiteral("TeamZeiterfassung");
const QString PSMaske = QStringLiteral("PSZeiterfassung");

// Characters a to b of the line, counted from 1; shorter or empty beyond the end.
QString zeichen(const QString& zeile, int a, int b)
{
    if (a > zeile.size())
        return QString();
    return zeile.mid(a - 1, b - a + 1);
}

Telegramm art(Geraetefamilie f, int regel, Zeilenart a)
{
    Telegramm t;
    t.familie = f;
    t.regel = regel;
    t.art = a;
    return t;
}

Telegramm unlesbar(Geraetefamilie f, int regel, const QString& grund)
{
    Telegramm t = art(f, regel, Zeilenart::Unlesbar);
    t.grund = grund;
    return t;
}

// The time of a field, read without a message. A field that holds no time gives nothing: acting
// on such a line with 0 would win a pair point or make a dead heat. A device writes its times in a
// fixed layout (m:ss.zh, ss.zh; no sign); a field that breaks it is line noise, never a time: a
// point turned into a 7 must not make "0:30700" a time of 30700 seconds.
std::optional<double> zeitfeldLesen(const QString& feld)
{
    static const QRegularExpression layout(QStringLiteral("^ *(\\d{1,2}:[0-5]\\d|\\d{1,2})[.,]\\d{1,3} *$"));
    if (!layout.match(feld).hasMatch())
        return std::nullopt;
    const auto zeit = ZeitLesen(feld);
    if (!zeit || *zeit < 0)
        return std::nullopt;
    return zeit;
}

QString zeitFehler(const QString& feld) { return QStringLiteral("Zeit nicht lesbar: \"%1\"").arg(feld); }

QString startnummerFehler(const QString& feld) { return QStringLiteral("Startnummer nicht lesbar: \"%1\"").arg(feld); }

// Blue when the number is the one announced last on blue, else red when on red, else none.
QString kursNachStartnummer(int n, const Telegrammkontext& k)
{
    if (n == k.LetzteStartnrBlau)
        return QStringLiteral("b");
    if (n == k.LetzteStartnrRot)
        return QStringLiteral("r");
    return QString();
}

const QString AbgeschnittenGrund = QStringLiteral("Zeile endet vor der Zeit");

// A line with a time field: the time is read, or the line is unreadable.
Telegramm mitZeit(Telegramm t, const QString& feld)
{
    if (feld.isEmpty())
        return unlesbar(t.familie, t.regel, AbgeschnittenGrund);
    const auto z = zeitfeldLesen(feld);
    if (!z)
        return unlesbar(t.familie, t.regel, zeitFehler(feld));
    t.zeit = *z;
    return t;
}

const QString NullDifferenz = QStringLiteral("    00:00:00.00");

// A finish of this road (or a difference) cut before the field that names it: " " or "p" and the
// start number, then at most the course character and the "R" of "RT" (the "r" or "b" of a
// difference). It may be a finish, so it must not go in silence. Announcements, cancels and
// queries begin with a letter of their own, and a start cut as far already shows its "C".
bool algeZielAbgeschnitten(const QString& zeile, bool rot, bool differenzen)
{
    if (zeile.size() < 2 || zeile.size() >= 8)
        return false;
    const QString z1 = zeichen(zeile, 1, 1);
    if (z1 != u" " && !(rot && z1 == u"p"))
        return false;
    if (!StartnummerLesen(zeichen(zeile, 2, 5)))
        return false;
    const QString z7 = zeichen(zeile, 7, 7);
    return z7.isEmpty() || z7 == u"R" || (differenzen && (z7 == u"r" || z7 == u"b"));
}

Telegramm algeErkennen(const QString& zeile, Empfangsweg weg, const Telegrammkontext& k)
{
    const Geraetefamilie F = Geraetefamilie::Alge;
    const bool usb = weg == Empfangsweg::UsbRot || weg == Empfangsweg::UsbBlau;
    const bool rot = weg == Empfangsweg::SeriellRot || weg == Empfangsweg::UsbRot;

    // The USB timer is queried with "DTS?" only; a "DTF" line goes on as an ordinary line there.
    const QString kopf = zeichen(zeile, 1, 3);
    if (kopf == u"DTS" || (!usb && kopf == u"DTF"))
        return art(F, 1, zeichen(zeile, 4, 4) != u"?" ? Zeilenart::Antwort : Zeilenart::Ignoriert);
    const bool differenzen = !usb && rot && k.AktiveMaske == PSMaske && k.Moduszeiterfassung == u"D";
    if (algeZielAbgeschnitten(zeile, rot, differenzen))
        return unlesbar(F, rot ? 10 : 8, AbgeschnittenGrund);
    if (zeile.size() <= 4)
        return art(F, 2, Zeilenart::Ignoriert);

    const QString nummernfeld = zeichen(zeile, 2, 5);
    const auto nummer = StartnummerLesen(nummernfeld);
    if (!nummer)
        return unlesbar(F, 3, startnummerFehler(nummernfeld));
    const int n = *nummer;

    QString c;
    const QString z6 = zeichen(zeile, 6, 6);
    if (usb)
        c = rot ? QStringLiteral("r") : QStringLiteral("b");
    else if (rot)
        c = (zeile.size() == 5 || z6 == u" " || z6 == u"r") ? QStringLiteral("r") : QStringLiteral("b");
    else
        c = (zeile.size() == 5 || z6 == u" " || z6 == u"b") ? QStringLiteral("b") : QString();

    const QString z1 = zeichen(zeile, 1, 1);
    const QString kanal = zeichen(zeile, 7, 8);

    if (z1 == u"n" && n != 0) {
        Telegramm t = art(F, 3, Zeilenart::Startnummer);
        t.Laufkennung = c;
        t.startnr = n;
        t.mitStartnummer = true;
        return t;
    }
    if (z1 == u"?")
        return art(F, 4, Zeilenart::Ignoriert);
    if (z1 == u"c") {
        Telegramm t = art(F, 5, Zeilenart::Abbruch);
        t.Laufkennung = c;
        return t;
    }
    if (kanal == u"C1")
        return art(F, 6, Zeilenart::Ignoriert);

    const bool teamMaske = k.AktiveMaske == TeamMaske;
    const bool psMaske = k.AktiveMaske == PSMaske;

    if (!rot) {
        if (kanal == u"C0") {
            Telegramm t = art(F, 7, Zeilenart::Start);
            t.Laufkennung = QStringLiteral("b");
            t.startnr = n;
            t.mitStartnummer = true;
            return t;
        }
        if (kanal == u"RT" && z1 == u" ") {
            Telegramm t = art(F, 8, Zeilenart::Laufzeit);
            t.Laufkennung = c;
            t.startnr = n;
            t.mitStartnummer = true;
            return mitZeit(t, zeichen(zeile, 15, 21));
        }
        return art(F, 9, Zeilenart::Ignoriert);
    }

    if (kanal == u"C4" || (zeichen(zeile, 7, 9) == u"C0M" && c == u"b" && k.StreckeBelegtBlau))
        return art(F, 7, Zeilenart::Ignoriert);
    if (kanal == u"C0" && (usb || teamMaske || (psMaske && k.Moduszeiterfassung == u"L"))) {
        Telegramm t = art(F, 8, Zeilenart::Start);
        t.Laufkennung = QStringLiteral("r");
        t.startnr = n;
        t.mitStartnummer = true;
        return t;
    }
    if (kanal == u"C3") {
        Telegramm t = art(F, 9, Zeilenart::Start);
        t.Laufkennung = QStringLiteral("b");
        return t;
    }
    if (kanal == u"RT" && (z1 == u" " || z1 == u"p")) {
        Telegramm t = art(F, 10, Zeilenart::Laufzeit);
        t.Laufkennung = c;
        t.startnr = n;
        t.mitStartnummer = true;
        return mitZeit(t, zeichen(zeile, 15, 21));
    }
    if (!usb && psMaske && k.Moduszeiterfassung == u"D") {
        // The start number comes from the heat that takes the next time, on the side the course's
        // target box names.
        Telegramm t = art(F, 11, Zeilenart::Differenz);
        QString zielfeld;
        int gezielt = 0;
        QString zeitfeld;
        bool nullDifferenz = false;
        if (kanal == u"r ") {
            t.Laufkennung = QStringLiteral("b");
            zielfeld = k.ZielfeldBlau;
            gezielt = k.zielStartnrBlau;
            zeitfeld = zeichen(zeile, 15, 21);
        } else if (kanal == u"b ") {
            t.Laufkennung = QStringLiteral("r");
            zielfeld = k.ZielfeldRot;
            gezielt = k.zielStartnrRot;
            zeitfeld = zeichen(zeile, 15, 21);
        } else if (zeichen(zeile, 7, 21) == NullDifferenz) {
            t.Laufkennung = QStringLiteral("r");
            zielfeld = k.ZielfeldRot;
            gezielt = k.zielStartnrRot;
            nullDifferenz = true;
        } else if (const QString rest = zeichen(zeile, 7, 21); rest.size() > 4 && NullDifferenz.startsWith(rest)) {
            // The zero difference cut in its zeros.
            return unlesbar(F, 11, AbgeschnittenGrund);
        } else {
            return art(F, 12, Zeilenart::Ignoriert);
        }
        // A box off the frames names no side: the racer the course is armed for is the one. With no
        // heat taking the next time, no racer: the time goes to the store step all the same, which
        // shows it with its course and why it has no place, rather than as a line not read.
        t.startnr = !k.autoHeatVorhanden                 ? 0
                    : zielfeld.isEmpty() && gezielt != 0 ? gezielt
                    : zeichen(zielfeld, 3, 3) == u"l"    ? k.autoStartnr1
                                                         : k.autoStartnr2;
        t.mitStartnummer = true;
        if (nullDifferenz)
            return t;
        return mitZeit(t, zeitfeld);
    }
    return art(F, 12, Zeilenart::Ignoriert);
}

Telegramm tagHeuerErkennen(const QString& zeile, const Telegrammkontext& k)
{
    const Geraetefamilie F = Geraetefamilie::TagHeuer;
    const QString kopf = zeichen(zeile, 1, 3);
    const QString kanal = zeichen(zeile, 14, 15);
    const bool bedingungL = k.AktiveMaske == TeamMaske || k.Moduszeiterfassung == u"L";
    const bool bedingungD = k.AktiveMaske == PSMaske && k.Moduszeiterfassung == u"D";
    const bool tn = kopf == u"TN ";
    auto istKanal = [&](char ziffer) {
        return kanal == QStringLiteral("M%1").arg(ziffer) || kanal == QStringLiteral(" %1").arg(ziffer);
    };
    // A line of a given kind whose start number lies in characters a to b.
    auto mitNummer = [&](int regel, Zeilenart a, int von, int bis, std::optional<Telegramm>& fehler) {
        Telegramm t = art(F, regel, a);
        const QString feld = zeichen(zeile, von, bis);
        const auto n = StartnummerLesen(feld);
        if (!n)
            fehler = unlesbar(F, regel, feld.isEmpty() ? AbgeschnittenGrund : startnummerFehler(feld));
        else
            t.startnr = *n;
        t.mitStartnummer = true;
        return t;
    };
    // A line of channel 1 (blue course) or 4 (red course) with its start number in characters 4 to 7.
    auto mitKurs = [&](int regelBlau, int regelRot, Zeilenart a) {
        const bool blau = istKanal('1');
        std::optional<Telegramm> fehler;
        Telegramm t = mitNummer(blau ? regelBlau : regelRot, a, 4, 7, fehler);
        if (fehler)
            return *fehler;
        t.Laufkennung = blau ? QStringLiteral("b") : QStringLiteral("r");
        return t;
    };
    std::optional<Telegramm> fehler;

    if (kopf == u"ID ")
        return art(F, 1, Zeilenart::Antwort);
    if (tn && bedingungL && (istKanal('1') || istKanal('4')))
        return mitKurs(2, 3, Zeilenart::Start);
    if (tn && istKanal('2'))
        return art(F, 4, Zeilenart::Ignoriert);
    if (tn && istKanal('3'))
        return art(F, 5, Zeilenart::Ignoriert);
    if (kopf == u"RR ") {
        Telegramm t = mitNummer(6, Zeilenart::Laufzeit, 9, 12, fehler);
        if (fehler)
            return *fehler;
        t.Laufkennung = kursNachStartnummer(t.startnr, k);
        return mitZeit(t, zeichen(zeile, 21, 27));
    }
    if (tn && bedingungD && (istKanal('1') || istKanal('4')))
        return mitKurs(7, 8, Zeilenart::Startnummer);
    if (kopf == u"DR " && bedingungD) {
        Telegramm t = mitNummer(9, Zeilenart::Differenz, 9, 12, fehler);
        if (fehler)
            return *fehler;
        t.Laufkennung = kursNachStartnummer(t.startnr, k);
        t.nurZeitUeberNull = true;
        return mitZeit(t, zeichen(zeile, 21, 27));
    }
    // A run time (a difference) cut in the very letters that say so.
    if (zeile == u"RR" || (zeile == u"DR" && bedingungD))
        return unlesbar(F, zeile == u"RR" ? 6 : 9, AbgeschnittenGrund);
    return art(F, 10, Zeilenart::Ignoriert);
}

Telegramm microgateErkennen(const QString& zeile, const Telegrammkontext& k)
{
    const Geraetefamilie F = Geraetefamilie::Microgate;
    if (zeichen(zeile, 2, 15) == u"R XE1239999R 3")
        return art(F, 1, Zeilenart::Antwort);
    // A line cut before the field that tells a finish from a start or a cancel may be a finish.
    const QString kopf = zeichen(zeile, 2, 6);
    if (kopf.size() >= 3 && kopf.size() < 5 && QStringLiteral("R  PO").startsWith(kopf))
        return unlesbar(F, 3, AbgeschnittenGrund);
    if (kopf != u"R  PO")
        return art(F, 5, Zeilenart::Ignoriert);

    const QString kennung = zeichen(zeile, 27, 30);
    if (kennung.size() < 4 && QStringLiteral("2551").startsWith(kennung))
        return unlesbar(F, 3, AbgeschnittenGrund);
    int regel;
    if (kennung == u"0000")
        regel = 2;
    else if (kennung == u"2551")
        regel = 3;
    else if (kennung == u"000a")
        regel = 4;
    else
        return art(F, 5, Zeilenart::Ignoriert);

    const QString nummernfeld = zeichen(zeile, 13, 17);
    const auto nummer = StartnummerLesen(nummernfeld);
    if (!nummer)
        return unlesbar(F, regel, startnummerFehler(nummernfeld));
    const int n = *nummer;

    if (regel == 2) {
        // The course follows the racer's colour on the timing screen; a racer who is not shown
        // makes the start meaningless here.
        QString kurs;
        for (const AngezeigterLaeufer& l : k.angezeigteLaeufer)
            if (kurs.isEmpty() && l.startnr != 0 && l.startnr == n)
                kurs = l.kurs == u"r" ? QStringLiteral("r") : QStringLiteral("b");
        if (kurs.isEmpty() && n != 0 && k.kursAusserhalb)
            kurs = k.kursAusserhalb(n);
        if (kurs.isEmpty())
            return art(F, 2, Zeilenart::Ignoriert);
        Telegramm t = art(F, 2, Zeilenart::Start);
        t.Laufkennung = kurs;
        t.startnr = n;
        t.mitStartnummer = true;
        return t;
    }
    Telegramm t = art(F, regel, regel == 3 ? Zeilenart::Laufzeit : Zeilenart::Abbruch);
    t.Laufkennung = kursNachStartnummer(n, k);
    t.startnr = n;
    t.mitStartnummer = true;
    if (regel == 4)
        return t;
    t.nurZeitUeberNull = true;
    // Six digits: minutes, seconds below 60, hundredths.
    static const QRegularExpression layout(QStringLiteral("^\\d\\d[0-5]\\d\\d\\d$"));
    const QString feld = zeichen(zeile, 33, 38);
    if (feld.isEmpty())
        return unlesbar(F, 3, AbgeschnittenGrund);
    if (!layout.match(feld).hasMatch())
        return unlesbar(F, 3, zeitFehler(feld));
    return mitZeit(t, feld.left(2) + u':' + feld.mid(2, 2) + u',' + feld.right(2));
}

} // namespace

Geraetefamilie FamilieVonGeraet(const QString& geraet)
{
    if (geraet == GeraetAlgeTdc || geraet == GeraetAlgeTimy)
        return Geraetefamilie::Alge;
    if (geraet == GeraetTagHeuer)
        return Geraetefamilie::TagHeuer;
    if (geraet == GeraetMicrogate)
        return Geraetefamilie::Microgate;
    return Geraetefamilie::Keine;
}

std::optional<int> StartnummerLesen(const QString& feld)
{
    const QString t = feld.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    int wert = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    if (wert > 32767)
        return std::nullopt;
    return wert;
}

namespace {

// Noise: a character no device writes. The first may be a control character (Microgate's SYN,
// the LF an ALGE port keeps of a CR LF end); a device line holds printable ASCII after it.
bool mitStoerzeichen(const QString& zeile)
{
    for (qsizetype i = 1; i < zeile.size(); ++i)
        if (zeile[i] < u' ' || zeile[i] > u'~')
            return true;
    return false;
}

Telegramm telegrammErkennen(const QString& zeile, Empfangsweg weg, Geraetefamilie familie,
                            const Telegrammkontext& kontext);

} // namespace

Telegramm TelegrammErkennen(const QString& zeile, Empfangsweg weg, Geraetefamilie familie,
                            const Telegrammkontext& kontext)
{
    const bool usb = weg == Empfangsweg::UsbRot || weg == Empfangsweg::UsbBlau;
    const Geraetefamilie f = usb ? Geraetefamilie::Alge : familie;
    if (f != Geraetefamilie::Keine) {
        if (zeile.size() > MaxZeilenlaenge)
            return unlesbar(f, 0, QStringLiteral("Zeile zu lang (%1 Zeichen)").arg(zeile.size()));
        if (mitStoerzeichen(zeile))
            return unlesbar(f, 0, QStringLiteral("Störzeichen in der Zeile"));
    }
    return telegrammErkennen(zeile, weg, familie, kontext);
}

QString ZeileFuerAnzeige(const QString& zeile)
{
    constexpr qsizetype Laenge = 40;
    QString kurz = zeile.left(Laenge);
    for (QChar& c : kurz)
        if (c < u' ' || (c > u'~' && c < QChar(0xA0)))
            c = QChar(0xB7);
    if (zeile.size() > Laenge)
        kurz += QChar(0x2026);
    return kurz;
}

namespace {

Telegramm telegrammErkennen(const QString& zeile, Empfangsweg weg, Geraetefamilie familie,
                            const Telegrammkontext& kontext)
{
    if (weg == Empfangsweg::UsbRot || weg == Empfangsweg::UsbBlau)
        return algeErkennen(zeile, weg, kontext);
    switch (familie) {
    case Geraetefamilie::Alge: return algeErkennen(zeile, weg, kontext);
    case Geraetefamilie::TagHeuer:
        if (weg == Empfangsweg::SeriellRot)
            return tagHeuerErkennen(zeile, kontext);
        // Offered only for one device: on the blue port just the answer counts.
        return art(familie, 1, zeichen(zeile, 1, 3) == u"ID " ? Zeilenart::Antwort : Zeilenart::Ignoriert);
    case Geraetefamilie::Microgate:
        if (weg == Empfangsweg::SeriellRot)
            return microgateErkennen(zeile, kontext);
        return art(familie, 1, zeichen(zeile, 2, 15) == u"R XE1239999R 3" ? Zeilenart::Antwort : Zeilenart::Ignoriert);
    case Geraetefamilie::Keine: break;
    }
    return art(Geraetefamilie::Keine, 0, Zeilenart::Ignoriert);
}

} // namespace

const char* ZeilenartName(Zeilenart art)
{
    switch (art) {
    case Zeilenart::Antwort: return "Antwort";
    case Zeilenart::Startnummer: return "Startnummer";
    case Zeilenart::Abbruch: return "Abbruch";
    case Zeilenart::Start: return "Start";
    case Zeilenart::Laufzeit: return "Laufzeit";
    case Zeilenart::Differenz: return "Differenz";
    case Zeilenart::Ignoriert: return "Ignoriert";
    case Zeilenart::Unlesbar: return "Unlesbar";
    }
    return "?";
}
