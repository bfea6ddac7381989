#include "timing_team/teameingabemaske.h"

#include "app/programm.h"
#include "app/zeitfeldmaske.h"
#include "app/zeittext.h"
#include "app/zustand.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "timing_team/laeuferergebnis.h"

#include <QFrame>
#include <QTimer>
#include <utility>

namespace {

const QString Ungueltig = QStringLiteral("Die Zeiteingabe ist ungültig, bitte in der Form s,zh oder m:ss,zh eingeben");
const QString TitelNichtGespeichert = QStringLiteral("Speichern nicht möglich");

// A write that failed: the step was rolled back, the screen shows what is stored.
void nichtGespeichert(const QString& was, const Datenbankfehler& fehler)
{
    Meldung(TitelNichtGespeichert,
            was + QStringLiteral(" wurde nicht gespeichert, die Bewerbsdatei ist unverändert:\n") + fehler.text(),
            Meldungssymbol::Fehler);
}

// Shown once the frames show the new state: a race open again whose team has raced on (stored),
// or why a step stored nothing (a locked race, one changed elsewhere).
void pruefenZeigen(const QString& hinweis, bool abgelehnt = false)
{
    if (!hinweis.isEmpty())
        Meldung(abgelehnt ? TitelNichtGespeichert : Programmtitel, hinweis, Meldungssymbol::Ausrufezeichen);
}

} // namespace

TeamEingaben::TeamEingaben(Torvidazustand& z, QWidget& maske, std::array<TeamRahmen, 2>& rahmen, bool& ereignisseAktiv,
                           Schirm schirm)
    : m_z(z), m_maske(maske), m_rahmen(rahmen), m_ereignisseAktiv(ereignisseAktiv), m_schirm(std::move(schirm))
{
}

void TeamEingaben::laeuferGewaehlt(int f, int k, int s)
{
    Torvidazustand& z = m_z;
    if (!m_ereignisseAktiv)
        return;
    const int rennindex = m_schirm.rennen(f);
    if (rennindex < 0)
        return;
    m_ereignisseAktiv = false;
    const TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    const QString text = zelle(f, k, s).laeufer->currentText();
    int id = 0;
    for (const TeamMitglied& m : s == 1 ? r.anzeige.mitglieder1 : r.anzeige.mitglieder2)
        if (m.text == text) {
            id = m.id_teilnehmer;
            break;
        }
    const TeamLaeuferort ort = r.ortVon(k, s);
    // His choice: nothing walked to is left open in the box.
    m_auswahlen.vergessen(ort, static_cast<int>(TeamFeld::Laeufer));
    QString hinweis;
    bool abgelehnt = false, fehlgeschlagen = false;
    try {
        hinweis = LaeuferSetzen(z, rennindex, s, k, id, &abgelehnt);
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Die Läuferwahl"), fehler);
        fehlgeschlagen = true;
    }
    // Said once: the frames drawn again add no box of their own.
    m_schirm.neuZeigen(!fehlgeschlagen);
    // Not placed: the keys typed next choose for the slot only while it shows the racer it showed.
    if (abgelehnt || fehlgeschlagen)
        cursorZurueck(ort, f, TeamFeld::Laeufer);
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
}

void TeamEingaben::ergebnisGewaehlt(int f, int k, int s)
{
    Torvidazustand& z = m_z;
    if (!m_ereignisseAktiv)
        return;
    const int rennindex = m_schirm.rennen(f);
    if (rennindex < 0)
        return;
    m_ereignisseAktiv = false;
    TeamZelle& c = zelle(f, k, s);
    const TeamRennen& e = z.Rennliste.at(static_cast<size_t>(rennindex));
    // Checked against the race as the frame shows it.
    const TeamRennen bild = m_rahmen[static_cast<size_t>(f - 1)].anzeige.bild;
    Laeufereingabe ein{rennindex, s, k, Eingabeart::Ergebniscode, c.auss->currentIndex(), 0, &bild};
    // His choice: nothing walked to is left open in the box, and a time box he only opened closes
    // unless it is "Zeit" again.
    const TeamLaeuferort ort = m_rahmen[static_cast<size_t>(f - 1)].ortVon(k, s);
    m_auswahlen.vergessen(ort, static_cast<int>(TeamFeld::Auss));
    if (ein.index != z.ZeitIndex)
        m_getippt.geoeffnetVergessen(ort);
    QString hinweis;
    bool abgelehnt = false, fehlgeschlagen = false;
    try {
        if (ein.index == ErgLoeschen && GeraetezeitLesen(*z.BewerbVerbindung, e, s, k) != 0
            && Sicherheitsfrage(QStringLiteral("Zeit löschen"),
                                QStringLiteral("Wollen Sie die elektrisch gemessene Zeit wirklich löschen?\n\n"
                                               "Achtung: Diese Aktion kann nicht rückgängig gemacht werden!"))
                   != Antwort::Ja) {
            c.auss->auswahlSetzen(ErgGeraetezeit);
            m_ereignisseAktiv = true;
            return;
        }
        if (ein.index == z.ZeitIndex) {
            // The box opens for typing, and every redraw keeps it open and his, wherever the
            // frames show him, until he leaves it.
            c.zeit->setReadOnly(false);
            if (c.zeit->isEnabled())
                c.zeit->setFocus();
            m_getippt.oeffnen(m_rahmen[static_cast<size_t>(f - 1)], k, s);
        }
        const Speicherergebnis erg = LaeuferergebnisSpeichern(z, ein);
        hinweis = erg.abgelehnt.isEmpty() ? erg.hinweis : erg.abgelehnt;
        abgelehnt = !erg.abgelehnt.isEmpty();
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Das Ergebnis"), fehler);
        fehlgeschlagen = true;
    }
    // Refused for a racer who left his place, the redraw takes the cursor out of the box, which
    // now shows the racer who took it.
    m_schirm.neuZeigen(!fehlgeschlagen);
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
}

void TeamEingaben::zeitVerlassen(int f, int k, int s)
{
    TeamZelle& c = zelle(f, k, s);
    const TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    // A box left as shown is no step: it would store the file's own value, or refuse it. One he
    // only opened closes.
    if (c.zeit->isReadOnly() || !c.zeit->isModified() || !m_ereignisseAktiv) {
        m_getippt.geoeffnetVergessen(r.ortVon(k, s));
        return;
    }
    m_getippt.merken(r);
    getipptSpeichern(r.ortVon(k, s));
}

void TeamEingaben::zeitBegonnen(int f, int k, int s)
{
    m_unlesbarGemeldet = false;
    m_getippt.begonnen(m_rahmen[static_cast<size_t>(f - 1)], k, s);
}

void TeamEingaben::getipptSpeichern(const TeamLaeuferort& ort)
{
    Torvidazustand& z = m_z;
    const TeamGetippte::Zeiten::Eintrag* e = m_getippt.finden(ort);
    if (!e || !m_ereignisseAktiv)
        return;
    int f = 1;
    const TeamZelle* c = zelleVon(ort, &f);
    const auto zeit = e->text.trimmed().isEmpty() ? std::optional<double>(0.0) : ZeitLesen(e->text);
    if (!zeit) {
        // Nothing stored changes; the box keeps what was typed and gets the cursor back for a
        // correction, so the typed time is not lost.
        unlesbarMelden();
        cursorZurueck(ort, f);
        return;
    }
    m_ereignisseAktiv = false;
    // The race as the operator saw it at the first key, whatever was redrawn or read since.
    const TeamRennen bild = e->bild;
    const Laeufereingabe ein{RennindexVon(z, ort),
                             ort.seite,
                             ort.position,
                             Eingabeart::GetippteZeit,
                             c ? c->auss->currentIndex() : z.ZeitIndex,
                             *zeit,
                             &bild};
    QString hinweis;
    bool abgelehnt = false;
    bool fehlgeschlagen = false;
    try {
        if (ein.rennindex < 0) {
            abgelehnt = true;
            hinweis = QStringLiteral("Das Rennen \"%1\" ist nicht mehr in der Liste. Es wurde nichts gespeichert.")
                          .arg(bild.bezeichnung);
        } else {
            const Speicherergebnis erg = LaeuferergebnisSpeichern(z, ein);
            abgelehnt = !erg.abgelehnt.isEmpty();
            hinweis = abgelehnt ? erg.abgelehnt : erg.hinweis;
        }
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Die Zeit"), fehler);
        fehlgeschlagen = true;
    }
    // Not in the file, the time stays typed against the same picture, and Tab stores it once the
    // file takes it; stored or refused, the box shows the file's value.
    if (fehlgeschlagen)
        m_getippt.nichtGespeichert(ort);
    else
        m_getippt.erledigt(ort, zelleVon(ort));
    // The file that failed has been spoken of; a frame it cannot give keeps what it showed.
    m_schirm.neuZeigen(!fehlgeschlagen);
    if (fehlgeschlagen || abgelehnt)
        cursorZurueck(ort, f);
    else
        vonHandVermerken(ort);
    m_ereignisseAktiv = true;
    pruefenZeigen(hinweis, abgelehnt);
}

TeamZelle* TeamEingaben::zelleVon(const TeamLaeuferort& ort, int* rahmen)
{
    for (int f = 1; f <= 2; ++f) {
        TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
        if (m_schirm.rennen(f) < 0 || !r.rahmen->isVisibleTo(&m_maske))
            continue;
        if (TeamZelle* c = r.zelleVon(ort)) {
            if (rahmen)
                *rahmen = f;
            return c;
        }
    }
    return nullptr;
}

void TeamEingaben::cursorZurueck(const TeamLaeuferort& ort, int rahmen, TeamFeld feld)
{
    if (TeamZelle* c = zelleVon(ort); c && FeldVon(*c, feld)->isEnabled()) {
        // A time box the stored row left closed (a device time) takes no keys: the cursor goes to
        // the racer's outcome box, where "Zeit" opens it.
        if (feld == TeamFeld::Zeit && c->zeit->isReadOnly() && c->auss->isEnabled())
            feld = TeamFeld::Auss;
        FeldVon(*c, feld)->setFocus(Qt::OtherFocusReason);
        if (feld == TeamFeld::Zeit)
            c->zeit->ganzAuswaehlen();
        else
            (feld == TeamFeld::Auss ? c->auss : c->laeufer)->lineEdit()->selectAll();
        return;
    }
    // The racer has left his place: what is typed next reaches no racer's box.
    for (const int f : {rahmen, 1})
        if (QWidget* r = m_rahmen[static_cast<size_t>(f - 1)].rahmen; r->isVisibleTo(&m_maske)) {
            r->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TeamEingaben::unlesbarMelden()
{
    // A click on another control both leaves the box and acts: one message for both.
    if (m_unlesbarGemeldet)
        return;
    m_unlesbarGemeldet = true;
    Meldung(Programmtitel, Ungueltig, Meldungssymbol::Ausrufezeichen);
    QTimer::singleShot(0, &m_maske, [this] { m_unlesbarGemeldet = false; });
}

void TeamEingaben::laufWechseln(int f)
{
    Torvidazustand& z = m_z;
    const int rennindex = m_schirm.rennen(f);
    if (rennindex < 0)
        return;
    TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    QString abgelehnt;
    try {
        abgelehnt = LaufWechseln(z, rennindex);
    } catch (const Datenbankfehler& fehler) {
        nichtGespeichert(QStringLiteral("Der Bahnwechsel"), fehler);
        return;
    }
    if (!abgelehnt.isEmpty()) {
        // Nothing stored: both frames show the races as the file holds them now.
        const bool aktiv = m_ereignisseAktiv;
        m_schirm.neuZeigen(true);
        m_ereignisseAktiv = aktiv;
        pruefenZeigen(abgelehnt, true);
        return;
    }
    // Only the colours follow; results and the frame stay as shown.
    const QString& lauf = z.Rennliste[static_cast<size_t>(rennindex)].lauf;
    r.kurseZeigen(lauf, z.Startreihenfolge);
    r.anzeige.bild.lauf = lauf;
    m_schirm.markieren();
}

void TeamEingaben::gewandert(int f, int k, int s, TeamFeld feld)
{
    const TeamRahmen& r = m_rahmen[static_cast<size_t>(f - 1)];
    const TeamZelle& c = r.zellen.at(static_cast<size_t>(k - 1)).at(static_cast<size_t>(s - 1));
    const Auswahlbox* box = feld == TeamFeld::Laeufer ? c.laeufer : c.auss;
    const TeamLaeuferort ort = r.ortVon(k, s);
    const TeamRennen& bild = r.anzeige.bild;
    // Named as the frame shows the slot when he walks: a racer by the pair and the team.
    const QString zeile =
        feld == TeamFeld::Laeufer
            ? LaeuferNichtUebernommen(QStringLiteral("%1, Paar %2, Team %3")
                                          .arg(bild.bezeichnung)
                                          .arg(k)
                                          .arg(s == 1 ? bild.teamnr1 : bild.teamnr2),
                                      box->currentText())
            : AuswahlNichtUebernommen(TeamGetippte::wo(bild, ort), box->currentIndex(), box->currentText());
    m_auswahlen.merken(ort, static_cast<int>(feld), *box, zeile);
}

void TeamEingaben::auswahlenZeigen(TeamRahmen& r)
{
    std::vector<std::pair<TeamLaeuferort, int>> gewandert;
    for (const auto& e : m_auswahlen.eintraege())
        gewandert.emplace_back(e.ort, e.feld);
    for (const auto& [ort, feld] : gewandert)
        if (TeamZelle* c = r.zelleVon(ort))
            m_auswahlen.zeigen(ort, feld, *(feld == static_cast<int>(TeamFeld::Laeufer) ? c->laeufer : c->auss));
}

void TeamEingaben::vonHandVermerken(const TeamLaeuferort& ort)
{
    if (m_schirm.vonHand)
        m_schirm.vonHand({ort.id_gruppe, ort.rundederletzten, ort.umplatz, ort.rennen, 1, ort.id_teilnehmer});
}

TeamEingaben::Abgabe TeamEingaben::abgeben()
{
    for (const TeamRahmen& r : m_rahmen)
        if (r.rahmen->isVisibleTo(&m_maske))
            m_getippt.merken(r);
    // The entries walked to and nothing took over: shown, not stored.
    return {m_getippt.abgeben(), m_auswahlen.abgeben()};
}
