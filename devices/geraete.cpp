#include "devices/geraete.h"

#include "app/zeittext.h"
#include "app/zustand.h"
#include "devices/geraeteziel.h"
#include "devices/protokolleintrag.h"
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

QString Geraetezeitangabe(const Geraetezeit& t)
{
    const QString kurs = t.kurs == u"r"   ? QStringLiteral("Kurs rot")
                         : t.kurs == u"b" ? QStringLiteral("Kurs blau")
                                          : QStringLiteral("ohne Kurs");
    return QStringLiteral("%1, Startnummer %2, Zeit %3").arg(kurs).arg(t.startnr).arg(ZeitAlsText(t.zeit));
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

// A try from the timer waits for the file only briefly, and the connection keeps its own wait
// for everything else.
class KurzeWartezeit {
public:
    KurzeWartezeit(std::shared_ptr<Verbindung> db, bool an, int ms) : m_db(an ? std::move(db) : nullptr)
    {
        if (!m_db || !m_db->offen())
            return;
        m_vorher = m_db->wartezeit();
        m_db->wartezeitSetzen(std::min(ms, m_vorher));
    }
    ~KurzeWartezeit()
    {
        if (m_db && m_db->offen())
            m_db->wartezeitSetzen(m_vorher);
    }
    KurzeWartezeit(const KurzeWartezeit&) = delete;
    KurzeWartezeit& operator=(const KurzeWartezeit&) = delete;

private:
    std::shared_ptr<Verbindung> m_db;
    int m_vorher = 0;
};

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
    if (a.zeitSpeichern)
        a.zeitSpeichern = [this, &zeit, speichern = a.zeitSpeichern](const QString& kurs, int startnr, double sek) {
            zeit = Geraetezeit{kurs, startnr, sek};
            // The course keeps the target the time was measured for until it is dealt with.
            ausstehendSetzen(kurs, true);
            m_z.Zeitversuch.reset();
            speichern(kurs, startnr, sek);
            ausstehendSetzen(kurs, false);
        };
    try {
        const KurzeWartezeit kurz(m_z.BewerbVerbindung, m_kurzWarten, VersuchMs);
        TelegrammAusfuehren(t, m_z, a, schritte);
    } catch (const Datenbankfehler& fehler) {
        if (zeit) {
            nichtGespeichert(*zeit, e.empfangen, fehler);
            return;
        }
        // No box from a device event: the log and the screen's title say why.
        m_protokollieren(QStringLiteral("        nicht gespeichert: ") + fehler.technischerText());
        m_speicherfehler =
            fehler.text().isEmpty() ? QStringLiteral("Fehler beim Schreiben der Bewerbsdatei") : fehler.text();
        titelAuffrischen();
        return;
    }
    if (zeit) {
        m_z.Zeitversuch.reset();
        zeitGespeichert();
    }
    beiseiteMelden();
}

void Geraetesteuerung::nichtGespeichert(const Geraetezeit& t, std::int64_t empfangen, const Datenbankfehler& fehler)
{
    const bool belegt = fehler.art() == Datenbankfehler::Art::Belegt;
    if (belegt && !m_trennen && sekundenSeit(empfangen) < HoechstwartezeitS) {
        m_protokollieren(QStringLiteral("        wartet auf die Datei: ") + fehler.technischerText());
        m_wartend = Wartend{t, empfangen};
        m_wiederholung.start(WiederholungMs);
        titelAuffrischen();
        return;
    }
    m_protokollieren(QStringLiteral("        nicht gespeichert: ") + fehler.technischerText());
    QString grund = !belegt ? fehler.text() : m_trennen ? Trenngrund : Belegtgrund;
    if (grund.isEmpty())
        grund = QStringLiteral("Fehler beim Schreiben der Bewerbsdatei");
    aufgeben(t, grund);
}

void Geraetesteuerung::aufgeben(const Geraetezeit& t, const QString& grund)
{
    ausstehendSetzen(t.kurs, false);
    // The racer the store step tried to store it for, as the file has him there, keeps no target:
    // the course's next finish is the next racer's. He is named where the time is shown.
    const std::vector<VerbrauchtesZiel> neu = AufgabeZiele(m_z, t, grund);
    // The run it was measured for, in either mode: a time stored for it since marks it in the notice.
    const Zeitplatz platz = AufgabePlatz(m_z, t);
    m_z.Zeitversuch.reset();
    Geraetezeit gezeigt = t;
    gezeigt.startnr = AufgabeStartnummer(m_z, t, neu);
    const QString text = ZeitablageText(gezeigt, grund);
    // Noted first, in one change: a crash keeps him passed by and his time in sight, or neither.
    const Vermerkt v = ZeitvermerkAufgegeben(m_z, neu, ZeitvermerkDatei(m_z), text, platz);
    ZieleVerbraucht(m_z, neu);
    zeitVerworfen(text, platz);
    vermerkt(v);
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
    if (!a.zeitSpeichern) {
        aufgeben(w.zeit, Schliessgrund);
    } else {
        try {
            const KurzeWartezeit kurz(m_z.BewerbVerbindung, true, VersuchMs);
            m_z.Zeitversuch.reset();
            // Stored, or refused by the screen with its reason like any other time.
            a.zeitSpeichern(w.zeit.kurs, w.zeit.startnr, w.zeit.zeit);
            m_z.Zeitversuch.reset();
            ausstehendSetzen(w.zeit.kurs, false);
            m_protokollieren(QStringLiteral("        Datei wieder frei für: ") + Geraetezeitangabe(w.zeit));
            zeitGespeichert();
        } catch (const Datenbankfehler& fehler) {
            const bool belegt = fehler.art() == Datenbankfehler::Art::Belegt;
            if (belegt && !m_trennen && sekundenSeit(w.empfangen) < HoechstwartezeitS) {
                // Still held: it keeps its place at the head, quietly.
                m_wartend = w;
                m_wiederholung.start(WiederholungMs);
            } else {
                nichtGespeichert(w.zeit, w.empfangen, fehler);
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

void Geraetesteuerung::zeitVerworfen(const QString& text, const Zeitplatz& platz)
{
    m_protokollieren(QStringLiteral("        nicht zugeordnet: ") + text);
    m_verworfen.zeit(text, platz);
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
    const QStringList da = m_verworfen.zeiten();
    for (const UngeseheneZeit& u : ZeitvermerkUngeseheneZeiten(m_z, ZeitvermerkDatei(m_z)))
        if (!da.contains(u.text))
            m_verworfen.zeit(u.text, u.platz);
}

void Geraetesteuerung::dateiAbgleichen(bool kurz)
{
    const std::vector<Zeitplatz> offen = m_verworfen.offenePlaetze();
    if (offen.empty())
        return;
    const KurzeWartezeit warten(m_z.BewerbVerbindung, kurz, VersuchMs);
    for (const Zeitplatz& p : offen) {
        const std::optional<Zeitplatzstand> stand = ZeitplatzStand(m_z, p);
        // A file that cannot be read now says nothing, of this run or the next.
        if (!stand)
            return;
        m_verworfen.vermerken(p, *stand);
    }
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
