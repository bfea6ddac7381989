/*
 * Builds the controls shared by the parameter screens, fills them from the program's state and
 * saves them. A save collects the texts, has them checked, lays them over a copy of the stored
 * parameters and lets the derived screen add its own options. A new file is then created from the
 * template and opened, while for an open file the database is written before the state. The
 * derived screen must have created the penalty, logo and places controls by then, because the save
 * reads them unconditionally.
 */
#include "setup/parametermaske.h"

#include "app/bewerbsdatei.h"
#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

static bool NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad);

namespace {
// The window's rows are placed in window twips; the screen's area begins below the title band.
constexpr int Band = 480;
} // namespace

// The reverse of BisPlatzWerte: 8 is found at index 2 and 32 at index 4, while 5 is not in the
// list.
int BisPlatzIndex(int ausfahrenbisplatz)
{
    for (int i = 0; i < 5; ++i)
        if (BisPlatzWerte[i] == ausfahrenbisplatz)
            return i;
    return -1;
}

// The mode is read from the active screen's key at each call and not stored, so that key must
// still be this screen's when the save runs.
bool Parametermaske::neueDatei() const { return zustand().AktiveMaske.startsWith(QStringLiteral("DateiNeu")); }

int Parametermaske::ersteGesetzte(std::span<QRadioButton* const> optionen)
{
    for (size_t i = 0; i < optionen.size(); ++i)
        if (optionen[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void Parametermaske::kopfAufbauen()
{
    const Torvidazustand& z = zustand();
    // Only one of the two name controls is created; the other pointer stays nullptr, which is why
    // m_dateiNeu is tested before use. A window row of 960 twips lands at 960 - 480 = 480 within
    // the screen.
    if (neueDatei()) {
        m_dateiNeu = Eingabe(this, "Datei_neu", 2400, 960 - Band, 4815);
    } else {
        m_dateiname = Beschriftung(this, "Label015", z.Bewerbsdateiname, 2400, 960 - Band, 4815, 285);
        m_dateiname->setFont(Arial(9, true));
    }
    Beschriftung(this, "Label001", QStringLiteral("Dateiname"), 480, 975 - Band, 1800);
    Beschriftung(this, "Label002", QStringLiteral("Bewerbsbezeichnung"), 480, 1575 - Band, 1800);
    m_bez = Eingabe(this, "Bewerbsbez", 2400, 1560 - Band, 4815, 285, 160);
    m_bez->setText(z.Bewerbsbezeichnung);
    Beschriftung(this, "Label003", QStringLiteral("Veranstaltungsort"), 480, 2175 - Band, 1800);
    m_ort = Eingabe(this, "Veranstsort", 2400, 2160 - Band, 3615, 285, 80);
    m_ort->setText(z.Veranstaltungsort);
    Beschriftung(this, "Label004", QStringLiteral("Veranstaltungsdatum"), 6840, 2175 - Band, 1800);
    m_datum = Eingabe(this, "Veranstsdatum", 8860, 2160 - Band, 1100, 285, 10);
    m_datum->setText(z.Veranstaltungsdatum);
    m_frame001 = Rahmen(this, "Frame001", QStringLiteral("Bewerbsparameter"), 360, 2760 - Band, 13935, 4395);
}

QWidget* Parametermaske::ersterFokus() const
{
    if (neueDatei() && m_dateiNeu)
        return m_dateiNeu;
    return Maske::ersterFokus();
}

void Parametermaske::knoepfeAufbauen(const char* speichernName, const char* verwerfenName)
{
    m_speichern = Knopf(this, speichernName, QStringLiteral("Speichern (F2)"), 360, 7500 - Band, 1455, 375, true);
    m_verwerfen = Knopf(this, verwerfenName, QStringLiteral("Verwerfen (Esc)"), 12840, 7500 - Band);
    connect(m_speichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(m_verwerfen, &QPushButton::clicked, this, [this] { verwerfen(); });
}

void Parametermaske::penaltyAnlegen(QWidget* eltern, int links, int oben)
{
    m_penalty = Eingabe(eltern, "Penalty", links, oben, 495, 285, 4, Zeichenfilter::Punkte);
    m_penalty->setText(zustand().Penaltyzeit);
}

void Parametermaske::logoAnlegen(QWidget* eltern, int labelLinks, int feldLinks, int oben, int obenHoehe)
{
    Beschriftung(eltern, "Label013", QStringLiteral("Grafik für Fußzeile"), labelLinks, oben);
    m_logo3 = Haken(eltern, "Logo3ausg", QStringLiteral("Logo3.bmp ausgeben"), feldLinks, oben, 2500);
    Beschriftung(eltern, "Label014", QStringLiteral("         Höhe in mm"), labelLinks, obenHoehe + 45);
    m_logo3h = Eingabe(eltern, "Logo3H", feldLinks, obenHoehe, 495, 285, 2, Zeichenfilter::Ziffern);
    m_logo3h->setEnabled(false);
    m_logo3h->setText(QString::number(zustand().Logo3Hoehe));
    // Connected before the stored tick is set: toggled is emitted only on a change, so a stored
    // tick enables the height box through this connection, and without one it stays disabled as
    // set above.
    connect(m_logo3, &QCheckBox::toggled, m_logo3h, &QWidget::setEnabled);
    m_logo3->setChecked(zustand().Logo3Ausgeben);
}

void Parametermaske::bisPlatzAnlegen(QWidget* eltern, int labelLinks, int feldLinks, int oben)
{
    Beschriftung(eltern, "Label018", QStringLiteral("Plätze ausfahren bis"), labelLinks, oben + 45);
    m_bisPlatz = Auswahl(eltern, "BisPlatz",
                         {QStringLiteral("Platz   2"), QStringLiteral("Platz   4"), QStringLiteral("Platz   8"),
                          QStringLiteral("Platz 16"), QStringLiteral("Platz 32")},
                         feldLinks, oben);
    EintragZuBuchstabeVerbinden(*m_bisPlatz);
    m_bisPlatz->auswahlSetzen(BisPlatzIndex(zustand().Ausfahrenbisplatz));
    // Once start numbers exist the choice is locked, but the save still reads the box's index.
    m_bisPlatz->setEnabled(!zustand().StartnummernVorhanden);
}

void Parametermaske::fokusSetzen(Parameterfeld feld)
{
    // Both Keins and a control this screen has not created leave w null, and the focus then stays
    // where it is.
    QWidget* w = nullptr;
    switch (feld) {
    case Parameterfeld::Keins: break;
    case Parameterfeld::DateiNeu: w = m_dateiNeu; break;
    case Parameterfeld::Bewerbsbez: w = m_bez; break;
    case Parameterfeld::Veranstsort: w = m_ort; break;
    case Parameterfeld::Veranstsdatum: w = m_datum; break;
    case Parameterfeld::Penalty: w = m_penalty; break;
    case Parameterfeld::Logo3ausg: w = m_logo3; break;
    }
    if (w)
        w->setFocus();
}

void Parametermaske::speichern()
{
    Torvidazustand& z = zustand();
    const bool neu = neueDatei();
    Parametertexte t;
    // With an open file there is no name box and the name stays empty; the check looks at it only
    // for a new file.
    if (m_dateiNeu)
        t.dateiname = m_dateiNeu->text();
    t.bezeichnung = m_bez->text();
    t.ort = m_ort->text();
    t.datum = m_datum->text();
    t.penalty = m_penalty->text();
    t.logo3 = m_logo3->isChecked();
    t.logo3hoehe = m_logo3h->text();

    const Parameterpruefung pruefung = ParameterPruefen(t, neu, z.Datenordner);
    // The normalised texts go back into the boxes even when a later field is refused, so 1.2.24
    // already reads 01.02.2024 when the message appears.
    if (pruefung.datum)
        m_datum->setText(*pruefung.datum);
    if (pruefung.penalty)
        m_penalty->setText(*pruefung.penalty);
    if (pruefung.ablehnung) {
        Meldung(pruefung.ablehnung->titel, pruefung.ablehnung->text, Meldungssymbol::Ausrufezeichen);
        fokusSetzen(pruefung.ablehnung->fokus);
        return;
    }

    Bewerbsparameter p = ParameterAusZustand(z);
    p.Bewerbsbezeichnung = t.bezeichnung;
    p.Veranstaltungsort = t.ort;
    // Both results may be dereferenced here, because the check ends without a refusal only after
    // it has filled them.
    p.Veranstaltungsdatum = *pruefung.datum;
    p.Penaltyzeit = *pruefung.penalty;
    // With no entry selected the index is -1, and p keeps the stored number of places.
    if (const int i = m_bisPlatz->currentIndex(); i >= 0 && i < 5)
        p.Ausfahrenbisplatz = BisPlatzWerte[i];
    p.Logo3Ausgeben = t.logo3;
    if (pruefung.logo3hoehe)
        p.Logo3Hoehe = *pruefung.logo3hoehe;
    artfelderLesen(p);

    Torvida& f = fenster(); // this screen is gone once all screens are closed
    if (neu) {
        // After a refusal the screen stays open with its entries, so the operator can correct them
        // or try again.
        if (const auto fehler = BewerbsdateiAnlegen(Vorlagenpfad(z), pruefung.dateipfad, bewerbsart(), p)) {
            Meldung(fehler->titel, fehler->text, Meldungssymbol::Ausrufezeichen);
            return;
        }
        NeueBewerbsdateiOeffnen(f, pruefung.dateipfad);
        return;
    }

    // The fields change only once the file holds the new values.
    const bool gespeichert = Dateischritt(
        [&] {
            // The exception ends the step before anything is written and before the state is
            // touched.
            if (!z.BewerbVerbindung)
                throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Keine Bewerbsdatei geöffnet"));
            // The last argument false updates the existing row instead of inserting one.
            if (bewerbsart() == u"Team")
                TeamParameterSchreiben(*z.BewerbVerbindung, p, false);
            else
                PSParameterSchreiben(*z.BewerbVerbindung, p, false);
        },
        TitelSpeichernBewerbsdatei,
        QStringLiteral("Die Parameter konnten nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n"));
    if (!gespeichert)
        return;
    ParameterInZustand(p, z);
    f.alleMaskenSchliessen();
    f.titelSetzen(QString());
}

// The new file becomes the open file, as "Öffnen" opens one; a file that cannot be opened is
// removed again (the open has said why).
static bool NeueBewerbsdateiOeffnen(Torvida& f, const QString& pfad)
{
    Torvidazustand& z = f.zustand();
    if (BewerbsdateiOeffnen(z, pfad) != Oeffnungsergebnis::Geoeffnet) {
        QFile::remove(pfad);
        return false;
    }
    // Reached only after a successful opening. Closing all screens also ends the parameter screen
    // that started the save, so the caller must not touch its own members afterwards.
    f.setWindowTitle(Fenstertitel(z, true));
    f.dateiOffenSetzen(true);
    f.alleMaskenSchliessen();
    f.titelSetzen(QString());
    return true;
}
