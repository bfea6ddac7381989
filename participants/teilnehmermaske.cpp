#include "participants/teilnehmermaske.h"

#include "app/programm.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "app/zeittext.h"
#include "platform/maskeneingabefeld.h"
#include "participants/punktelistensuche.h"
#include "platform/maskenauswahlbox.h"
#include "platform/datenbank.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QFont arial9()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    return f;
}

QFont knopfschrift(bool fett)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    f.setBold(fett);
    return f;
}

// Columns 1 to 5 of the active row are highlighted.
constexpr int HervorhebenBis = 4;

} // namespace

Teilnehmereditor::Teilnehmereditor(Torvida& fenster, Teilnehmerschirm schirm, const QString& schluessel)
    : Maske(fenster), m_schirm(schirm), m_schluessel(schluessel)
{
}

Verbindung& Teilnehmereditor::db() const { return *zustand().BewerbVerbindung; }

int Teilnehmereditor::auslosungnach() const { return zustand().Auslosungnach; }

QString Teilnehmereditor::aktiv() const { return zustand().TeilnehmerzeileAktiv; }

// ---- Build ---------------------------------------------------------------------------------------

void Teilnehmereditor::zustandZuruecksetzen()
{
    zustand().TeilnehmerzeileAktiv.clear();
    m_naechste.clear();
    m_letzte = 0;
    m_geloeschte.clear();
    m_suchreihenfolge = SuchreihenfolgeNamen;
    m_letzterSuchschluessel.clear();
    zustand().PunktelisteVorhanden = false;
}

void Teilnehmereditor::punktelisteErkennen()
{
    const Punktelisteninfo info = PunktelisteErkennen(db());
    zustand().PunktelisteVorhanden = info.vorhanden;
    m_punktelistentitel = info.titel;
}

QLabel* Teilnehmereditor::label(int nr, const QString& text, int links, int oben, int breite)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("Label%1").arg(nr, 3, 10, QLatin1Char('0')));
    l->setFont(arial9());
    l->setGeometry(TwipsRect(links, oben, breite, 255));
    m_label[nr] = l;
    return l;
}

Eingabefeld* Teilnehmereditor::textfeld(const QString& name, int links, int oben, int breite, Zeichenfilter filter)
{
    auto* t = new Eingabefeld(this);
    t->setObjectName(name);
    t->setFont(arial9());
    t->setGeometry(TwipsRect(links, oben, breite, 285));
    t->filter = filter;
    t->setEnabled(false);
    return t;
}

Auswahlbox* Teilnehmereditor::auswahlbox(const QString& name, int links, int oben, int breite)
{
    auto* b = new Auswahlbox(this);
    b->setObjectName(name);
    b->setFont(arial9());
    b->setEditable(true);
    b->move(Twips(links), Twips(oben));
    b->resize(Twips(breite), b->sizeHint().height());
    EintragZuBuchstabeVerbinden(*b);
    b->setEnabled(false);
    return b;
}

Auswahlbox* Teilnehmereditor::kopfauswahlAufbauen(const QString& beschriftung, const QString& name, int breite)
{
    label(1, beschriftung, 480, 495, 1800);
    Auswahlbox* b = auswahlbox(name, 1600, 450, breite);
    b->setEnabled(true); // unlike the entry row's boxes, chosen before any row is loaded
    b->addItem(QStringLiteral("-- bitte wählen --"));
    return b;
}

void Teilnehmereditor::eingabeAufbauen(const Anordnung& a)
{
    const int y0 = a.y0;
    label(2, QStringLiteral("Code/DSV-Id"), 480, y0 + 45, 1800);
    m_code = textfeld(QStringLiteral("Code"), 1600, y0, 1200, Zeichenfilter::Alle);
    label(3, a.startnrText, 4700, y0 + 45, 1800);
    m_startnr = textfeld(QStringLiteral("Startnr"), 5800, y0, 500, Zeichenfilter::Ziffern);
    if (a.startnrLaenge > 0)
        m_startnr->laengeBegrenzen(a.startnrLaenge);
    label(4, QStringLiteral("Nachname"), 480, y0 + 645, 1800);
    m_nachname = textfeld(QStringLiteral("nachname"), 1600, y0 + 600, 2700, Zeichenfilter::Grossbuchstaben);
    label(5, QStringLiteral("Jahrgang"), 4700, y0 + 645, 800);
    m_jahrgang = textfeld(QStringLiteral("Jahrgang"), 5800, y0 + 600, 600, Zeichenfilter::Ziffern);
    label(6, QStringLiteral("Vorname"), 480, y0 + 1245, 1800);
    m_vorname = textfeld(QStringLiteral("vorname"), 1600, y0 + 1200, 2700, Zeichenfilter::Alle);
    label(7, QStringLiteral("Geschlecht"), 4700, y0 + 1245, 1000);
    m_geschlecht = auswahlbox(QStringLiteral("Geschlecht"), 5800, y0 + 1200, 700);
    m_geschlecht->addItems({QStringLiteral("- ? -"), QStringLiteral("W"), QStringLiteral("M")});
    m_geschlecht->auswahlSetzen(0);
    label(8, QStringLiteral("Verein"), 480, y0 + 1845, 1800);
    m_verein = textfeld(QStringLiteral("Verein"), 1600, y0 + 1800, 2700, Zeichenfilter::Alle);
    label(9, QStringLiteral("Verband"), 4700, y0 + 1845, 1000);
    if (zustand().PunktelisteVorhanden) {
        m_verband = auswahlbox(QStringLiteral("Verband"), 5800, y0 + 1800, 1200);
        m_verband->addItem(QStringLiteral("- ? -"));
        m_verband->addItems(PunktelistenVerbaende(db()));
        m_verband->auswahlSetzen(0);
    } else {
        m_verbandTB = textfeld(QStringLiteral("Verband_TB"), 5800, y0 + 1800, 1200, Zeichenfilter::Alle);
    }
    label(10, a.punkteText, 480, y0 + 2445, 1800);
    const bool zeit = ZeitModus(m_schirm, auslosungnach());
    m_punkte = textfeld(QStringLiteral("punkte"), 1600, y0 + 2400, 900,
                        zeit ? Zeichenfilter::Zeit : Zeichenfilter::Punkte);
    m_punkte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_punkte->laengeBegrenzen(7);
    m_punkte->setEnabled(true); // locked only with the rest of the entry row

    m_tabelle = new Berichtsliste(this);
    m_tabelle->setObjectName(QStringLiteral("TmgTabelle"));
    m_tabelle->setFont(arial9());
    m_tabelle->setGeometry(TwipsRect(480, y0 + 3120, 6500, a.listenhoehe));
    const int nummerBreite = a.nummerSichtbar ? 600 : 0;
    m_tabelle->spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), a.nameBreite - nummerBreite);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Punkte"), a.wertUeberschrift, 800, Qt::AlignRight);
    m_tabelle->spalteHinzufuegen(QStringLiteral("Startnummer"), a.nummerUeberschrift, nummerBreite, Qt::AlignHCenter);
    const char* versteckt[][2] = {{"tnid", "Tn-Id"},       {"Code", "Code"},     {"Nachname", "Nachname"},
                                  {"Vorname", "Vormane"}, {"Verein", "Verein"}, {"Verband", "Verband"},
                                  {"Punktesort", "PS"}};
    for (const auto& s : versteckt)
        m_tabelle->spalteHinzufuegen(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), 0);
    m_tabelle->setEnabled(false);

    m_neu = new QPushButton(a.neuText, this);
    m_neu->setObjectName(QStringLiteral("Teilnehmer_neu"));
    m_neu->setFont(knopfschrift(false));
    m_neu->setGeometry(TwipsRect(480, a.knoepfeOben, a.neuBreite, 375));
    m_neu->setEnabled(false);
    m_entfernen = new QPushButton(QStringLiteral("Entfernen (F4)"), this);
    m_entfernen->setObjectName(QStringLiteral("Teilnehmer_entfernen"));
    m_entfernen->setFont(knopfschrift(false));
    m_entfernen->setGeometry(TwipsRect(2600, a.knoepfeOben, 1455, 375));
    m_entfernen->setEnabled(false);
    if (a.anzahlZeigen) {
        m_anzahl = new QLabel(this);
        m_anzahl->setObjectName(QStringLiteral("Teilnehmer_Anzahl"));
        m_anzahl->setFont(arial9());
        m_anzahl->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_anzahl->setGeometry(TwipsRect(4100, a.knoepfeOben, 2880, 255));
    }
    m_speichern = new QPushButton(QStringLiteral("Speichern (F2)"), this);
    m_speichern->setObjectName(m_schluessel + QStringLiteral("_speichern"));
    m_speichern->setFont(knopfschrift(true));
    m_speichern->setGeometry(TwipsRect(480, a.speichernOben, 1455, 375));
    m_verwerfen = new QPushButton(QStringLiteral("Schließen (Esc)"), this);
    m_verwerfen->setObjectName(m_schluessel + QStringLiteral("_verwerfen"));
    m_verwerfen->setFont(knopfschrift(false));
    m_verwerfen->setGeometry(TwipsRect(5545, a.speichernOben, 1455, 375));

    label(11, m_punktelistentitel, 8280, 1095, 5500);
    m_treffer = new Berichtsliste(this);
    m_treffer->setObjectName(QStringLiteral("PktTabelle"));
    m_treffer->setFont(arial9());
    m_treffer->setGeometry(TwipsRect(8280, 1395, 5800, 6000));
    m_treffer->spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), 3600);
    m_treffer->spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    m_treffer->spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    m_treffer->spalteHinzufuegen(QStringLiteral("Punkte"), QStringLiteral("Punkte"), 800, Qt::AlignRight);
    const char* trefferVersteckt[][2] = {{"Code", "Code"},     {"Nachname", "Nachname"}, {"Vorname", "Vormane"},
                                         {"Verein", "Verein"}, {"Verband", "Verband"},   {"Punktesort", "PS"}};
    for (const auto& s : trefferVersteckt)
        m_treffer->spalteHinzufuegen(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), 0);

    // Everything of the entry row waits for the load.
    for (int nr = 2; nr <= 11; ++nr)
        m_label[nr]->hide();
    for (QWidget* w : eingabefelder())
        w->hide();
    m_startnr->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabelle, m_neu, m_entfernen, m_speichern, m_treffer})
        w->hide();

    // Handlers
    connect(m_nachname, &QLineEdit::textChanged, this, [this] { nachnameGeaendert(); });
    m_nachname->beiFokusverlust = [this] {
        const QString t = m_nachname->text().trimmed();
        if (t != m_nachname->text())
            m_nachname->setText(t);
    };
    connect(m_vorname, &QLineEdit::textChanged, this, [this] { vornameGeaendert(); });
    m_vorname->beiFokusverlust = [this] { vornameVerlassen(); };
    connect(m_jahrgang, &QLineEdit::textChanged, this, [this](const QString& t) {
        schreiben(QStringLiteral("Jahrgang"), t);
        suchen();
    });
    connect(m_startnr, &QLineEdit::textChanged, this,
            [this](const QString& t) { schreiben(QStringLiteral("Startnummer"), t); });
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString& t) { schreiben(QStringLiteral("Code"), t); });
    connect(m_verein, &QLineEdit::textChanged, this, [this](const QString& t) {
        schreiben(QStringLiteral("Verein"), t);
        suchen();
    });
    if (m_verbandTB)
        connect(m_verbandTB, &QLineEdit::textChanged, this,
                [this](const QString& t) { schreiben(QStringLiteral("Verband"), t); });
    m_geschlecht->beiAuswahl = [this] { geschlechtGewaehlt(); };
    if (m_verband)
        m_verband->beiAuswahl = [this] { verbandGewaehlt(); };
    connect(m_punkte, &QLineEdit::textChanged, this, [this] { punkteGeaendert(); });
    m_punkte->beiFokusverlust = [this] { punkteVerlassen(); };

    m_tabelle->beiKlick = [this] { tabelleKlick(); };
    m_tabelle->beiSpaltenklick = [this](int spalte) {
        const Sortierung s = TmgSortierung(spalte);
        m_tabelle->sortieren(s.spalte, s.absteigend);
    };
    m_treffer->beiKlick = [this] { trefferUebernehmen(); };
    m_treffer->beiSpaltenklick = [this](int spalte) {
        const Sortierung s = TrefferSortierung(spalte);
        m_treffer->sortieren(s.spalte, s.absteigend);
        m_suchreihenfolge = s.reihenfolge;
    };
    connect(m_neu, &QPushButton::clicked, this, [this] { neu(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { entfernen(); });
    connect(m_speichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(m_verwerfen, &QPushButton::clicked, this, [this] { verwerfen(); });
}

QList<QWidget*> Teilnehmereditor::eingabefelder() const
{
    QList<QWidget*> felder{m_code, m_nachname, m_vorname, m_jahrgang, m_geschlecht, m_verein, m_punkte};
    felder << (m_verband ? static_cast<QWidget*>(m_verband) : static_cast<QWidget*>(m_verbandTB));
    return felder;
}

// ---- Load ----------------------------------------------------------------------------------------

void Teilnehmereditor::zeilenLaden(const std::vector<Teilnehmerzeile>& zeilen)
{
    m_tabelle->leeren();
    zustand().TeilnehmerzeileAktiv.clear();
    m_naechste.clear();
    for (const Teilnehmerzeile& z : zeilen) {
        m_tabelle->zeileHinzufuegen(z.schluessel, z.name);
        for (int s = 1; s < TmgSpalten().size(); ++s)
            m_tabelle->setzen(z.schluessel, TmgSpalten().at(s), z.feld(TmgSpalten().at(s)));
    }
    m_letzte = static_cast<int>(zeilen.size());
}

void Teilnehmereditor::eingabeZeigen(bool startnrZeigen)
{
    for (int nr : {2, 4, 5, 6, 7, 8, 9, 10})
        m_label[nr]->show();
    for (QWidget* w : eingabefelder())
        w->show();
    for (QWidget* w : std::initializer_list<QWidget*>{m_tabelle, m_neu, m_entfernen, m_speichern})
        w->show();
    m_label[3]->setVisible(startnrZeigen);
    m_startnr->setVisible(startnrZeigen);
    m_verwerfen->setText(QStringLiteral("Verwerfen (Esc)"));
}

void Teilnehmereditor::ersteZeileOderLeer()
{
    if (m_tabelle->anzahl() > 0) {
        m_naechste = m_tabelle->zeilenschluessel(0);
        tabelleKlick();
    } else {
        eingabeLeerenUndSperren();
    }
    m_tabelle->setEnabled(true);
    anzahlZeigen();
}

void Teilnehmereditor::neuFreigeben()
{
    const Torvidazustand& z = zustand();
    m_neu->setEnabled(
        NeuerTeilnehmerMoeglich(m_schirm, m_tabelle->anzahl(), z.StartnummernVorhanden, z.Startnummernvergabe));
}

void Teilnehmereditor::anzahlZeigen()
{
    if (m_anzahl)
        m_anzahl->setText(QString::number(m_tabelle->anzahl()) + QStringLiteral(" Teilnehmer"));
}

void Teilnehmereditor::eingabeLeerenUndSperren()
{
    for (Eingabefeld* t : {m_code, m_startnr, m_nachname, m_vorname, m_jahrgang, m_verein, m_punkte})
        t->clear();
    m_geschlecht->auswahlSetzen(0);
    if (m_verband) {
        const QSignalBlocker sperre(m_verband);
        m_verband->setEditText(QString());
    } else {
        m_verbandTB->clear();
    }
    for (QWidget* w : eingabefelder())
        w->setEnabled(false);
    m_startnr->setEnabled(false);
}

// ---- Rows ----------------------------------------------------------------------------------------

std::vector<Teilnehmerzeile> Teilnehmereditor::zeilen() const
{
    std::vector<Teilnehmerzeile> r;
    for (int i = 0; i < m_tabelle->anzahl(); ++i)
        r.push_back(zeile(m_tabelle->zeilenschluessel(i)));
    return r;
}

Teilnehmerzeile Teilnehmereditor::zeile(const QString& schluessel) const
{
    Teilnehmerzeile z;
    z.schluessel = schluessel;
    for (const QString& s : TmgSpalten())
        z.feld(s) = m_tabelle->text(schluessel, s);
    return z;
}

void Teilnehmereditor::schreiben(const QString& spalte, const QString& text)
{
    if (!aktiv().isEmpty())
        m_tabelle->setzen(aktiv(), spalte, text);
}

void Teilnehmereditor::tabelleKlick()
{
    if (!m_tabelle || m_tabelle->anzahl() == 0)
        return;
    QString schluessel = m_naechste.isEmpty() ? m_tabelle->ausgewaehlteZeile() : m_naechste;
    m_naechste.clear();
    // A click that selects no row leaves the active row as it is.
    if (!m_tabelle->hatZeile(schluessel))
        return;
    Torvidazustand& z = zustand();
    if (!aktiv().isEmpty())
        m_tabelle->hervorheben(aktiv(), false, HervorhebenBis);
    z.TeilnehmerzeileAktiv = schluessel;
    m_entfernen->setEnabled(!z.StartnummernVorhanden);
    m_tabelle->hervorheben(schluessel, true, HervorhebenBis);

    const Teilnehmerzeile r = zeile(schluessel);
    geschlechtZeigen(r.geschlecht);
    m_geschlecht->setEnabled(true);
    m_jahrgang->setText(zeile(schluessel).jahrgang);
    m_jahrgang->setEnabled(true);
    m_punkte->setText(zeile(schluessel).punkte);
    m_punkte->setEnabled(true);
    m_startnr->setText(zeile(schluessel).startnummer);
    m_startnr->setEnabled(z.StartnummernVorhanden || z.ImportStartnummernVorhanden
                          || (m_schirm == Teilnehmerschirm::Team && z.Startnummernvergabe == 6));
    m_code->setText(zeile(schluessel).code);
    m_code->setEnabled(true);
    m_nachname->setText(zeile(schluessel).nachname);
    m_nachname->setEnabled(true);
    m_nachname->setFocus();
    nachnameGeaendert(); // the display name in capitals, also when the text stayed the same
    m_vorname->setText(zeile(schluessel).vorname);
    m_vorname->setEnabled(true);
    m_verein->setText(zeile(schluessel).verein);
    m_verein->setEnabled(true);
    if (m_verband) {
        verbandZeigen(zeile(schluessel).verband);
        m_verband->setEnabled(true);
    } else {
        m_verbandTB->setText(zeile(schluessel).verband);
        m_verbandTB->setEnabled(true);
    }

    const bool suche = zeile(schluessel).neu() && z.PunktelisteVorhanden;
    z.PunktelisteSucheAktiv = suche;
    suchlisteZeigen(suche);
}

void Teilnehmereditor::zeileAktuellMachen(const QString& schluessel)
{
    m_naechste = schluessel;
    tabelleKlick();
}

void Teilnehmereditor::neu()
{
    Torvidazustand& z = zustand();
    if (z.PunktelisteVorhanden)
        z.PunktelisteSucheAktiv = true;
    ++m_letzte;
    const QString schluessel = Zeilenschluessel(m_letzte);
    m_tabelle->zeileHinzufuegen(schluessel, QString());
    m_tabelle->setzen(schluessel, QStringLiteral("tnid"), NeueZeileKennung);
    zeileAktuellMachen(schluessel);
    m_nachname->setFocus();
    neuFreigeben();
    anzahlZeigen();
    m_tabelle->zeileAuswaehlen(m_tabelle->zeilenschluessel(m_tabelle->anzahl() - 1));
}

void Teilnehmereditor::entfernen()
{
    const QString schluessel = aktiv();
    if (schluessel.isEmpty())
        return;
    zustand().PunktelisteSucheAktiv = false;
    suchlisteZeigen(false);
    const Teilnehmerzeile r = zeile(schluessel);
    if (!r.neu())
        m_geloeschte.push_back(r.tnid.toInt());
    m_tabelle->zeileEntfernen(schluessel);
    anzahlZeigen();
    zustand().TeilnehmerzeileAktiv.clear();
    eingabeLeerenUndSperren();
    m_entfernen->setEnabled(false);
    neuFreigeben();
}

bool Teilnehmereditor::neuMoeglich() const { return m_neu && m_neu->isEnabled(); }

bool Teilnehmereditor::entfernenMoeglich() const { return m_entfernen && m_entfernen->isEnabled(); }

// ---- Field handlers ------------------------------------------------------------------------------

void Teilnehmereditor::nachnameGeaendert()
{
    if (aktiv().isEmpty())
        return;
    const QString text = m_nachname->text();
    schreiben(QStringLiteral("Nachname"), text);
    schreiben(QStringLiteral("Name"), Anzeigename(text, m_tabelle->text(aktiv(), QStringLiteral("Vorname"))));
    suchen();
}

void Teilnehmereditor::vornameGeaendert()
{
    if (aktiv().isEmpty())
        return;
    const QString text = m_vorname->text();
    schreiben(QStringLiteral("Vorname"), text);
    // The surname in capitals here too, so that the display name does not depend on which field
    // changed last.
    schreiben(QStringLiteral("Name"), Anzeigename(m_tabelle->text(aktiv(), QStringLiteral("Nachname")), text));
    if (!m_sucheAussetzen)
        suchen();
}

void Teilnehmereditor::vornameVerlassen()
{
    const QString getrimmt = m_vorname->text().trimmed();
    if (getrimmt != m_vorname->text())
        m_vorname->setText(getrimmt);
    m_sucheAussetzen = true;
    const QString gross = VornameGrossschreiben(m_vorname->text());
    if (gross != m_vorname->text())
        m_vorname->setText(gross);
    m_sucheAussetzen = false;
}

void Teilnehmereditor::punkteGeaendert()
{
    if (aktiv().isEmpty())
        return;
    const QString text = m_punkte->text();
    schreiben(QStringLiteral("Punkte"), text);
    if (!ZeitModus(m_schirm, auslosungnach()))
        schreiben(QStringLiteral("Punktesort"), TextFormatieren(text, 2, 4));
}

void Teilnehmereditor::punkteVerlassen()
{
    if (aktiv().isEmpty())
        return;
    const QString text = m_punkte->text();
    if (ZeitModus(m_schirm, auslosungnach())) {
        if (text.isEmpty() || text == u"0") {
            Meldung(Programmtitel, QStringLiteral("Bitte eine gültige Zeit eingeben"), Meldungssymbol::Warnung);
            schreiben(QStringLiteral("Punktesort"), QStringLiteral("0,00"));
        } else {
            const double t = TextAlsZeit(text, true);
            if (t != 0) {
                schreiben(QStringLiteral("Punktesort"), Zahltext(t, 2, 4));
                schreiben(QStringLiteral("Punkte"), ZeitAlsText(t, QStringLiteral("rnd")));
            }
        }
    } else {
        schreiben(QStringLiteral("Punkte"), PunkteNormalisieren(text, m_schirm, auslosungnach()));
    }
    if (!aktiv().isEmpty())
        m_punkte->setText(m_tabelle->text(aktiv(), QStringLiteral("Punkte")));
}

void Teilnehmereditor::geschlechtZeigen(const QString& geschlecht)
{
    m_geschlecht->auswahlSetzen(geschlecht == u"W" ? 1 : geschlecht == u"M" ? 2 : 0);
}

void Teilnehmereditor::verbandZeigen(const QString& verband)
{
    int index = 0; // "- ? -"
    for (int i = 1; i < m_verband->count() && !verband.isEmpty(); ++i)
        if (m_verband->itemText(i) == verband) {
            index = i;
            break;
        }
    m_verband->auswahlSetzen(index);
}

void Teilnehmereditor::geschlechtGewaehlt()
{
    const int i = m_geschlecht->currentIndex();
    schreiben(QStringLiteral("Geschlecht"), i <= 0 ? QString() : m_geschlecht->itemText(i));
    suchen();
}

void Teilnehmereditor::verbandGewaehlt()
{
    const int i = m_verband->currentIndex();
    schreiben(QStringLiteral("Verband"), i <= 0 ? QString() : m_verband->currentText());
    suchen();
}

// ---- Points-list look-up -------------------------------------------------------------------------

void Teilnehmereditor::suchlisteZeigen(bool an)
{
    m_label[11]->setVisible(an);
    m_treffer->setVisible(an);
}

void Teilnehmereditor::suchen()
{
    if (!zustand().PunktelisteSucheAktiv || aktiv().isEmpty())
        return;
    const Teilnehmerzeile r = zeile(aktiv());
    if (!r.neu())
        return;
    const QString schluessel = Suchschluessel(r);
    if (schluessel == m_letzterSuchschluessel)
        return;
    m_treffer->leeren();
    std::vector<Treffer> treffer;
    try {
        treffer = PunktelisteSuchen(db(), r, m_suchreihenfolge);
    } catch (const Datenbankfehler&) {
        // The look-up is a help only: without an answer the list stays empty.
    }
    int n = 0;
    for (const Treffer& t : treffer) {
        const QString k = Zeilenschluessel(++n);
        m_treffer->zeileHinzufuegen(k, t.name);
        for (int s = 1; s < PktSpalten().size(); ++s)
            m_treffer->setzen(k, PktSpalten().at(s), Trefferfeld(t, PktSpalten().at(s)));
    }
    m_letzterSuchschluessel = schluessel;
}

void Teilnehmereditor::trefferUebernehmen()
{
    const QString k = m_treffer->ausgewaehlteZeile();
    if (k.isEmpty() || aktiv().isEmpty())
        return;
    auto wert = [&](const char* spalte) { return m_treffer->text(k, QString::fromLatin1(spalte)); };
    Torvidazustand& z = zustand();
    z.PunktelisteSucheAktiv = false;
    m_code->setText(wert("Code"));
    m_nachname->setText(wert("Nachname"));
    m_nachname->setFocus();
    m_vorname->setText(wert("Vorname"));
    m_jahrgang->setText(wert("Jahrgang"));
    geschlechtZeigen(wert("Geschlecht"));
    m_verein->setText(wert("Verein"));
    if (m_verband)
        verbandZeigen(wert("Verband"));
    QString punkte;
    if (m_schirm == Teilnehmerschirm::Team) {
        punkte = wert("Punkte");
        if (punkte == u"9999,99") // a team member without points counts 1000
            punkte = QStringLiteral("1000,00");
    } else if (auslosungnach() == 1 || auslosungnach() == 4) {
        punkte = wert("Punkte");
    }
    m_punkte->setText(punkte);
    z.PunktelisteSucheAktiv = true;
    nachnameGeaendert();
}

// ---- Save and discard ----------------------------------------------------------------------------

void Teilnehmereditor::auftragFuellen(Speicherauftrag& a) const
{
    const Torvidazustand& z = zustand();
    a.zeilen = zeilen();
    a.auslosungnach = auslosungnach();
    a.startnummernVorhanden = z.StartnummernVorhanden;
    a.importStartnummernVorhanden = z.ImportStartnummernVorhanden;
    a.geloeschte = geloeschte();
}

bool Teilnehmereditor::speichernAusfuehren(const Speicherauftrag& a,
                                           const std::function<std::optional<Teilnehmerablehnung>()>& pruefen,
                                           const std::function<void()>& schreiben, const QString& fehlertext)
{
    try {
        if (const auto ab = pruefen()) {
            Meldung(SpeichernNichtMoeglich, ab->text, Meldungssymbol::Ausrufezeichen);
            if (ab->zeile >= 0 && ab->zeile < static_cast<int>(a.zeilen.size())) {
                zeileAktuellMachen(a.zeilen[static_cast<size_t>(ab->zeile)].schluessel);
                if (QWidget* w = findChild<QWidget*>(ab->feld))
                    w->setFocus();
            }
            return false;
        }
        schreiben();
    } catch (const Datenbankfehler& e) {
        Meldung(SpeichernNichtMoeglich, fehlertext + e.text(), Meldungssymbol::Ausrufezeichen);
        return false;
    }
    return true;
}

void Teilnehmereditor::neuAufbauen(void (*bauer)(Torvida&))
{
    Torvida& f = fenster();
    hide();
    setParent(nullptr);
    deleteLater();
    f.zustand().MaskeNeuAufbauen = true;
    bauer(f);
}
