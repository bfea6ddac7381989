#include "devices/geraete.h"

#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraeteverbindung.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

Geraetesteuerung::Geraetesteuerung(Torvida& fenster) : QObject(&fenster), m_fenster(fenster)
{
    SPort_r.setObjectName(QStringLiteral("SPort_r"));
    SPort_b.setObjectName(QStringLiteral("SPort_b"));
    TimyUSB_r.setObjectName(QStringLiteral("TimyUSB_r"));
    TimyUSB_b.setObjectName(QStringLiteral("TimyUSB_b"));
    connect(&fenster, &Torvida::laufzeitTakt, this, &Geraetesteuerung::laufzeitTakt);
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
    const Torvidazustand& z = m_fenster.zustand();
    QString& puffer = m_puffer[rot ? 0 : 1];
    while (port.wartendeBytes() > 0) {
        const QByteArray bytes = port.lesen();
        const Geraetefamilie familie = FamilieVonGeraet(rot ? z.GeraetRot : z.GeraetBlau);
        if (familie == Geraetefamilie::Keine)
            continue;
        puffer += Cp1252Lesen(bytes);
        const Empfangsweg weg = rot ? Empfangsweg::SeriellRot : Empfangsweg::SeriellBlau;
        while (auto zeile = NaechsteZeile(puffer, familie)) {
            ProtokollAnhaengen(m_fenster, ProtokolleintragSeriell(rot ? z.SchnittstelleRot : z.SchnittstelleBlau, *zeile));
            zeileAusfuehren(*zeile, weg, familie);
        }
        if (puffer.size() > MaxPuffer)
            puffer.clear();
    }
    inArbeit = false;
}

void Geraetesteuerung::usbZeile(bool rot, const QString& zeile)
{
    ProtokollAnhaengen(m_fenster, ProtokolleintragUsb(rot, zeile));
    zeileAusfuehren(zeile, rot ? Empfangsweg::UsbRot : Empfangsweg::UsbBlau, Geraetefamilie::Alge);
}

void Geraetesteuerung::zeileAusfuehren(const QString& zeile, Empfangsweg weg, Geraetefamilie familie)
{
    Torvidazustand& z = m_fenster.zustand();
    const Telegramm t = TelegrammErkennen(zeile, weg, familie, TelegrammkontextBilden(z, anschluss));
    if (t.art == Zeilenart::Unlesbar) {
        // Dropped; the lines behind it go on at once.
        ProtokollAnhaengen(m_fenster, QStringLiteral("        verworfen: ") + t.grund);
        return;
    }
    const Empfangsschritte schritte{
        [this](const QString& strecke, bool belegt) { StreckeBelegtSetzen(m_fenster, strecke, belegt); },
        [this](int uhr) { StoppuhrStarten(uhren, uhr); },
    };
    // The screen's steps may close it; keep our own copy of what it lent.
    const Zeiterfassungsanschluss a = anschluss;
    try {
        TelegrammAusfuehren(t, z, a, schritte);
    } catch (const Datenbankfehler& fehler) {
        // No box from a device event: the log says why the time is not in the file.
        ProtokollAnhaengen(m_fenster, QStringLiteral("        nicht gespeichert: ") + fehler.text());
    }
}

void Geraetesteuerung::portVerloren(const QString& name, const QString& grund)
{
    const QString text = QStringLiteral("Verbindung mit %1 unterbrochen").arg(name);
    ProtokollAnhaengen(m_fenster, name.left(5) + QStringLiteral(" - ") + text + QStringLiteral(" (") + grund + u')');
    if (anschluss.verbindungVerloren)
        anschluss.verbindungVerloren(text);
}

void Geraetesteuerung::laufzeitTakt()
{
    QWidget* flaeche = m_fenster.maskenflaeche();
    LaufzeitTakt(m_fenster.zustand(), uhren, [flaeche](const QString& name, const QString& text) {
        if (auto* feld = flaeche->findChild<QLineEdit*>(name))
            feld->setText(text);
    });
}

void StreckeBelegtSetzen(Torvida& fenster, const QString& strecke, bool wert)
{
    Torvidazustand& z = fenster.zustand();
    const QString vorsatz = z.Bewerbsart == u"Team" ? QString() : QStringLiteral("PS");
    QWidget* flaeche = fenster.maskenflaeche();
    auto* auswahl = flaeche->findChild<QComboBox*>(vorsatz + QStringLiteral("HeatRennen"));
    auto* hoch = flaeche->findChild<QWidget*>(vorsatz + QStringLiteral("Heatnachoben"));
    auto* runter = flaeche->findChild<QWidget*>(vorsatz + QStringLiteral("Heatnachunten"));

    const auto freigabe = StreckeBelegtSetzen(z, strecke, wert, auswahl ? auswahl->currentIndex() : 0);
    if (!freigabe)
        return;
    if (hoch)
        hoch->setEnabled(freigabe->hoch);
    if (runter)
        runter->setEnabled(freigabe->runter);
    if (auswahl)
        auswahl->setEnabled(freigabe->auswahl);
}

bool VerbindenUmschalten(Torvida& fenster, QPushButton& knopf, bool team, const std::function<void(bool)>& eingabeZeigen)
{
    Verbindungsmaske m;
    m.team = team;
    m.verbinden = knopf.text() == u"Verbinden";
    m.warnen = [](const QString& titel, const QString& text) {
        Meldung(titel, text, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    };
    m.eingabeZeigen = eingabeZeigen;
    m.streckeFreigeben = [&fenster](const QString& strecke) { StreckeBelegtSetzen(fenster, strecke, false); };
    const Verbindungsergebnis e = ZeitmessungVerbinden(fenster.zustand(), fenster.geraete(), m);
    if (e.ausgang == Verbindungsausgang::Abgelehnt)
        return false;
    fenster.titelSetzen(e.titel);
    knopf.setText(e.ausgang == Verbindungsausgang::Verbunden ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"));
    return true;
}
