/*
 * Puts the program's settings on one screen, lets the operator try a device's connection, and on
 * saving checks, writes and takes over the choices. aufbauen creates the controls, connects their
 * handlers and then fills in the stored values; the switch between one and two devices has to run
 * before stored names are chosen, because it decides which entries the lists hold. A
 * PortBeobachter keeps both interface lists current meanwhile. speichern gathers the choices into
 * an Einstellungsauswahl and, once they pass the check, ends in verwerfen, which stops the
 * watching. In the four lists index 0 is the placeholder for no choice.
 */
#include "devices/einstellungsmaske.h"

#include "app/einstellungsdatei.h"
#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "app/zustand.h"
#include "devices/einstellungspruefung.h"
#include "devices/geraete.h"
#include "devices/geraeteverbindung.h"
#include "devices/laufordnung.h"
#include "devices/telegramm.h"
#include "platform/inidatei.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/seriell.h"
#include "platform/twips.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The layout gives window positions; the screen itself starts below the title band.
constexpr int Maskenoben = 480;
// Port list polling while the screen is open.
constexpr int PortintervallMs = 1000;

QLabel* label(QWidget* in, const char* name, const QString& text, int links, int oben)
{
    return Beschriftung(in, QString::fromLatin1(name), text, links, oben, 2600);
}

// The width stays as asked, while the height comes from the box's own size hint. The list starts
// empty and is filled in aufbauen.
Auswahlbox* liste(QWidget* in, const char* name, int links, int oben, int breite)
{
    Auswahlbox* box = Auswahl(in, QString::fromLatin1(name), {}, links, oben, breite);
    box->resize(box->width(), box->sizeHint().height());
    EintragZuBuchstabeVerbinden(*box);
    return box;
}

// Removes entries without raising the list's handlers; the caller chooses anew where needed.
void entfernenAb(Auswahlbox* box, int ab)
{
    // Removal runs from the back, so the first entries keep their indexes: with ab 2 and four
    // entries, 3 goes and then 2.
    const QSignalBlocker sperre(box);
    while (box->count() > ab)
        box->removeItem(box->count() - 1);
}

// Removes every entry with this text; true when the chosen one was among them.
bool entfernenText(Auswahlbox* box, const QString& text)
{
    // Asked before the removal, since the box moves its current index once the chosen entry is
    // gone.
    const bool gewaehlt = box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text;
    const QSignalBlocker sperre(box);
    // Going backwards, a removal shifts only entries already compared, so two equal neighbours
    // both go.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i) == text)
            box->removeItem(i);
    return gewaehlt;
}

// A name that is not in the list leaves the choice as it was. A stored device or port no longer
// offered therefore shows as the placeholder chosen when the list was filled.
void waehlenNachText(Auswahlbox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        box->auswahlSetzen(i);
}

// The port lists are narrow: the opened list is as wide as its longest name, and the chosen name
// stands whole in the box's tip.
void portlisteBreite(Auswahlbox* box)
{
    QAbstractItemView* liste = box->view();
    liste->setMinimumWidth(liste->sizeHintForColumn(0) + 2 * liste->frameWidth() + 8);
}

// Stored names and newly found ports both come through here, so a port is listed once however it
// was found. The width is measured again because the new name may be the longest.
void portAnhaengen(Auswahlbox* box, const QString& name)
{
    if (box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QSignalBlocker sperre(box);
    box->addItem(name);
    portlisteBreite(box);
}

Listenwahl wahl(const Auswahlbox* box)
{
    // A box without a choice gives index -1 and an empty text instead of reading an entry that
    // does not exist.
    const int i = box->currentIndex();
    return Listenwahl{i, i >= 0 ? box->itemText(i) : QString()};
}

} // namespace

// The open screens are closed before the new one is put in; the window takes over its ownership
// with the unique_ptr.
void OptionenEinstellungen_Click(Torvida& fenster)
{
    fenster.alleMaskenSchliessen();
    fenster.maskeEinsetzen(std::make_unique<Einstellungsmaske>(fenster), QStringLiteral("Einstellungen"));
}

Einstellungsmaske::Einstellungsmaske(Torvida& fenster) : Maske(fenster)
{
    // The dialog is held as a function object, so another chooser can take its place without a
    // change to datenverzeichnisSuchen. Cancelling gives an empty text, which the caller takes as
    // no change.
    ordnerWaehlen = [](QWidget* eltern, const QString& start) {
        const QString ordner =
            QFileDialog::getExistingDirectory(eltern, QStringLiteral("Datenverzeichnis wählen"), start);
        return ordner.isEmpty() ? QString() : QDir::toNativeSeparators(ordner);
    };
}

int Einstellungsmaske::usbTimer() const { return fenster().geraete().TimyUSB_r.anzahlGeraete(); }

void Einstellungsmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    Geraetesteuerung& geraete = fenster().geraete();
    // Read once for both interface lists; later changes arrive through the watcher started at the
    // end of this method.
    const QStringList ports = geraete.portliste();

    // Data folder
    auto* frame1 = Gruppenrahmen(this, QStringLiteral("Frame001"), QStringLiteral("Datenverzeichnis"), 480,
                                 580 - Maskenoben, 13815, 900);
    m_datenverzeichnis = Eingabe(frame1, QStringLiteral("Datenverzeichnis"), 240, 360, 5175);
    m_datenverzeichnis->setText(z.Datenordner);
    auto* suchen = Knopf(frame1, QStringLiteral("Datenverzeichnis_suchen"), QStringLiteral("Suchen"), 5500, 340, 900);
    connect(suchen, &QPushButton::clicked, this, &Einstellungsmaske::datenverzeichnisSuchen);

    // Timing devices
    auto* frame2 = Gruppenrahmen(this, QStringLiteral("Frame002"), QStringLiteral("Zeitnahmegeräte"), 480,
                                 2040 - Maskenoben, 13815, 2175);
    m_einGeraet = Haken(frame2, QStringLiteral("EinZeitmessgeraet"),
                        QStringLiteral("ein Zeitmessgerät für beide Läufe"), 360, 360, 3615);
    m_label001 = label(frame2, "Label001", QStringLiteral("Zeitmessgerät für roten Lauf"), 360, 885);
    m_statusRot = label(frame2, "Label005", QString(), 9760, 885);
    m_geraetRot = liste(frame2, "Zeitmessgeraet_rot", 2960, 840, 2850);
    Beschriftung(frame2, QStringLiteral("Label002"), QStringLiteral("Schnittstelle"), 6080, 885, 1095);
    m_schnittstelleRot = liste(frame2, "Schnittstelle_rot", 7260, 840, 1200);
    auto* testRot =
        Knopf(frame2, QStringLiteral("Test_Schnittstelle_rot"), QStringLiteral("Test"), 8760, 840, 700, 350, true);
    connect(testRot, &QPushButton::clicked, this, [this] { verbindungTesten(true); });
    m_label003 = label(frame2, "Label003", QStringLiteral("Zeitmessgerät für blauen Lauf"), 360, 1485);
    m_statusBlau = label(frame2, "Label006", QString(), 9760, 1485);
    m_geraetBlau = liste(frame2, "Zeitmessgeraet_blau", 2960, 1440, 2850);
    m_label004 = Beschriftung(frame2, QStringLiteral("Label004"), QStringLiteral("Schnittstelle"), 6080, 1485, 1095);
    m_schnittstelleBlau = liste(frame2, "Schnittstelle_blau", 7260, 1440, 1200);
    m_testBlau =
        Knopf(frame2, QStringLiteral("Test_Schnittstelle_blau"), QStringLiteral("Test"), 8760, 1440, 700, 350, true);
    connect(m_testBlau, &QPushButton::clicked, this, [this] { verbindungTesten(false); });
    for (QLabel* status : {m_statusRot, m_statusBlau})
        Textfarbe(status, QColor(0, 0, 255));

    // One method serves both courses, as each handler passes the controls of its own course. A new
    // choice thus clears only the test result beside it.
    m_geraetRot->beiAuswahl = [this] { geraetClick(m_statusRot); };
    m_geraetBlau->beiAuswahl = [this] { geraetClick(m_statusBlau); };
    m_schnittstelleRot->beiAuswahl = [this] { schnittstelleClick(m_schnittstelleRot, m_geraetRot, m_statusRot); };
    m_schnittstelleBlau->beiAuswahl = [this] { schnittstelleClick(m_schnittstelleBlau, m_geraetBlau, m_statusBlau); };
    // Connected before the stored values are set, because ticking the box further down relies on
    // this handler to rebuild the lists.
    connect(m_einGeraet, &QCheckBox::toggled, this, &Einstellungsmaske::einZeitmessgeraetClick);

    // Timing screens
    auto* frame3 = Gruppenrahmen(this, QStringLiteral("Frame003"), QStringLiteral("Zeiterfassung"), 480,
                                 4775 - Maskenoben, 13815, 2760);
    m_wechselbutton = Haken(frame3, QStringLiteral("Wechselbutton"),
                            QStringLiteral("Button für Wechsel des Laufes anzeigen"), 360, 360, 3615);
    // Radio buttons with the same parent exclude one another. The two option groups therefore need
    // a frame each; in a shared one, choosing a takeover mode would clear the choice of the runner
    // display.
    QFrame* frame4 = Rahmen(frame3, QStringLiteral("Frame004"), QString(), 60, 800, 10000, 1060);
    label(frame4, "Label007", QStringLiteral("Anzeige der Läufer (PS)"), 300, 0);
    const char* anzeigeNamen[] = {"PSAnzeigeLaeufer1", "PSAnzeigeLaeufer2", "PSAnzeigeLaeufer3"};
    const QString anzeigeTexte[] = {QStringLiteral("links blau / rechts rot"),
                                    QStringLiteral("links rot / rechts blau"),
                                    QStringLiteral("links der Obere im Baum")};
    for (int i = 0; i < 3; ++i)
        m_anzeige[i] = Option(frame4, QString::fromLatin1(anzeigeNamen[i]), anzeigeTexte[i], 2600, 300 * i, 5000);
    QFrame* frame5 = Rahmen(frame3, QStringLiteral("Frame005"), QString(), 60, 1900, 10000, 700);
    label(frame5, "Label008", QStringLiteral("Übernahme online-Zeiten"), 300, 0);
    m_uebernahme[0] =
        Option(frame5, QStringLiteral("UebOnlineZeiten1"), QStringLiteral("auf nächsten freien Platz"), 2600, 0, 5000);
    m_uebernahme[1] = Option(frame5, QStringLiteral("UebOnlineZeiten2"),
                             QStringLiteral("Zuordnung und Prüfung der Startnummer"), 2600, 300, 5000);

    // Window positions lose the title band: 7920 becomes 7440 within the screen.
    auto* speichernKnopf = Knopf(this, QStringLiteral("OptionenEinstellungen_speichern"),
                                 QStringLiteral("Speichern (F2)"), 360, 7920 - Maskenoben, 1455, 375, true);
    auto* verwerfenKnopf = Knopf(this, QStringLiteral("OptionenEinstellungen_verwerfen"),
                                 QStringLiteral("Verwerfen (Esc)"), 6240, 7920 - Maskenoben);
    connect(speichernKnopf, &QPushButton::clicked, this, &Einstellungsmaske::speichern);
    connect(verwerfenKnopf, &QPushButton::clicked, this, &Einstellungsmaske::verwerfen);

    // Values
    m_wechselbutton->setEnabled(!KandarelDatei(z));
    // The stored value is shown even when the box is disabled, and speichern reads it back in
    // either case.
    m_wechselbutton->setChecked(z.WechselbuttonAnzeigen);
    // An unknown letter leaves all three options unchosen; speichern then leaves anzeigeLaeufer at
    // its initial value.
    if (z.AnzeigeLaeufer == u"b")
        m_anzeige[0]->setChecked(true);
    else if (z.AnzeigeLaeufer == u"r")
        m_anzeige[1]->setChecked(true);
    else if (z.AnzeigeLaeufer == u"o")
        m_anzeige[2]->setChecked(true);
    if (z.UebernahmeModus == UebernahmeAutomatisch)
        m_uebernahme[0]->setChecked(true);
    else if (z.UebernahmeModus == UebernahmeStartnr)
        m_uebernahme[1]->setChecked(true);

    // Only the two entries common to both modes go in here. The switch below adds the rest,
    // whereas the blue list gets its full set at once because it is shown with two devices only.
    m_geraetRot->addItems({GeraetPlatzhalter, GeraetAlgeTdc});
    m_geraetRot->auswahlSetzen(0);
    // The placeholder has to stay first: the connection test and the fallbacks rely on index 0
    // meaning no choice.
    m_schnittstelleRot->addItem(SchnittstellePlatzhalter);
    m_schnittstelleRot->addItems(ports);
    m_schnittstelleRot->auswahlSetzen(0);
    m_geraetBlau->addItems({GeraetPlatzhalter, GeraetAlgeTdc, GeraetAlgeTimy});
    m_geraetBlau->auswahlSetzen(0);
    m_schnittstelleBlau->addItem(SchnittstellePlatzhalter);
    m_schnittstelleBlau->addItems(ports);
    m_schnittstelleBlau->auswahlSetzen(0);

    // One of the two branches has to run the switch. The box starts unticked, so unticking it
    // would raise no toggled signal, and the method is called directly instead.
    if (z.AnzahlZeitmessgeraete == 1)
        m_einGeraet->setChecked(true); // runs the switch to one device
    else
        einZeitmessgeraetClick();

    // A stored port that is there but not listed, such as a stable name typed into the settings file
    // (/dev/serial/by-id/…), is offered as it stands: the screen shows it and a save keeps it whole.
    for (const QString& gespeichert : {z.SchnittstelleRot, z.SchnittstelleBlau})
        if (QDir::isAbsolutePath(gespeichert) && QFileInfo::exists(gespeichert))
            for (Auswahlbox* box : {m_schnittstelleRot, m_schnittstelleBlau})
                portAnhaengen(box, gespeichert);
    // Measured for both lists here, since portAnhaengen does so only when it really adds a name.
    for (Auswahlbox* box : {m_schnittstelleRot, m_schnittstelleBlau})
        portlisteBreite(box);

    // Chosen only now that the lists are complete: a device such as GeraetMicrogate is not in the
    // red list until the switch to one device has run.
    waehlenNachText(m_geraetRot, z.GeraetRot);
    waehlenNachText(m_schnittstelleRot, z.SchnittstelleRot);
    // With one device the hidden blue lists stay on their placeholders.
    if (z.AnzahlZeitmessgeraete == 2) {
        waehlenNachText(m_geraetBlau, z.GeraetBlau);
        waehlenNachText(m_schnittstelleBlau, z.SchnittstelleBlau);
    }

    // Serial ports that come or go while the screen is open.
    m_ports = new PortBeobachter([&geraete] { return geraete.portliste(); }, PortintervallMs, this);
    // Both signals are connected before the watcher starts, so that no reported change is lost.
    connect(m_ports, &PortBeobachter::portHinzugefuegt, this, &Einstellungsmaske::portHinzugefuegt);
    connect(m_ports, &PortBeobachter::portEntfernt, this, &Einstellungsmaske::portEntfernt);
    m_ports->starten();
}

void Einstellungsmaske::geraetClick(QLabel* status) { status->clear(); }

void Einstellungsmaske::schnittstelleClick(Auswahlbox* schnittstelle, Auswahlbox* geraet, QLabel* status)
{
    status->clear();
    const int i = schnittstelle->currentIndex();
    // The placeholder at index 0 gets no tip; a real port shows its full name, which the narrow
    // box may cut off.
    schnittstelle->setToolTip(i > 0 ? schnittstelle->itemText(i) : QString());
    // The USB interface belongs to one kind of device, so choosing it sets the device too. Index 2
    // is right because the USB entry is listed only in the mode with two devices, where both
    // device lists hold Alge Timy third.
    if (i >= 0 && schnittstelle->itemText(i) == SchnittstelleTimyUsb)
        geraet->auswahlSetzen(2); // "Alge Timy"
}

// Runs once at the start and then on each toggle, so the modes alternate and each takes out what
// the other added. In the red device list, entry 2 is Alge Timy with two devices, while with one
// device entries 2 and 3 are GeraetTagHeuer and GeraetMicrogate.
void Einstellungsmaske::einZeitmessgeraetClick()
{
    const bool blau = !m_einGeraet->isChecked();
    m_label001->setText(blau ? QStringLiteral("Zeitmessgerät für roten Lauf")
                             : QStringLiteral("Zeitmessgerät für beide Läufe"));
    m_label003->setVisible(blau);

    // Both modes share the first two device entries; a device of the other mode falls back.
    if (m_geraetRot->currentIndex() > 1)
        m_geraetRot->auswahlSetzen(0);
    // Trimmed only after the choice has fallen back; otherwise the box would pick a remaining
    // entry by itself, with its signals blocked.
    entfernenAb(m_geraetRot, 2);

    if (!blau) {
        m_geraetRot->addItems({GeraetTagHeuer, GeraetMicrogate});
        // The choice is reset only if the USB entry was the chosen one, so a serial port survives
        // the change of mode.
        if (entfernenText(m_schnittstelleRot, SchnittstelleTimyUsb))
            m_schnittstelleRot->auswahlSetzen(0);
        // The hidden blue list falls back as well, so that switching back shows no stale choice.
        if (entfernenText(m_schnittstelleBlau, SchnittstelleTimyUsb))
            m_schnittstelleBlau->auswahlSetzen(0);
    } else {
        m_geraetRot->addItem(GeraetAlgeTimy);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_geraetBlau, m_label004, m_schnittstelleBlau, m_testBlau, m_statusBlau})
        w->setVisible(blau);
    if (blau) {
        // No timer adds nothing, one gives the USB entry to the red list only, and two give it to
        // both. The entry cannot appear twice, because the other mode removed it.
        const int usb = usbTimer();
        if (usb >= 1)
            m_schnittstelleRot->addItem(SchnittstelleTimyUsb);
        if (usb >= 2)
            m_schnittstelleBlau->addItem(SchnittstelleTimyUsb);
    }
}

// Tests the choices as they stand on the screen, saved or not. An old result is cleared first, so
// that a failed test does not leave the success text of an earlier one.
void Einstellungsmaske::verbindungTesten(bool rot)
{
    QLabel* status = rot ? m_statusRot : m_statusBlau;
    const Auswahlbox* geraet = rot ? m_geraetRot : m_geraetBlau;
    const Auswahlbox* schnittstelle = rot ? m_schnittstelleRot : m_schnittstelleBlau;
    const auto melden = [](const QString& text) {
        Meldung(QStringLiteral("Fehler bei Test der Verbindung"), text, Meldungssymbol::Ausrufezeichen,
                Meldungsknoepfe::Ok);
    };
    status->clear();
    // The device is asked for before the interface, so the operator gets one message at a time.
    if (geraet->currentIndex() == 0)
        return melden(QStringLiteral("Bitte zuerst das Zeitmessgerät auswählen"));
    if (schnittstelle->currentIndex() == 0)
        return melden(rot ? QStringLiteral("Bitte eine Schnittstelle für den roten Lauf auswählen")
                          : QStringLiteral("Bitte eine Schnittstelle für den blauen Lauf auswählen"));

    Geraetesteuerung& g = fenster().geraete();
    // The blue test takes the only timer there is; connecting always takes the second.
    const int usbIndex = rot || g.TimyUSB_b.anzahlGeraete() == 1 ? 0 : 1;
    // An empty text means success; anything else is the message to show.
    const QString fehler =
        VerbindungTesten(zustand(), g, rot, geraet->currentText(), schnittstelle->currentText(), usbIndex);
    if (!fehler.isEmpty())
        return melden(fehler);
    status->setText(QStringLiteral("Verbindung in Ordnung"));
}

void Einstellungsmaske::datenverzeichnisSuchen()
{
    // An empty function object would throw when called, so the button then does nothing.
    if (!ordnerWaehlen)
        return;
    const QString ordner = ordnerWaehlen(this, m_datenverzeichnis->text());
    if (!ordner.isEmpty())
        m_datenverzeichnis->setText(ordner);
}

// Both courses are offered the same ports. A new one goes to the end, which leaves the indexes of
// the present choices as they are.
void Einstellungsmaske::portHinzugefuegt(const QString& name)
{
    // A stored name offered already is not listed twice.
    portAnhaengen(m_schnittstelleRot, name);
    portAnhaengen(m_schnittstelleBlau, name);
}

void Einstellungsmaske::portEntfernt(const QString& name)
{
    // Each course's interface setting takes its list's choice first, found or not; the settings
    // file is written only by a save.
    Torvidazustand& z = zustand();
    for (auto [box, schnittstelle] :
         {std::pair{m_schnittstelleRot, &z.SchnittstelleRot}, std::pair{m_schnittstelleBlau, &z.SchnittstelleBlau}}) {
        // Read before the removal: if the chosen port COM3 disappears, the setting still receives
        // "COM3" while the list falls back to the placeholder.
        const QString gewaehlt = box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
        *schnittstelle = gewaehlt;
        const int i = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0)
            continue;
        {
            // The block ends the signal lock before the fallback is chosen, so that choice is made
            // with signals on again.
            const QSignalBlocker sperre(box);
            box->removeItem(i);
        }
        // Only a list that had chosen the vanished port falls back; the other keeps its choice.
        if (gewaehlt == name)
            box->auswahlSetzen(0);
    }
}

void Einstellungsmaske::speichern()
{
    Torvidazustand& z = zustand();
    Einstellungsauswahl a;
    a.datenverzeichnis = m_datenverzeichnis->text();
    a.einGeraet = m_einGeraet->isChecked();
    a.geraetRot = wahl(m_geraetRot);
    a.schnittstelleRot = wahl(m_schnittstelleRot);
    a.geraetBlau = wahl(m_geraetBlau);
    a.schnittstelleBlau = wahl(m_schnittstelleBlau);
    a.wechselbutton = m_wechselbutton->isChecked();
    // The options count from 1, so the third button, i = 2, is passed on as 3. With none chosen
    // the field is left untouched.
    for (int i = 0; i < 3; ++i)
        if (m_anzeige[i]->isChecked())
            a.anzeigeLaeufer = i + 1;
    for (int i = 0; i < 2; ++i)
        if (m_uebernahme[i]->isChecked())
            a.uebernahme = i + 1;

    // Checked before anything is written or taken over: a failure leaves file and settings as they
    // were and the screen open for correction.
    if (const auto fehler = EinstellungenPruefen(a)) {
        Meldung(EinstellungenFehlertitel, fehler->meldung, Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
        if (fehler->fokusDatenverzeichnis)
            m_datenverzeichnis->setFocus();
        return;
    }

    // Each key by itself, as the settings file has always been written.
    IniDatei ini(Einstellungsdateipfad(z));
    bool geschrieben = true;
    // The write stands left of the && so that it runs for every key even after one has failed; the
    // other way round, the first failure would skip the rest.
    for (const Iniwert& w : EinstellungenSchreibliste(z, a))
        geschrieben = ini.schreiben(w.abschnitt, w.schluessel, w.wert) && geschrieben;
    // Comes after the write list, which is built from the settings as they were before this save.
    // It runs even when writing failed, which is why the message below says the values hold until
    // the program ends.
    EinstellungenUebernehmen(z, a);
    if (!geschrieben)
        Meldung(EinstellungenFehlertitel,
                QStringLiteral("Die Einstellungen konnten nicht in die Datei \"%1\" geschrieben werden.\n"
                               "Sie gelten nur bis zum Ende des Programms.")
                    .arg(QDir::toNativeSeparators(ini.pfad())),
                Meldungssymbol::Ausrufezeichen, Meldungsknoepfe::Ok);
    // Leaves by the same way as discarding, so the port watching is stopped here too.
    verwerfen();
}

void Einstellungsmaske::verwerfen()
{
    // The watcher exists only once aufbauen has created it. It is stopped before the base class
    // goes on, so no port change reaches the lists while the screen is being given up.
    if (m_ports)
        m_ports->anhalten();
    Maske::verwerfen();
}
