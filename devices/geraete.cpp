#include "devices/geraete.h"

#include "app/zustand.h"
#include "devices/protokolleintrag.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"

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

void Geraetesteuerung::zeileAusfuehren(const QString& zeile, Empfangsweg weg, Geraetefamilie familie)
{
    const Telegramm t = TelegrammErkennen(zeile, weg, familie, TelegrammkontextBilden(m_z, anschluss));
    if (t.art == Zeilenart::Unlesbar) {
        // Dropped, and shown; the lines behind it go on at once.
        m_protokollieren(QStringLiteral("        verworfen: ") + t.grund);
        unlesbarZeigen(zeile);
        return;
    }
    const Empfangsschritte schritte{
        [this](const QString& strecke, bool belegt) { streckeBelegtSetzen(strecke, belegt); },
        [this](int uhr) { StoppuhrStarten(uhren, uhr); },
    };
    // The screen's steps may close it; keep our own copy of what it lent.
    Zeiterfassungsanschluss a = anschluss;
    bool gespeichert = false;
    if (a.zeitSpeichern)
        a.zeitSpeichern = [&gespeichert, speichern = a.zeitSpeichern](const QString& kurs, int startnr, double zeit) {
            speichern(kurs, startnr, zeit);
            gespeichert = true;
        };
    try {
        TelegrammAusfuehren(t, m_z, a, schritte);
    } catch (const Datenbankfehler& fehler) {
        // No box from a device event: the log and the screen's title say why the time is not in the file.
        m_protokollieren(QStringLiteral("        nicht gespeichert: ") + fehler.technischerText());
        m_speicherfehler = fehler.text();
        if (m_speicherfehler.isEmpty())
            m_speicherfehler = QStringLiteral("Fehler beim Schreiben der Bewerbsdatei");
        if (anschluss.speicherfehlerZeigen)
            anschluss.speicherfehlerZeigen(m_speicherfehler);
        return;
    }
    if (gespeichert)
        zeitGespeichert();
}

void Geraetesteuerung::unlesbarZeigen(const QString& zeile)
{
    if (anschluss.zeileUnlesbar)
        anschluss.zeileUnlesbar(ZeileFuerAnzeige(zeile));
}

void Geraetesteuerung::zeitVerworfen(const QString& text)
{
    m_protokollieren(QStringLiteral("        nicht zugeordnet: ") + text);
}

void Geraetesteuerung::zeitGespeichert()
{
    if (m_speicherfehler.isEmpty())
        return;
    m_speicherfehler.clear();
    if (anschluss.speicherfehlerZeigen)
        anschluss.speicherfehlerZeigen({});
}

void Geraetesteuerung::portVerloren(const QString& name, const QString& grund)
{
    const QString text = QStringLiteral("Verbindung mit %1 unterbrochen").arg(name);
    m_protokollieren(ProtokolleintragSeriell(name, text + QStringLiteral(" (") + grund + u')'));
    if (anschluss.verbindungVerloren)
        anschluss.verbindungVerloren(text);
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
