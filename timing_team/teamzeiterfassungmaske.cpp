#include "timing_team/teamzeiterfassungmaske.h"

#include "app/bewerbsschema.h"
#include "app/listentaktmaske.h"
#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "app/zeitfeldmaske.h"
#include "app/zeittext.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/geraeteverbindung.h"
#include "devices/geraeteziel.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "timing_team/laeuferergebnis.h"
#include "timing_team/teamgeraetezeit.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace {

// The picker takes the titles that changed between `alt`, what it holds, and `neu`: compared in
// the lists, not item by item in the box, which costs more than the rest of a step with thousands
// of races.
void TitelAngleichen(Auswahlbox& auswahl, const QStringList& alt, const QStringList& neu)
{
    if (auswahl.count() != alt.size()) {
        auswahl.eintraegeAngleichen(neu);
        return;
    }
    const qsizetype altAnzahl = alt.size();
    const qsizetype anzahl = neu.size();
    qsizetype vorn = 0;
    while (vorn < altAnzahl && vorn < anzahl && alt[vorn] == neu[vorn])
        ++vorn;
    qsizetype hinten = 0;
    while (hinten < altAnzahl - vorn && hinten < anzahl - vorn
           && alt[altAnzahl - 1 - hinten] == neu[anzahl - 1 - hinten])
        ++hinten;
    for (qsizetype i = altAnzahl - hinten - 1; i >= vorn; --i)
        auswahl.removeItem(static_cast<int>(i));
    if (anzahl - vorn - hinten > 0)
        auswahl.insertItems(static_cast<int>(vorn), neu.mid(vorn, anzahl - vorn - hinten));
}

int listenlaenge(const Torvidazustand& z) { return std::min(z.AnzahlRennen, static_cast<int>(z.Rennliste.size())); }

auto rennidentitaet(const Torvidazustand& z)
{
    return [&z](int i) {
        const TeamRennen& r = z.Rennliste[static_cast<size_t>(i)];
        return Rennidentitaet{r.id_gruppe, r.rundederletzten, r.umplatz, r.rennen};
    };
}

} // namespace

void ErgcodeListeFuellen(Torvidazustand& z, Auswahlbox& auss)
{
    QStringList e{QStringLiteral(" "), QStringLiteral("NaS"), QStringLiteral("NiZ"), QStringLiteral("Dis")};
    if (z.Bewerbsart != BewerbsartKDL)
        e << QStringLiteral("1:0") << QStringLiteral("1:1") << QStringLiteral("0:1");
    e << QStringLiteral("Zeit") << QStringLiteral("LöZt");
    auss.clear();
    auss.addItems(e);
    auss.auswahlSetzen(z.ZeiterfassungOnline ? 0 : z.ZeitIndex);
}

void TeamZeiterfassungAnzeigen(Torvida& f)
{
    Torvidazustand& z = f.zustand();
    if (!z.BewerbVerbindung)
        return; // the menu item is enabled only with a file open
    z.AnzahlRennen = 0;
    // The screen this one replaces takes nothing more over while it goes.
    if (auto* vorher = qobject_cast<TeamZeiterfassungMaske*>(f.aktiveMaske()))
        vorher->anhalten();
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<TeamZeiterfassungMaske>(f), QStringLiteral("TeamZeiterfassung"),
                     Zeiterfassungstitel(z));
}

TeamZeiterfassungMaske::TeamZeiterfassungMaske(Torvida& f)
    : Maske(f), m_eingaben(f.zustand(), *this, m_rahmen, m_ereignisseAktiv,
                           {[this](bool melden) { rahmenNeuZeigen(melden); }, [this] { zeitfeldMarkieren(); },
                            [this](const Zeitplatz& platz) { fenster().geraete().vonHandEingetragen(platz); },
                            [this](int rahmen) { return rennenVon(rahmen); }})
{
}

TeamZeiterfassungMaske::~TeamZeiterfassungMaske()
{
    // The call-backs point into this screen. Once discarded it has taken them back itself, and
    // those now set may be a reopened screen's.
    if (m_bereit) {
        zustand().ZeiterfassungAnzeige = {};
        fenster().geraete().anschluss = {};
    }
}

int TeamZeiterfassungMaske::paare() const { return zustand().Anzahlstarter == 5 ? 5 : 4; }

int TeamZeiterfassungMaske::rennenVon(int f) const
{
    const Torvidazustand& z = zustand();
    return m_folge.ort(f, listenlaenge(z), rennidentitaet(z));
}

void TeamZeiterfassungMaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_verbinden = Knopf(this, "TeamVerbinden",
                        z.ZeiterfassungOnline ? QStringLiteral("Trennen") : QStringLiteral("Verbinden"), 240, 140);
    connect(m_verbinden, &QPushButton::clicked, this, [this] { verbindenKlick(); });
    m_comEingabe = Eingabe(this, "COMEingabe", 1750, 140, 2300);
    m_comEingabe->hide();
    m_heatRennen = Auswahl(this, QStringLiteral("HeatRennen"), {}, 4200, 140, 5415, 330, false);
    // A typed telegram reaches the course's USB line handler as if that timer had sent it.
    auto* eingabeRot = Knopf(this, "COMEingabe_r", QStringLiteral("Eingabe rot"), 9750, 140, 1200);
    auto* eingabeBlau = Knopf(this, "COMEingabe_b", QStringLiteral("Eingabe blau"), 11080, 140, 1200);
    for (auto [knopf, timer] : {std::pair{eingabeRot, &fenster().geraete().TimyUSB_r},
                                std::pair{eingabeBlau, &fenster().geraete().TimyUSB_b}}) {
        knopf->hide();
        connect(knopf, &QPushButton::clicked, this,
                [this, timer = timer] { emit timer->zeileEmpfangen(m_comEingabe->text()); });
    }
    auto* schliessen = Knopf(this, "TeamZeiterfassung_verwerfen", QStringLiteral("Schließen (Esc)"), 12480, 140);
    // Clicked, it takes no focus: a time box left for it would store what was typed.
    schliessen->setFocusPolicy(Qt::NoFocus);
    m_hoch = Knopf(this, "Heatnachoben", QStringLiteral("▲"), 14160, 740, 615, 615, true);
    m_runter = Knopf(this, "Heatnachunten", QStringLiteral("▼"), 14160, 8080, 615, 615, true);
    for (QPushButton* k : {m_hoch, m_runter})
        k->setFont(Arial(16, true));
    connect(schliessen, &QPushButton::clicked, this, [this] { verwerfen(); });
    connect(m_hoch, &QPushButton::clicked, this, [this] { hochKlick(); });
    connect(m_runter, &QPushButton::clicked, this, [this] { runterKlick(); });
    m_heatRennen->beiAuswahl = [this] { heatRennenKlick(); };

    for (int f = 1; f <= 2; ++f) {
        TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
        const TeamZellereignisse ereignisse{
            [this, f](int k, int s) { m_eingaben.laeuferGewaehlt(f, k, s); },
            [this, f](int k, int s) { m_eingaben.ergebnisGewaehlt(f, k, s); },
            [this, f](int k, int s) { m_eingaben.zeitVerlassen(f, k, s); },
            [this, f](int k, int s) { m_eingaben.zeitBegonnen(f, k, s); },
            [this, f](int k, int s, TeamFeld feld) { m_eingaben.gewandert(f, k, s, feld); },
        };
        r.bauen(this, f, paare(), this, ereignisse);
    }
    m_heatAnzahl = Beschriftung(this, QStringLiteral("HeatAnzahl"), QString(), 5088, 8760, 4000, 375);
    m_heatAnzahl->setFont(Arial(9, true));
    m_heatAnzahl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    new Zeitverworfenanzeige(fenster(), this, QStringLiteral("TeamZeitVerworfen"), 240, 13695);

    try {
        RennlisteLaden(z);
    } catch (const Datenbankfehler& fehler) {
        // The screen opens without races; the file is left as it was.
        z.Rennliste.clear();
        z.AnzahlRennen = 0;
        Meldung(Programmtitel, fehler.text(), Meldungssymbol::Fehler);
    }
    QStringList titel;
    for (const TeamRennen& e : z.Rennliste)
        titel << e.bezeichnung;
    m_heatRennen->addItems(titel); // at once: one by one, thousands of races take long
    m_titel = titel;

    m_ereignisseAktiv = false;
    for (TeamRahmen& r : m_rahmen)
        for (int k = 0; k < paare(); ++k)
            for (TeamZelle& c : r.zellen[static_cast<size_t>(k)])
                ErgcodeListeFuellen(z, *c.auss);
    m_ereignisseAktiv = true;

    z.ZeiterfassungAnzeige = {[this] { auswahlNeuFuellen(); }, [this] { rahmenZeigen(); }};
    {
        const QSignalBlocker sperre(m_heatRennen);
        m_heatRennen->auswahlSetzen(z.AktuellesRennen);
    }
    m_bereit = true;
    heatRennenKlick();
    if (z.AnzahlRennen == 1)
        m_rahmen[1].rahmen->hide();
    geraeteAnschliessen();
    new Listentakt(*this, *m_heatRennen, [this] { fremdeArbeitZeigen(); });
    // Closed while connected: connect again once the screen is up.
    if (z.WiederVerbinden && !z.ZeiterfassungOnline)
        QTimer::singleShot(0, this, [this] { verbindenKlick(); });
}

void TeamZeiterfassungMaske::geraeteAnschliessen()
{
    Torvidazustand& z = zustand();
    Zeiterfassungsanschluss& a = fenster().geraete().anschluss;
    a.zeitfeldMarkieren = [this] { zeitfeldMarkieren(); };
    a.laufzeitZeigen = [this](const QString& feldname, const QString& text) { laufzeitZeigen(feldname, text); };
    NavigationLeihen(a, *m_heatRennen, *m_hoch, *m_runter);
    a.zeitSpeichern = [this](const QString& kurs, int startnr, double zeit) {
        Zeitversuch versuch;
        geraetezeitAblegen({kurs, startnr, zeit}, versuch);
    };
    a.zeitAblegen = [this](const Geraetezeit& t, Zeitversuch& versuch) { geraetezeitAblegen(t, versuch); };
    a.gehalteneAblegen = [this](const Platzvermerk& v, Zeitversuch& versuch) { return gehalteneAblegen(v, versuch); };
    a.platzstand = [this](const Laufplatz& p) { return TeamPlatzstand(zustand(), p); };
    // The racers on show, frames top to bottom and in each pair the left one first, with the
    // course their colour shows: a Microgate start names only the start number.
    a.kontextErgaenzen = [this, &z](Telegrammkontext& k) {
        // Asked for every line before it is acted on: whose racer it finds on his way.
        m_unterwegs = {z.StreckeBelegtRot, z.StreckeBelegtBlau};
        for (int f = 1; f <= 2; ++f) {
            const int i = rennenVon(f);
            if (i < 0)
                continue;
            const TeamRennen& r = z.Rennliste[static_cast<size_t>(i)];
            const Rennanzeige& anz = anzeige(f);
            for (int p = 0; p < paare() && p < static_cast<int>(anz.kurs.size()); ++p)
                for (int s = 0; s < 2; ++s) {
                    const QString& nr = (s == 0 ? r.startnr1 : r.startnr2)[static_cast<size_t>(p)];
                    k.angezeigteLaeufer.push_back(
                        {nr.trimmed().toInt(), anz.kurs[static_cast<size_t>(p)][static_cast<size_t>(s)] == u'r'
                                                   ? QStringLiteral("r")
                                                   : QStringLiteral("b")});
                }
        }
    };
    VerbindungsverlustLeihen(a, fenster(), *m_verbinden, [this] { zeitmessungVerbinden(); });
}

void TeamZeiterfassungMaske::verbindenKlick()
{
    zustand().WiederVerbinden = false;
    zeitmessungVerbinden();
}

void TeamZeiterfassungMaske::zeitmessungVerbinden()
{
    Torvidazustand& z = zustand();
    const auto eingabeZeigen = [this](bool sichtbar) {
        for (const char* name : {"COMEingabe", "COMEingabe_r", "COMEingabe_b"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setVisible(sichtbar);
    };
    if (!VerbindenUmschalten(fenster(), *m_verbinden, true, eingabeZeigen))
        return;
    // No box about reading the file: a lost device comes here, and the button's own boxes have
    // said what the operator must know. What cannot be read shows what it showed before.
    const QScopedValueRollback<bool> leise(m_leseMeldung, false);
    // Connected: the races another station's steps made since the list was read join it.
    if (z.ZeiterfassungOnline) {
        try {
            listeNeuLesen();
        } catch (const Datenbankfehler& fehler) {
            qWarning("Zeiterfassung: %s", qUtf8Printable(fehler.text()));
        }
    }
    // The empty result cells default to " " while connected and "Zeit" while not; a screen that
    // goes shows nothing more.
    if (m_bereit)
        rahmenNeuZeigen(false);
    m_ereignisseAktiv = true;
    zeitfeldMarkieren();
}

void TeamZeiterfassungMaske::listeNeuLesen()
{
    if (RennlisteNeuLesen(zustand()))
        auswahlNeuFuellen();
}

bool TeamZeiterfassungMaske::listeNachziehen()
{
    if (m_neuLesen || !TeamListeVeraltet(zustand()))
        return false;
    const QScopedValueRollback<bool> einmal(m_neuLesen, true);
    try {
        listeNeuLesen();
    } catch (const Datenbankfehler& fehler) {
        // The list stays as it was; the frames show what can be read, and the next marking tries again.
        qWarning("Zeiterfassung: %s", qUtf8Printable(fehler.text()));
    }
    return true;
}

void TeamZeiterfassungMaske::fremdeArbeitZeigen()
{
    Torvidazustand& z = zustand();
    if (!m_bereit || !m_ereignisseAktiv || m_neuLesen || !ListeVonSelbstNachziehen(z, z.RennlisteFremdstand))
        return;
    // No box from the check: `false` keeps a read error quiet, `m_vonSelbst` the penalty warning.
    const QScopedValueRollback<bool> vonSelbst(m_vonSelbst, true);
    m_unlesbar = false;
    try {
        rahmenNeuZeigen(false);
    } catch (const Datenbankfehler& fehler) {
        qWarning("Zeiterfassung: %s", qUtf8Printable(fehler.text()));
        m_unlesbar = true;
    }
    m_ereignisseAktiv = true;
    // Frames that could not be read are read again at the next check.
    if (m_unlesbar)
        z.RennlisteFremdstand = -1;
}

void TeamZeiterfassungMaske::geraetezeitAblegen(const Geraetezeit& t, Zeitversuch& versuch)
{
    Torvidazustand& z = zustand();
    const QString& kurs = t.kurs;
    // The redraws leave the controls' events off; they are on again however this ends, also when
    // the file fails and the device road tries the line again later.
    const struct Wieder {
        bool& aktiv;
        ~Wieder() { aktiv = true; }
    } wieder{m_ereignisseAktiv};
    // No box from a device event: a frame the file cannot give keeps what it showed.
    const QScopedValueRollback<bool> leise(m_leseMeldung, false);
    // No target: the file may hold a race the list lacks (another station's final). Read, shown and
    // marked anew, the line looks again before it goes to the notice.
    if (!TeamZielFuer(z, t) && (kurs == u"r" || kurs == u"b" || t.startnr == 0)) {
        listeNeuLesen();
        rahmenNeuZeigen(false);
    }
    const Zeitablage ablage = GeraetezeitTeamSpeichern(z, t, versuch, m_unterwegs);
    // The finish is dealt with: from now on the course's target may move on.
    if (kurs == u"r")
        z.ZeitAusstehendRot = false;
    else if (kurs == u"b")
        z.ZeitAusstehendBlau = false;
    // Kept against the place it took before the marking below; no box from a device event.
    if (!ablage.gespeichert())
        fenster().geraete().nichtAbgelegt(t, versuch, ablage);
    if (ablage.gespeichert() || ablage.neuGelesen)
        rahmenNeuZeigen(false);
    else
        zeitfeldMarkieren();
}

Zeitablage TeamZeiterfassungMaske::gehalteneAblegen(const Platzvermerk& v, Zeitversuch& versuch)
{
    const struct Wieder {
        bool& aktiv;
        ~Wieder() { aktiv = true; }
    } wieder{m_ereignisseAktiv};
    const QScopedValueRollback<bool> leise(m_leseMeldung, false);
    const Zeitablage ablage = TeamGehalteneAblegen(zustand(), v, versuch);
    if (ablage.gespeichert())
        rahmenNeuZeigen(false);
    return ablage;
}

void TeamZeiterfassungMaske::heatRennenKlick()
{
    Torvidazustand& z = zustand();
    if (!m_bereit)
        return;
    // Both frames shown: a file that cannot give them says so once.
    const QScopedValueRollback<bool> einmal(m_leseMeldung);
    m_ereignisseAktiv = false;
    const int gewaehlt = m_heatRennen->currentIndex();
    if (z.AnzahlRennen == 0 || gewaehlt < 0) {
        for (TeamRahmen& r : m_rahmen)
            r.rahmen->hide();
        m_hoch->setEnabled(false);
        m_runter->setEnabled(false);
        heatAnzahlAnzeigen();
        m_ereignisseAktiv = true;
        return;
    }
    if (!m_folgen) {
        z.AktuellesRennen = gewaehlt == z.AnzahlRennen - 1 && gewaehlt > 0 ? z.AnzahlRennen - 2 : gewaehlt;
        m_folge.zeigen(z.AktuellesRennen, listenlaenge(z), rennidentitaet(z));
    }
    {
        const QSignalBlocker sperre(m_heatRennen);
        m_heatRennen->setCurrentIndex(z.AktuellesRennen);
    }
    m_rahmen[0].rahmen->show();
    if (const int eins = rennenVon(1); eins >= 0)
        heatAnzeigen(1, eins);
    rahmenZeigen();
    if (const int zwei = rennenVon(2); zwei >= 0)
        heatAnzeigen(2, zwei);
    heatAnzahlAnzeigen();
    m_ereignisseAktiv = true;
    m_hoch->setEnabled(z.AktuellesRennen != 0);
    m_runter->setEnabled(z.AktuellesRennen < z.AnzahlRennen - 2);
}

void TeamZeiterfassungMaske::hochKlick()
{
    const int i = m_heatRennen->currentIndex();
    if (i > 0)
        m_heatRennen->auswahlSetzen(i - 1);
}

void TeamZeiterfassungMaske::runterKlick()
{
    const int i = m_heatRennen->currentIndex();
    if (i < zustand().AnzahlRennen - 1)
        m_heatRennen->auswahlSetzen(i + 1);
}

void TeamZeiterfassungMaske::auswahlNeuFuellen()
{
    Torvidazustand& z = zustand();
    z.AktuellesRennen = m_folge.folgen(listenlaenge(z), rennidentitaet(z), z.AktuellesRennen);
    {
        QStringList titel;
        titel.reserve(z.AnzahlRennen);
        for (int i = 0; i < z.AnzahlRennen; ++i)
            titel << z.Rennliste[static_cast<size_t>(i)].bezeichnung;
        const QSignalBlocker sperre(m_heatRennen);
        TitelAngleichen(*m_heatRennen, m_titel, titel);
        m_titel = std::move(titel);
    }
    const bool aktiv = m_ereignisseAktiv;
    {
        const QScopedValueRollback<bool> folgen(m_folgen, true);
        m_heatRennen->auswahlSetzen(z.AktuellesRennen);
    }
    m_ereignisseAktiv = aktiv;
    // The redraw has taken what the boxes held: a time typed for a race no longer listed has no box.
    for (const QString& zeile : m_eingaben.getippt().ohneRennen(z))
        fenster().geraete().zeitVerworfen(zeile);
}

void TeamZeiterfassungMaske::rahmenZeigen()
{
    QFrame* zwei = m_rahmen[1].rahmen;
    const bool sichtbar = rennenVon(2) >= 0;
    // Hidden, the frame would hand the cursor on to the next box, another racer's.
    if (!sichtbar && zwei->isAncestorOf(QApplication::focusWidget()))
        m_rahmen[0].rahmen->setFocus(Qt::OtherFocusReason);
    zwei->setVisible(sichtbar);
}

void TeamZeiterfassungMaske::heatAnzahlAnzeigen()
{
    try {
        m_heatAnzahl->setText(HeatAnzahlText(zustand()));
    } catch (const Datenbankfehler&) {
        // Only the counter: it keeps its last figure, the failing step has said why.
    }
}

void TeamZeiterfassungMaske::rahmenNeuZeigen(bool melden)
{
    Torvidazustand& z = zustand();
    const QScopedValueRollback<bool> einmal(m_leseMeldung, melden && m_leseMeldung);
    // Another station wrote since the list was read: the list first, then both frames once from the
    // file as it is, their markings reading nothing more. Drawn first and again by a marking's
    // re-read, a box "Zeit" has just opened would be drawn closed the second time.
    const QScopedValueRollback<bool> gelesen(m_neuLesen, m_neuLesen || listeNachziehen());
    // A step the file refused may have left the list's reading of frame 1 behind: the frames know it.
    if (const int eins = rennenVon(1); eins >= 0)
        z.AktuellesRennen = eins;
    for (int f = 1; f <= 2; ++f)
        if (const int rennindex = rennenVon(f); rennindex >= 0)
            heatAnzeigen(f, rennindex);
    heatAnzahlAnzeigen();
}

void TeamZeiterfassungMaske::heatAnzeigen(int f, int rennindex)
{
    Torvidazustand& z = zustand();
    TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    m_ereignisseAktiv = false;
    Rennanzeige a;
    try {
        a = RennanzeigeBerechnen(z, rennindex, m_eingaben.getippt().geoeffnet());
    } catch (const Datenbankfehler& fehler) {
        // The frame keeps what it showed, typed times included. Said once for the frames of one act.
        qWarning("Zeiterfassung: %s", qUtf8Printable(fehler.text()));
        m_unlesbar = true;
        if (std::exchange(m_leseMeldung, false))
            Meldung(Programmtitel, fehler.text(), Meldungssymbol::Fehler);
        return;
    }
    if (a.penaltyUngueltig && !m_vonSelbst)
        TextAlsZeit(z.Penaltyzeit, true); // its warning; the penalty counts 0
    ErledigtSetzen(z, static_cast<size_t>(rennindex), a.wertung.komplett);

    // What is typed, and whose box has the cursor, before the boxes are filled anew.
    if (r.rahmen->isVisibleTo(this))
        m_eingaben.getippt().merken(r);
    const auto fokus = r.laeuferfokus();
    r.zeigen(std::move(a));
    m_eingaben.getippt().zeigen(r, z.ZeitIndex);
    m_eingaben.auswahlenZeigen(r);
    // The cursor stays with its racer: his outcome or time box that shows another racer now does not
    // keep it, so that the keys typed next (an outcome's letter, a time) reach no one else.
    if (fokus) {
        const TeamZelle* c = r.zelleVon(fokus->first);
        QWidget* feld = c ? FeldVon(*c, fokus->second) : nullptr;
        if (!feld || !feld->isEnabled())
            r.rahmen->setFocus(Qt::OtherFocusReason);
        else if (!HatFokus(feld))
            feld->setFocus(Qt::OtherFocusReason);
    }
    zeitfeldMarkieren();
}

void TeamZeiterfassungMaske::zeitfeldMarkieren()
{
    Torvidazustand& z = zustand();
    // The next target comes from the file as it is: once another station wrote, the races its
    // steps made join the list and the frames show what it stored, before any course chooses.
    if (!m_neuLesen && TeamListeVeraltet(z)) {
        // No box: this may come from a device line.
        const QScopedValueRollback<bool> leise(m_leseMeldung, false);
        const bool aktiv = m_ereignisseAktiv;
        try {
            rahmenNeuZeigen(false);
        } catch (const Datenbankfehler&) {
            // The next marking tries again.
        }
        m_ereignisseAktiv = aktiv;
    }
    std::vector<Zeitfeldstand> felder;
    std::vector<TeamZelle*> zellen;
    for (int f = 1; f <= 2; ++f) {
        const int rennindex = rennenVon(f);
        // Online only the races on show count; offline every box loses a target colour.
        const bool vorhanden = rennindex >= 0 && rennindex < z.AnzahlRennen;
        if (z.ZeiterfassungOnline && !vorhanden)
            continue;
        TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
        const TeamRennen* e = vorhanden ? &z.Rennliste[static_cast<size_t>(rennindex)] : nullptr;
        for (int k = 1; k <= paare(); ++k)
            for (int s = 1; s <= 2; ++s) {
                TeamZelle& c = zelle(f, k, s);
                Zeitfeldstand st;
                st.schluessel = QStringLiteral("%1%2%3").arg(f).arg(k).arg(QChar(s == 1 ? u'l' : u'r'));
                st.rennindex = rennindex;
                st.seite = s;
                st.position = k;
                st.ergcode = c.auss->currentIndex();
                st.leer = c.zeit->text().isEmpty();
                st.nurLaufzeit = !c.laufzeit.isEmpty() && c.zeit->text() == c.laufzeit;
                if (e && static_cast<int>(r.anzeige.kurs.size()) >= k)
                    st.kurs = r.anzeige.kurs[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)];
                if (e)
                    st.startnr = SlotStartnr(*e, s, k).toInt();
                st.farbe = c.farbe;
                felder.push_back(st);
                zellen.push_back(&c);
            }
    }
    ZeitfeldMarkieren(z, felder);
    for (size_t i = 0; i < felder.size(); ++i)
        if (felder[i].farbe != zellen[i]->farbe)
            m_rahmen[static_cast<size_t>(felder[i].schluessel[0].digitValue() - 1)].zeitfeldFaerben(*zellen[i],
                                                                                                    felder[i].farbe);
    ZeiterfassungstitelNachziehen(fenster());
    // A line held for a race that is listed now is stored once this step is done.
    fenster().geraete().gehalteneAnstossen();
}

void TeamZeiterfassungMaske::laufzeitZeigen(const QString& feldname, const QString& text)
{
    for (int f = 1; f <= 2; ++f)
        for (int k = 1; k <= paare(); ++k)
            for (int s = 1; s <= 2; ++s) {
                TeamZelle& c = zelle(f, k, s);
                if (c.zeit->objectName() != feldname)
                    continue;
                // Cleared, the running time gives way to what is stored; a stored or typed time stays.
                if (!text.isEmpty()) {
                    c.zeit->setText(text);
                } else if (c.zeit->text() == c.laufzeit || c.zeit->text().isEmpty()) {
                    const auto& paare = m_rahmen[static_cast<size_t>(f - 1)].anzeige.paare;
                    const auto kk = static_cast<size_t>(k - 1);
                    c.zeit->setText(kk < paare.size() ? paare[kk][static_cast<size_t>(s - 1)].zeittext : QString());
                }
                c.laufzeit = text;
                return;
            }
}

void TeamZeiterfassungMaske::verwerfen()
{
    Torvidazustand& z = zustand();
    if (z.AktiveMaske != u"TeamZeiterfassung") {
        fenster().titelSetzen(QString());
        return;
    }
    // Leaving stores nothing typed, not even through the focus the boxes lose as the screen goes:
    // what is left typed is named in the box of closing.
    fenster().titelSetzen(QString());
    m_ereignisseAktiv = false;
    m_bereit = false;
    const TeamEingaben::Abgabe offen = m_eingaben.abgeben();
    GetippteZeitenNennen(fenster(), offen.zeiten, offen.auswahlen);
    z.ZeiterfassungAnzeige = {};
    // Disconnects without the click: `WiederVerbinden` stays for the next build.
    if (m_verbinden->text() == u"Trennen")
        zeitmessungVerbinden();
    // The disconnect turned the controls on again: nothing more is stored from them as the screen goes.
    m_ereignisseAktiv = false;
    HinweisSchliessen(fenster());
    fenster().geraete().anschluss = {};
    fenster().titelSetzen(QString());
    schliessen();
}

bool TeamZeiterfassungMaske::eventFilter(QObject* ziel, QEvent* ereignis)
{
    for (int f = 1; f <= 2; ++f)
        if (ziel == m_rahmen[static_cast<size_t>(f - 1)].wechsel && ereignis->type() == QEvent::MouseButtonRelease) {
            if (m_rahmen[static_cast<size_t>(f - 1)].wechsel->isEnabled())
                m_eingaben.laufWechseln(f);
            return true;
        }
    return Maske::eventFilter(ziel, ereignis);
}
