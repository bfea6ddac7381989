#include "devices/geraete.h"

#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/protokolleintrag.h"
#include "devices/uebergangene.h"
#include "devices/zeilenpuffer.h"
#include "devices/zeitvermerk.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"

#include <QDir>
#include <algorithm>
#include <memory>
#include <utility>

Geraetesteuerung::Geraetesteuerung(Torvidazustand& z, std::function<void(const QString&)> protokollieren,
                                   QObject* eltern)
    : QObject(eltern), m_z(z), m_protokollieren(std::move(protokollieren))
{
    SPort_r.setObjectName(QStringLiteral("SPort_r"));
    SPort_b.setObjectName(QStringLiteral("SPort_b"));
    TimyUSB_r.setObjectName(QStringLiteral("TimyUSB_r"));
    TimyUSB_b.setObjectName(QStringLiteral("TimyUSB_b"));
    connect(&SPort_r, &SeriellerPort::datenEmpfangen, this, [this](int) { serielleDaten(true); });
    connect(&SPort_b, &SeriellerPort::datenEmpfangen, this, [this](int) { serielleDaten(false); });
    connect(&TimyUSB_r, &UsbTimer::zeileEmpfangen, this, [this](const QString& z) { usbZeile(true, z); });
    connect(&TimyUSB_b, &UsbTimer::zeileEmpfangen, this, [this](const QString& z) { usbZeile(false, z); });
    connect(&SPort_r, &SeriellerPort::verbindungVerloren, this, &Geraetesteuerung::portVerloren);
    connect(&SPort_b, &SeriellerPort::verbindungVerloren, this, &Geraetesteuerung::portVerloren);
    m_wiederholung.setSingleShot(true);
    connect(&m_wiederholung, &QTimer::timeout, this, &Geraetesteuerung::wartendeZeitVersuchen);
}

void Geraetesteuerung::serielleDaten(bool rot)
{
    // A store step that spins the event loop must not let the same port cut its buffer twice;
    // what arrives meanwhile is read when the running pass is done.
    bool& inArbeit = m_inArbeit[rot ? 0 : 1];
    if (inArbeit)
        return;
    inArbeit = true;
    SeriellerPort& port = rot ? SPort_r : SPort_b;
    QString& puffer = m_puffer[rot ? 0 : 1];
    // A few times the driver is asked for more before the event loop repaints; never without end,
    // or a device that keeps talking would freeze the window.
    int nachfragen = 4;
    while (port.wartendeBytes() > 0 || (nachfragen-- > 0 && port.nachlesen())) {
        const QByteArray bytes = port.lesen();
        const Geraetefamilie familie = FamilieVonGeraet(rot ? m_z.GeraetRot : m_z.GeraetBlau);
        if (familie == Geraetefamilie::Keine)
            continue;
        puffer += Cp1252Lesen(bytes);
        const Empfangsweg weg = rot ? Empfangsweg::SeriellRot : Empfangsweg::SeriellBlau;
        while (auto zeile = NaechsteZeile(puffer, familie)) {
            m_protokollieren(ProtokolleintragSeriell(rot ? m_z.SchnittstelleRot : m_z.SchnittstelleBlau, *zeile));
            zeileAusfuehren(*zeile, weg, familie);
        }
        if (auto rest = UeberlangerRest(puffer, MaxPuffer)) {
            m_protokollieren(QStringLiteral("        verworfen: %1 Zeichen ohne Zeilenende").arg(rest->size()));
            unlesbarZeigen(*rest);
        }
    }
    inArbeit = false;
}

void Geraetesteuerung::usbZeile(bool rot, const QString& zeile)
{
    m_protokollieren(ProtokolleintragUsb(rot, zeile));
    zeileAusfuehren(zeile, rot ? Empfangsweg::UsbRot : Empfangsweg::UsbBlau, Geraetefamilie::Alge);
}

namespace {

const QString Belegtgrund = QStringLiteral("Die Datei wird seit über einer Minute von einem anderen Programm benutzt.");
const QString Trenngrund =
    QStringLiteral("Die Datei wurde noch von einem anderen Programm benutzt, als die Geräte getrennt wurden.");
const QString Schliessgrund = QStringLiteral("Die Zeiterfassung wurde geschlossen, bevor die Datei frei war.");

} // namespace

void Geraetesteuerung::zeileAusfuehren(const QString& zeile, Empfangsweg weg, Geraetefamilie familie)
{
    m_warteschlange.push_back({zeile, weg, familie, uhren.zaehlerstand()});
    abarbeiten();
}

void Geraetesteuerung::abarbeiten()
{
    // One pass at a time, and none while a time waits: the lines go in the order they came.
    if (m_abarbeitung)
        return;
    m_abarbeitung = true;
    while (!m_wartend && !m_warteschlange.empty()) {
        const Empfangszeile e = std::move(m_warteschlange.front());
        m_warteschlange.pop_front();
        ausfuehren(e);
    }
    m_abarbeitung = false;
}

void Geraetesteuerung::ausfuehren(const Empfangszeile& e)
{
    const Telegramm t = TelegrammErkennen(e.zeile, e.weg, e.familie, TelegrammkontextBilden(m_z, anschluss));
    if (t.art == Zeilenart::Unlesbar) {
        // Dropped, and shown; the lines behind it go on at once.
        m_protokollieren(QStringLiteral("        verworfen: ") + t.grund);
        unlesbarZeigen(e.zeile);
        return;
    }
    const Empfangsschritte schritte{
        [this](const QString& strecke, bool belegt) { streckeBelegtSetzen(strecke, belegt); },
        [this, empfangen = e.empfangen](int uhr) {
            StoppuhrStarten(uhren, uhr);
            // A start that waited behind a time runs from when it came.
            if (uhr >= 0 && uhr < static_cast<int>(uhren.Stoppuhren.size()))
                uhren.Stoppuhren[static_cast<size_t>(uhr)] = empfangen;
        },
    };
    // The screen's steps may close it; keep our own copy of what it lent.
    Zeiterfassungsanschluss a = anschluss;
    std::optional<Geraetezeit> zeit;
    // What the store step tried, for this line alone: a line the file refuses keeps its place.
    Zeitversuch versuch;
    if (a.zeitAblegen || a.zeitSpeichern)
        a.zeitSpeichern = [this, &zeit, &versuch, ablegen = a.zeitAblegen,
                           speichern = a.zeitSpeichern](const QString& kurs, int startnr, double sek) {
            zeit = Geraetezeit{kurs, startnr, sek};
            // The place its course was armed for, until the step finds it.
            versuch = {};
            versuch.platz = KursPlatz(m_z, kurs);
            // The course keeps the target the time was measured for until it is dealt with.
            ausstehendSetzen(kurs, true);
            if (ablegen)
                ablegen(*zeit, versuch);
            else
                speichern(kurs, startnr, sek);
            ausstehendSetzen(kurs, false);
        };
    try {
        // A try from the timer waits for the file only briefly.
        const KurzeWartezeit kurz(m_z.BewerbVerbindung, m_kurzWarten, VersuchMs);
        TelegrammAusfuehren(t, m_z, a, schritte);
    } catch (const Datenbankfehler& fehler) {
        if (zeit) {
            nichtGespeichert(*zeit, e.empfangen, fehler, versuch);
            return;
        }
        // No box from a device event: the log and the screen's title say why.
        m_protokollieren(QStringLiteral("        nicht gespeichert: ") + fehler.technischerText());
        m_speicherfehler =
            fehler.text().isEmpty() ? QStringLiteral("Fehler beim Schreiben der Bewerbsdatei") : fehler.text();
        titelAuffrischen();
        return;
    }
    if (zeit)
        zeitGespeichert();
    beiseiteMelden();
    gehalteneAnstossen();
}

void Geraetesteuerung::nichtGespeichert(const Geraetezeit& t, std::int64_t empfangen, const Datenbankfehler& fehler,
                                        const Zeitversuch& versuch)
{
    const bool belegt = fehler.art() == Datenbankfehler::Art::Belegt;
    if (belegt && !m_trennen && sekundenSeit(empfangen) < HoechstwartezeitS) {
        m_protokollieren(QStringLiteral("        wartet auf die Datei: ") + fehler.technischerText());
        m_wartend = Wartend{t, empfangen, versuch};
        m_wiederholung.start(WiederholungMs);
        titelAuffrischen();
        return;
    }
    m_protokollieren(QStringLiteral("        nicht gespeichert: ") + fehler.technischerText());
    QString grund = !belegt ? fehler.text() : m_trennen ? Trenngrund : Belegtgrund;
    if (grund.isEmpty())
        grund = QStringLiteral("Fehler beim Schreiben der Bewerbsdatei");
    aufgeben(t, grund, versuch);
}

void Geraetesteuerung::aufgeben(const Geraetezeit& t, const QString& grund, const Zeitversuch& versuch)
{
    ausstehendSetzen(t.kurs, false);
    // The place the line takes in the file's order now, and the racer the file has there: the list
    // is read first where it can be, as another station may have opened an earlier place or moved a
    // racer in meanwhile. Where it cannot, the place its course was armed for is taken all the same
    // and its racer bound at the first reading.
    Laufplatz platz = versuch.platz;
    std::optional<Platzstand> stand;
    bool gelesen = false;
    if (Automatisch(m_z) && anschluss.kursplatz && (t.kurs == u"r" || t.kurs == u"b")) {
        try {
            const KurzeWartezeit kurz(m_z.BewerbVerbindung, true, VersuchMs);
            const Kursplatz k = anschluss.kursplatz(t);
            gelesen = true;
            platz = k.gefunden ? k.stand.platz : Laufplatz{};
            if (k.bekannt())
                stand = k.stand;
        } catch (const Datenbankfehler&) {
        }
    } else if (platzLesbar(versuch.platz)) {
        gelesen = platzLesen(versuch.platz, stand, true);
    } else if (versuch.bekannt) {
        // No list to read: the racer the step found there.
        stand = Platzstand(versuch);
    } else if (versuch.platz.gesetzt()) {
        // No screen to read the list: the racer this station's list has there.
        stand = PlatzInListe(m_z, versuch.platz);
    }
    // Whether its heat or race is listed: as the file says, or where it cannot be read, as this
    // station's picture of the list has it.
    const bool gelistet = gelesen || stand ? stand.has_value() : ListenindexVon(m_z, platz) >= 0;
    if (!gelistet && Automatisch(m_z) && platz.gesetzt() && !PlatzVergeben(m_z, platz)) {
        // Not listed: the line is held for it rather than given up, whatever the file's state.
        halten(t, platz, Haltegrund(m_z, platz, grund));
    } else {
        const std::optional<Platzvermerk> v = Aufgabevermerk(m_z, t, platz, stand, grund);
        // The racer's run it was measured for: a time stored for it since marks it in the notice.
        Zeitplatz lauf = v ? ZeitplatzVon(*v) : Zeitplatz{};
        if (!v && stand && stand->id != 0)
            lauf = {platz.id_gruppe, platz.rundederletzten, platz.umplatz, platz.rennen, platz.lauf, stand->id};
        aufgegebenVermerken(t, v, grund, lauf);
    }
    // Dealt with from this station's picture of the list: once the file can be read, the list is read
    // once (the idle check, or the next line before it picks its target), which marks the courses
    // anew and binds the racer of a place given up without him.
    if (!gelesen && !stand && Automatisch(m_z))
        ListeNeuLesenLassen(m_z);
    m_speicherfehler = grund;
    if (anschluss.zeitfeldMarkieren) {
        const Zeiterfassungsanschluss a = anschluss;
        try {
            const KurzeWartezeit kurz(m_z.BewerbVerbindung, true, VersuchMs);
            a.zeitfeldMarkieren();
        } catch (const Datenbankfehler&) {
            // The file cannot say who runs next; this station's picture of the list can. Else the
            // target stays spent, and the course's next time, given up too, would spend nobody.
            if (a.zieleAusListe)
                a.zieleAusListe();
        }
    }
    beiseiteMelden();
    titelAuffrischen();
}

void Geraetesteuerung::vermerken(const std::vector<Platzvermerk>& neu, const QString& text, const Zeitplatz& platz,
                                 const Laufplatz& gehalten)
{
    const Vermerkt v = ZeitvermerkAufgegeben(m_z, neu, ZeitvermerkDatei(m_z), text, platz, gehalten,
                                             gehalten.gesetzt() && !neu.empty() ? neu.front().zeit : 0);
    VermerkeAufnehmen(m_z, neu);
    if (gehalten.gesetzt()) {
        m_protokollieren(QStringLiteral("        gehalten: ") + text);
        m_verworfen.gehalten(text, gehalten);
        verworfenZeigen();
    } else {
        // Its racer not known yet: the line names the place until he is.
        const bool ungebunden = neu.size() == 1 && !neu.front().gehalten && neu.front().id == 0;
        zeitVerworfen(text, platz, ungebunden ? neu.front().platz : Laufplatz{});
    }
    vermerkt(v);
}

void Geraetesteuerung::nichtAbgelegt(const Geraetezeit& t, const Zeitversuch& versuch, const Zeitablage& ablage)
{
    if (ablage.gehalten && versuch.platz.gesetzt() && !PlatzVergeben(m_z, versuch.platz)) {
        halten(t, versuch.platz, ablage.grund);
        titelAuffrischen();
        return;
    }
    // Refused at a place of the course's running order: the place stays the line's, for the racer
    // the file has there, unless it has a result or nobody is placed there.
    std::optional<Platzstand> stand;
    const bool gelesen = platzLesbar(versuch.platz) && platzLesen(versuch.platz, stand, false);
    // Where the file cannot be read now, the place is kept and its racer bound at the first reading.
    const std::optional<Platzvermerk> v =
        stand || !gelesen ? Aufgabevermerk(m_z, t, versuch.platz, stand, ablage.grund) : std::nullopt;
    aufgegebenVermerken(t, v, ablage.grund, v ? ZeitplatzVon(*v) : Zeitplatz{});
    titelAuffrischen();
}

bool Geraetesteuerung::platzLesbar(const Laufplatz& p) const
{
    return p.gesetzt() && anschluss.platzstand && Automatisch(m_z);
}

bool Geraetesteuerung::platzLesen(const Laufplatz& p, std::optional<Platzstand>& stand, bool kurz)
{
    try {
        const KurzeWartezeit warten(m_z.BewerbVerbindung, kurz, VersuchMs);
        stand = anschluss.platzstand(p);
        return true;
    } catch (const Datenbankfehler&) {
        return false;
    }
}

void Geraetesteuerung::halten(const Geraetezeit& t, const Laufplatz& platz, const QString& grund)
{
    const Platzvermerk v = Haltevermerk(m_z, t, platz);
    vermerken({v}, Haltetext(m_z, v, grund), {}, v.platz);
}

void Geraetesteuerung::aufgegebenVermerken(const Geraetezeit& t, const std::optional<Platzvermerk>& v,
                                           const QString& grund, const Zeitplatz& lauf)
{
    vermerken(v ? std::vector<Platzvermerk>{*v} : std::vector<Platzvermerk>{}, Aufgabetext(m_z, t, v, grund), lauf);
}

void Geraetesteuerung::gehalteneAnstossen()
{
    if (m_gehaltenAngestossen || !anschluss.gehalteneAblegen
        || (GehalteneBereit(m_z).empty() && GehalteneOhneZukunft(m_z).empty()))
        return;
    m_gehaltenAngestossen = true;
    QTimer::singleShot(0, this, [this] {
        m_gehaltenAngestossen = false;
        gehalteneAblegen();
    });
}

void Geraetesteuerung::gehalteneAblegen()
{
    // Not inside a line's step or while a time waits for the file: the lines keep their order.
    if (m_abarbeitung || m_wartend || !anschluss.gehalteneAblegen)
        return;
    const Zeiterfassungsanschluss a = anschluss;
    m_abarbeitung = true;
    bool erledigt = false;
    for (const Platzvermerk& v : GehalteneBereit(m_z)) {
        Zeitversuch versuch;
        versuch.platz = v.platz;
        const Geraetezeit t{QString(v.platz.kurs), v.startnr, v.zeit};
        try {
            const KurzeWartezeit kurz(m_z.BewerbVerbindung, true, VersuchMs);
            const Zeitablage ablage = a.gehalteneAblegen(v, versuch);
            if (ablage.gehalten)
                continue; // its heat or race is listed no more: it waits on
            // Asked before its entry leaves the note here.
            const std::optional<QString> dort = ablage.gespeichert() ? std::nullopt : vonAnderemProgramm(v, versuch);
            VermerkErledigt(m_z, v);
            erledigt = true;
            using A = Verworfenliste::Ausgang;
            const QString kopf = Haltekopf(m_z, v.platz, v.zeit);
            const auto sagen = [&](const QString& vermerk, A ausgang) {
                if (m_verworfen.gehaltenErledigt(v.platz, kopf, vermerk, ausgang) > 0)
                    return;
                // Its waiting line was seen already (a box listed it, then the screen opened again or
                // the program started anew): what became of it is news all the same. Noted as such a
                // line, so that a crash before it is seen shows it again.
                const QString text = Haltetext(m_z, v, {});
                const Vermerkt n = ZeitvermerkAufgegeben(m_z, {}, ZeitvermerkDatei(m_z), text, {}, v.platz, v.zeit);
                m_verworfen.gehalten(text, v.platz);
                m_verworfen.gehaltenErledigt(v.platz, kopf, vermerk, ausgang);
                vermerkt(n);
            };
            if (ablage.gespeichert()) {
                m_protokollieren(QStringLiteral("        gehaltene Zeit gespeichert: ") + Geraetezeitangabe(t));
                sagen(QStringLiteral("gespeichert für Startnummer %1").arg(versuch.startnr), A::Gespeichert);
            } else if (dort) {
                // Stored once, by another program started from this folder that read it from the note.
                m_protokollieren(QStringLiteral("        gehaltene Zeit von einem anderen Programm gespeichert: ")
                                 + Geraetezeitangabe(t));
                sagen(*dort, A::Gespeichert);
            } else {
                // Its place has a result meanwhile, or nobody there: it took its place all the same.
                m_protokollieren(QStringLiteral("        gehaltene Zeit nicht gespeichert: ") + ablage.grund);
                sagen(QStringLiteral("nicht gespeichert: ") + ablage.grund, A::NichtGespeichert);
            }
        } catch (const Datenbankfehler& fehler) {
            // Held by another station: the next step tries again. Refused otherwise: given up there.
            if (fehler.art() == Datenbankfehler::Art::Belegt)
                break;
            Platzvermerk aufgegeben = v;
            aufgegeben.gehalten = false;
            aufgegeben.grund =
                fehler.text().isEmpty() ? QStringLiteral("Fehler beim Schreiben der Bewerbsdatei") : fehler.text();
            if (versuch.bekannt) {
                aufgegeben.id = versuch.id;
                aufgegeben.laeuferStartnr = versuch.startnr;
                aufgegeben.laeuferName = versuch.name;
                aufgegeben.id_team = versuch.id_team;
            }
            VermerkAufgegeben(m_z, v, aufgegeben);
            m_verworfen.gehaltenErledigt(v.platz, Haltekopf(m_z, v.platz, v.zeit), QStringLiteral("nicht gespeichert"),
                                         Verworfenliste::Ausgang::NichtGespeichert);
            zeitVerworfen(Aufgabetext(m_z, t, aufgegeben, aufgegeben.grund), ZeitplatzVon(aufgegeben),
                          aufgegeben.id == 0 ? aufgegeben.platz : Laufplatz{});
        }
    }
    m_abarbeitung = false;
    gehalteneOhneZukunftAufgeben();
    // Once for all the entries done: the band reads the file for each line it shows.
    if (erledigt)
        verworfenZeigen();
    beiseiteMelden();
    titelAuffrischen();
}

std::optional<QString> Geraetesteuerung::vonAnderemProgramm(const Platzvermerk& v, const Zeitversuch& versuch) const
{
    Zeitplatz lauf = ZeitplatzVon(v);
    lauf.id = versuch.bekannt ? versuch.id : 0;
    if (lauf.id == 0)
        if (const std::optional<Platzstand> s = PlatzInListe(m_z, v.platz))
            lauf.id = s->id;
    const std::optional<QString> wert = ZeitplatzInDatei(m_z, lauf);
    if (!wert)
        return std::nullopt;
    // Its very time there, or the entry gone from the note (a note this program could write): the
    // other program took it.
    const bool eigeneZeit = *wert == QStringLiteral("Zeit ") + ZeitAlsText(AufHundertstel(v.zeit));
    if (!eigeneZeit && (m_vermerkUngeschrieben || ZeitvermerkEnthaelt(m_z, v)))
        return std::nullopt;
    const std::optional<Zeitplatzstand> stand = ZeitplatzStand(m_z, lauf);
    return stand && !stand->vermerk.isEmpty() ? stand->vermerk : QStringLiteral("inzwischen eingetragen: ") + *wert;
}

void Geraetesteuerung::gehalteneOhneZukunftAufgeben()
{
    const std::vector<Platzvermerk> weg = GehalteneOhneZukunft(m_z);
    if (weg.empty())
        return;
    const QString grund = OhneZukunftGrund(m_z);
    for (const Platzvermerk& v : weg) {
        Platzvermerk aufgegeben = v;
        aufgegeben.gehalten = false;
        aufgegeben.grund = grund;
        const QString text = Aufgabetext(m_z, {QString(v.platz.kurs), v.startnr, v.zeit}, aufgegeben, grund);
        m_protokollieren(QStringLiteral("        nicht zugeordnet: ") + text);
        // The line to type noted first: a crash in between shows it twice rather than never.
        const Vermerkt n = ZeitvermerkZeigen(m_z, ZeitvermerkDatei(m_z), text);
        VermerkErledigt(m_z, v);
        m_verworfen.gehaltenAufgegeben(v.platz, text);
        vermerkt(n);
    }
    verworfenZeigen();
    titelAuffrischen();
}

void Geraetesteuerung::vermerkt(const Vermerkt& v)
{
    if (!v.beiseite.isEmpty())
        m_z.ZeitvermerkBeiseite = v.beiseite;
    beiseiteMelden();
    // A note that cannot be written keeps nothing over a restart: said once, until it can again.
    if (v.geschrieben) {
        m_vermerkUngeschrieben = false;
    } else if (!std::exchange(m_vermerkUngeschrieben, true)) {
        zeitVerworfen(QStringLiteral("Die Liste der nicht gespeicherten Zeiten (%1) kann nicht geschrieben werden: "
                                     "nach einem Neustart sind diese Zeiten und die übergangenen Läufer nicht mehr "
                                     "bekannt.")
                          .arg(QDir::toNativeSeparators(ZeitvermerkPfad(m_z))));
    }
}

void Geraetesteuerung::beiseiteMelden()
{
    // A note that could no longer be read was set aside while the program ran: said once, in the band,
    // as no box may open from a device event.
    const QString beiseite = std::exchange(m_z.ZeitvermerkBeiseite, QString());
    if (!beiseite.isEmpty())
        zeitVerworfen(ZeitvermerkBeiseiteText(m_z, beiseite));
}

void Geraetesteuerung::wartendeZeitVersuchen()
{
    // A step under way (it may spin the event loop) finishes first; the next tick tries again.
    if (!m_wartend || m_abarbeitung) {
        if (m_wartend)
            m_wiederholung.start(WiederholungMs);
        return;
    }
    m_wiederholung.stop();
    const Wartend w = *m_wartend;
    m_wartend.reset();
    // The screen's steps may close it; keep our own copy of what it lent.
    const Zeiterfassungsanschluss a = anschluss;
    m_abarbeitung = true;
    m_kurzWarten = true;
    if (!a.zeitSpeichern && !a.zeitAblegen) {
        aufgeben(w.zeit, Schliessgrund, w.versuch);
    } else {
        Zeitversuch versuch = w.versuch;
        try {
            const KurzeWartezeit kurz(m_z.BewerbVerbindung, true, VersuchMs);
            // Stored, or refused by the screen with its reason like any other time. A try that fails
            // before it finds the place keeps what the tries before found.
            if (a.zeitAblegen)
                a.zeitAblegen(w.zeit, versuch);
            else
                a.zeitSpeichern(w.zeit.kurs, w.zeit.startnr, w.zeit.zeit);
            ausstehendSetzen(w.zeit.kurs, false);
            m_protokollieren(QStringLiteral("        Datei wieder frei für: ") + Geraetezeitangabe(w.zeit));
            zeitGespeichert();
        } catch (const Datenbankfehler& fehler) {
            const bool belegt = fehler.art() == Datenbankfehler::Art::Belegt;
            if (belegt && !m_trennen && sekundenSeit(w.empfangen) < HoechstwartezeitS) {
                // Still held: it keeps its place at the head, quietly.
                m_wartend = Wartend{w.zeit, w.empfangen, versuch};
                m_wiederholung.start(WiederholungMs);
            } else {
                nichtGespeichert(w.zeit, w.empfangen, fehler, versuch);
            }
        }
    }
    m_abarbeitung = false;
    titelAuffrischen();
    // The lines behind it, in order, from the timer as well.
    abarbeiten();
    m_kurzWarten = false;
}

void Geraetesteuerung::wartendeAufgeben()
{
    if (!m_wartend && m_warteschlange.empty())
        return;
    m_trennen = true;
    if (m_wartend) {
        wartendeZeitVersuchen();
    } else {
        m_kurzWarten = true;
        abarbeiten();
        m_kurzWarten = false;
    }
    m_trennen = false;
}

void Geraetesteuerung::ausstehendSetzen(const QString& kurs, bool wert)
{
    // A line without a course may go to either.
    if (kurs != u"b")
        m_z.ZeitAusstehendRot = wert;
    if (kurs != u"r")
        m_z.ZeitAusstehendBlau = wert;
}

double Geraetesteuerung::sekundenSeit(std::int64_t stand) const
{
    const std::int64_t frequenz = uhren.zaehlerfrequenz();
    return frequenz > 0 ? static_cast<double>(uhren.zaehlerstand() - stand) / static_cast<double>(frequenz) : 0.0;
}

void Geraetesteuerung::titelAuffrischen()
{
    if (anschluss.titelAuffrischen)
        anschluss.titelAuffrischen();
}

void Geraetesteuerung::unlesbarZeigen(const QString& zeile)
{
    m_verworfen.unlesbar(ZeileFuerAnzeige(zeile));
    verworfenZeigen();
}

void Geraetesteuerung::zeitVerworfen(const QString& text, const Zeitplatz& platz, const Laufplatz& ungebunden)
{
    m_protokollieren(QStringLiteral("        nicht zugeordnet: ") + text);
    m_verworfen.zeit(text, platz, ungebunden);
    verworfenZeigen();
}

void Geraetesteuerung::geraetezeitVerworfen(const QString& text)
{
    // Noted first: a crash right after still shows it on the next start.
    const Vermerkt v = ZeitvermerkZeigen(m_z, ZeitvermerkDatei(m_z), text);
    zeitVerworfen(text);
    vermerkt(v);
}

void Geraetesteuerung::auswahlVerworfen(const QString& text)
{
    m_protokollieren(QStringLiteral("        nicht übernommen: ") + text);
    m_verworfen.auswahl(text);
    verworfenZeigen();
}

void Geraetesteuerung::vonHandEingetragen(const Zeitplatz& platz)
{
    const std::vector<Zeitplatz> offen = m_verworfen.offenePlaetze();
    if (std::find(offen.begin(), offen.end(), platz) == offen.end())
        return;
    if (const std::optional<Zeitplatzstand> stand = ZeitplatzStand(m_z, platz);
        stand && m_verworfen.vermerken(platz, *stand) > 0)
        verworfenZeigen();
}

void Geraetesteuerung::ungeseheneLaden()
{
    // Entries of the note that cannot be this file's (edited by hand) are given up first: their lines
    // join the notice's below.
    UnbrauchbareVermerkeAufgeben(m_z);
    beiseiteMelden();
    const QStringList da = m_verworfen.zeiten();
    const Dateikennung datei = ZeitvermerkDatei(m_z);
    for (const UngeseheneZeit& u : ZeitvermerkUngeseheneZeiten(m_z, datei)) {
        // A time of another file that was saved under this name before is never this file's to type.
        const QString text = u.fremd ? QStringLiteral("Aus einer anderen Datei, die vorher unter dem Namen „%1“ "
                                                      "stand (nicht für diesen Bewerb): %2")
                                           .arg(QDir::toNativeSeparators(datei.pfad), u.text)
                                     : u.text;
        if (da.contains(text))
            continue;
        // A line held for its place, unless that place has come meanwhile (then it was dealt with there).
        if (!u.fremd && u.gehalten.gesetzt()) {
            const std::vector<const Platzvermerk*> gehalten = GehalteneDerDatei(m_z);
            const bool wartet = std::any_of(gehalten.begin(), gehalten.end(),
                                            [&](const Platzvermerk* v) { return v->platz == u.gehalten; });
            m_verworfen.gehalten(text, u.gehalten);
            if (!wartet)
                m_verworfen.gehaltenErledigt(u.gehalten, Haltekopf(m_z, u.gehalten, u.zeit),
                                             QStringLiteral("inzwischen erledigt"), Verworfenliste::Ausgang::Unbekannt);
            continue;
        }
        m_verworfen.zeit(text, u.fremd ? Zeitplatz{} : u.platz);
    }
}

int Geraetesteuerung::ungebundeneBinden()
{
    int n = 0;
    for (const Laufplatz& ort : m_verworfen.ungebundene())
        for (const Platzvermerk* v : VermerkeDerDatei(m_z))
            if (!v->gehalten && v->id != 0 && v->platz == ort)
                n += m_verworfen.binden(ort, Aufgabetext(m_z, {QString(ort.kurs), v->startnr, v->zeit}, *v, v->grund),
                                        ZeitplatzVon(*v));
    return n;
}

int Geraetesteuerung::dateiAbgleichen(bool kurz)
{
    int geaendert = ungebundeneBinden();
    const std::vector<Zeitplatz> offen = m_verworfen.offenePlaetze();
    if (offen.empty() || !m_z.BewerbVerbindung)
        return geaendert;
    Verbindung& db = *m_z.BewerbVerbindung;
    // Inside a step's transaction the file may still take back what it shows.
    if (!db.offen() || db.inTransaktion())
        return geaendert;
    const KurzeWartezeit warten(m_z.BewerbVerbindung, kurz, VersuchMs);
    Markenstand stand;
    try {
        const Verbindung::Dateistand d = db.dateistand();
        stand = {&db, d.fremd, d.eigen};
    } catch (const Datenbankfehler&) {
        return geaendert;
    }
    for (const Zeitplatz& p : offen) {
        const std::optional<Zeitplatzstand> s = ZeitplatzStand(m_z, p);
        // A file that cannot be read now says nothing, of this run or the next.
        if (!s)
            return geaendert;
        geaendert += m_verworfen.vermerken(p, *s);
    }
    m_markenstand = stand;
    return geaendert;
}

void Geraetesteuerung::hinweisNachziehen()
{
    if (ungebundeneBinden() > 0) {
        verworfenZeigen();
        return;
    }
    if (m_verworfen.offenePlaetze().empty() || !m_z.BewerbVerbindung || !m_z.BewerbVerbindung->offen())
        return;
    // Nothing written since, here or at the other station: the marks stand.
    try {
        const KurzeWartezeit warten(m_z.BewerbVerbindung, true, VersuchMs);
        const Verbindung::Dateistand d = m_z.BewerbVerbindung->dateistand();
        if (m_markenstand == Markenstand{m_z.BewerbVerbindung.get(), d.fremd, d.eigen})
            return;
    } catch (const Datenbankfehler&) {
        return;
    }
    if (dateiAbgleichen(true) > 0)
        verworfenZeigen();
}

void Geraetesteuerung::zeitenGesehen()
{
    m_verworfen.zeitenGesehen();
    vermerkt(ZeitvermerkGesehen(m_z, ZeitvermerkDatei(m_z)));
    verworfenZeigen();
}

void Geraetesteuerung::verworfenGesehen()
{
    m_verworfen.gesehen();
    vermerkt(ZeitvermerkGesehen(m_z, ZeitvermerkDatei(m_z)));
    verworfenZeigen();
}

void Geraetesteuerung::verworfenZeigen()
{
    // The list changed: its marks are asked again as it is drawn.
    m_markenstand.reset();
    if (anschluss.verworfenGeaendert)
        anschluss.verworfenGeaendert();
}

void Geraetesteuerung::zeitGespeichert()
{
    if (m_speicherfehler.isEmpty())
        return;
    m_speicherfehler.clear();
    titelAuffrischen();
}

void Geraetesteuerung::portVerloren(const QString& name, const QString& grund)
{
    const QString text = QStringLiteral("Verbindung mit %1 unterbrochen").arg(name);
    m_protokollieren(ProtokolleintragSeriell(name, text + QStringLiteral(" (") + grund + u')'));
    if (!anschluss.verbindungVerloren)
        return;
    const bool vorher = std::exchange(m_geraeteereignis, true);
    anschluss.verbindungVerloren(text);
    m_geraeteereignis = vorher;
}

void Geraetesteuerung::laufzeitTakt()
{
    // Without a timing screen on show the one-shot clear requests are done all the same.
    LaufzeitTakt(m_z, uhren, [this](const QString& feldname, const QString& text) {
        if (anschluss.laufzeitZeigen)
            anschluss.laufzeitZeigen(feldname, text);
    });
}

void Geraetesteuerung::streckeBelegtSetzen(const QString& strecke, bool wert)
{
    const int index = anschluss.auswahlIndex ? anschluss.auswahlIndex() : 0;
    const auto freigabe = StreckeBelegtSetzen(m_z, strecke, wert, index);
    if (freigabe && anschluss.navigationFreigeben)
        anschluss.navigationFreigeben(*freigabe);
}
