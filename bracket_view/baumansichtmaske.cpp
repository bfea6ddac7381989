/*
 * Shows one bracket as text fields laid over a painted empty bracket of 32. aufbauen creates the
 * choices, the picture, the fields and the two masks and ends with fuellen; later a group choice
 * refills the bracket choice and then calls fuellen, while a bracket choice calls it directly.
 * m_platzliste runs parallel to the entries of the bracket choice, and m_felder finds a field by
 * its name. Two ready flags hold back the choice handlers while the lists are being filled.
 */
#include "bracket_view/baumansichtmaske.h"

#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "bracket_view/baumansichtdruck.h"
#include "bracket_view/baumdaten.h"
#include "bracket_view/baumgeometrie.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace {

const QColor Feldgrau(242, 242, 242);
const QColor Feldhell(250, 250, 250);

// Twips to pixels for places left of the screen as well.
int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// A label does not paint the palette's Window colour by default; setAutoFillBackground makes it do
// so.
void fuellfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void lesefehler(const Datenbankfehler& fehler)
{
    Meldung(QStringLiteral("Baumansicht"), QStringLiteral("Der Baum kann nicht gelesen werden:\n") + fehler.text(),
            Meldungssymbol::Fehler);
}

} // namespace

void BaumansichtAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    // aufbauen and fuellen use the connection without checking it, so the form must not be created
    // without one.
    if (!f.zustand().BewerbVerbindung)
        return; // the menu item is off without a file
    f.maskeEinsetzen(std::make_unique<Baumansichtmaske>(f), QStringLiteral("Baumansicht"));
}

QImage Baumbild()
{
    QImage bild(945, 551, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setPen(QColor(128, 128, 128));
    constexpr int breite = 130;
    // Column c: its boxes, then the connectors of each pair into column c + 1.
    for (int c = 0; c <= 5; ++c) {
        const int links = 8 + 160 * c;
        const int anzahl = 32 >> c;
        const int hoehe = c == 0 ? 15 : 20;
        const int abstand = c == 0 ? 17 : 34 << (c - 1);
        // Columns 2 to 5 start where their first box is centred on the pair before it: column 1
        // has boxes at 10 and 44 with middles 20 and 54, so column 2 begins at 27 with its middle
        // at 37.
        const int erste = c == 0 ? 4 : 10 + 17 * ((1 << (c - 1)) - 1);
        for (int i = 0; i < anzahl; ++i) {
            const QColor farbe = c == 0 && i % 2 == 1 ? Feldhell : Feldgrau;
            maler.fillRect(links, erste + abstand * i, breite, hoehe, farbe);
        }
        if (c == 5)
            break;
        const int rechts = 138 + 160 * c;
        const int knick = 152 + 160 * c;
        for (int i = 0; i + 1 < anzahl; i += 2) {
            const int mitte1 = erste + abstand * i + hoehe / 2;
            const int mitte2 = erste + abstand * (i + 1) + hoehe / 2;
            const int mitte = (mitte1 + mitte2) / 2;
            maler.drawLine(rechts, mitte1, knick, mitte1);
            maler.drawLine(rechts, mitte2, knick, mitte2);
            maler.drawLine(knick, mitte1, knick, mitte2);
            maler.drawLine(knick, mitte, 167 + 160 * c, mitte); // up to the box, no gap
        }
    }
    return bild;
}

Baumansichtmaske::Baumansichtmaske(Torvida& fenster) : Maske(fenster) {}

void Baumansichtmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    m_team = BaumMitTeams(z);
    // Each handler returns at once while its flag is false. A selection set during the build must
    // not reach gruppeGewaehlt while m_auswahl does not exist, nor start fuellen before the
    // picture is there.
    m_gruppeBereit = false;
    m_auswahlBereit = false;
    m_mitGruppen = GruppenDerArt(z) > 0;
    int aktuelleGruppe = 0;

    if (m_mitGruppen) {
        Beschriftung(this, "Label035", QStringLiteral("Gruppe"), 450, 185, 800, 255);
        m_gruppe = Auswahl(this, "BaumansichtGruppe", {}, 1250, 140, 2775);
        try {
            // This replaces the list in the shared state, and the printed chart takes its groups
            // from the same list.
            z.Gruppentabelle = BaumgruppenLaden(*z.BewerbVerbindung, m_team);
        } catch (const Datenbankfehler& fehler) {
            lesefehler(fehler);
            z.Gruppentabelle.clear();
        }
        for (const Gruppeneintrag& g : z.Gruppentabelle)
            m_gruppe->addItem(g.gruppenname);
        m_gruppe->beiAuswahl = [this] { gruppeGewaehlt(); };
        EintragZuBuchstabeVerbinden(*m_gruppe);
        m_gruppe->auswahlSetzen(m_gruppe->count() > 0 ? 0 : -1);
        m_gruppeBereit = true;
        if (!z.Gruppentabelle.empty())
            aktuelleGruppe = z.Gruppentabelle.front().id_gruppe;
    }

    m_auswahl = Auswahl(this, "BaumansichtAuswahl", {}, 6230, 140, 1340);
    m_auswahl->beiAuswahl = [this] { baumGewaehlt(); };
    EintragZuBuchstabeVerbinden(*m_auswahl);
    auswahlFuellen(aktuelleGruppe);
    m_auswahl->auswahlSetzen(m_auswahl->count() > 0 ? 0 : -1);
    m_auswahlBereit = true;

    const Listenkopfteile knoepfe = Listenknoepfe(this, QStringLiteral("Baumansicht"));
    connect(knoepfe.drucken, &QPushButton::clicked, this, &Baumansichtmaske::drucken);
    connect(knoepfe.schliessen, &QPushButton::clicked, this, &Baumansichtmaske::verwerfen);

    m_bild = new QLabel(this);
    m_bild->setObjectName(QStringLiteral("Bildbaum"));
    const QImage bild = Baumbild();
    m_bild->setPixmap(QPixmap::fromImage(bild));
    m_bild->setGeometry(px(BildLinks), px(600), bild.width(), bild.height());

    for (int spalte = 0; spalte <= 5; ++spalte) {
        // The columns hold 32, 16, 8, 4, 2 and 1 fields, 63 in all. They are children of the
        // picture, so they move with it when fuellen shifts it.
        for (int k = 1; k <= std::max(1, 32 >> spalte); ++k) {
            const Namensfeld f = Spaltenfeld(spalte, k);
            QLabel* l = Beschriftung(m_bild, f.name, QString(), f.links, f.oben, FeldBreite, f.hoehe);
            l->setFont(Arial(f.schriftgroesse));
            fuellfarbe(l, spalte == 0 && k % 2 == 0 ? Feldhell : Feldgrau);
            m_felder.insert(f.name, l);
        }
    }

    m_messen = new QLabel(m_bild);
    m_messen->setObjectName(QStringLiteral("Label_Chk"));
    m_messen->move(px(12150), 0);
    m_messen->setFont(Arial(9));
    m_messen->hide();

    // The masks lie above the picture's columns that a smaller bracket lacks.
    m_maskeA = Rahmen(m_bild, "Frame16a", {}, 0, 0, 2070, 9135);
    fuellfarbe(m_maskeA, palette().color(QPalette::Window));
    m_maskeA->hide();
    m_maskeB = Rahmen(m_bild, "Frame16b", {}, 2070, 0, 450, 9135);
    fuellfarbe(m_maskeB, Qt::white);
    m_maskeB->hide();

    fuellen(aktuelleGruppe);
}

void Baumansichtmaske::auswahlFuellen(int id_gruppe)
{
    // Cleared before reading, so that a failed read leaves the list and the choice empty together.
    // Both must keep the same order, as fuellen turns the chosen index back into the umplatz: with
    // 1, 3, 5 in the list, index 1 means umplatz 3.
    m_platzliste.clear();
    try {
        m_platzliste = BaeumeDerGruppe(*zustand().BewerbVerbindung, m_team, id_gruppe);
    } catch (const Datenbankfehler& fehler) {
        lesefehler(fehler);
    }
    m_auswahl->clear();
    for (int umplatz : m_platzliste)
        m_auswahl->addItem(QStringLiteral("um Platz %1").arg(umplatz));
    m_auswahl->setVisible(m_platzliste.size() >= 2);
}

int Baumansichtmaske::gewaehlteGruppe() const
{
    const Torvidazustand& z = zustand();
    if (!m_gruppe || m_gruppe->currentIndex() < 0)
        return -1;
    // The group is looked up by its displayed name among the entries that count for this kind; on
    // -1 the handlers leave the shown bracket as it is.
    const QString name = m_gruppe->itemText(m_gruppe->currentIndex());
    const int n = std::min<int>(GruppenDerArt(z), static_cast<int>(z.Gruppentabelle.size()));
    for (int i = 0; i < n; ++i)
        if (z.Gruppentabelle[static_cast<size_t>(i)].gruppenname == name)
            return i;
    return -1;
}

void Baumansichtmaske::gruppeGewaehlt()
{
    if (!m_gruppeBereit)
        return;
    const int i = gewaehlteGruppe();
    if (i < 0)
        return;
    const int id = zustand().Gruppentabelle[static_cast<size_t>(i)].id_gruppe;
    // Refilling the choice can change its selection, and baumGewaehlt would answer with a fill of
    // its own; the flag holds it back so that the one fuellen at the end does the work.
    m_auswahlBereit = false;
    auswahlFuellen(id);
    m_auswahl->auswahlSetzen(m_auswahl->count() > 0 ? 0 : -1);
    m_auswahlBereit = true;
    fuellen(id);
}

void Baumansichtmaske::baumGewaehlt()
{
    if (!m_auswahlBereit)
        return;
    // Without groups 0 is passed on, and fuellen then reads without a group condition.
    int id = 0;
    if (GruppenDerArt(zustand()) > 0) {
        const int i = gewaehlteGruppe();
        if (i < 0)
            return;
        id = zustand().Gruppentabelle[static_cast<size_t>(i)].id_gruppe;
    }
    fuellen(id);
}

void Baumansichtmaske::drucken()
{
    // The choice on the form does not reach the chart, which reads the brackets of the listed
    // groups itself.
    PdfVerkettung v;
    BaumansichtDrucken(zustand(), v);
}

QString Baumansichtmaske::kuerzen(int schriftgroesse, const QString& text) const
{
    // Measured as the fields draw it: Arial at the field's size, in twips.
    const QString ergebnis = TextKuerzen(schriftgroesse, FeldBreite, text, [](int groesse, const QString& t) {
        // QFontMetrics answers in pixels while FeldBreite is in twips: 100 pixels count as 1500.
        return QFontMetrics(Arial(groesse)).horizontalAdvance(t) * 15;
    });
    m_messen->setFont(Arial(schriftgroesse));
    m_messen->setText(ergebnis);
    m_messen->adjustSize();
    return ergebnis;
}

void Baumansichtmaske::fuellen(int id_gruppe)
{
    // 63 fields change at once: draw them once, at the end.
    setUpdatesEnabled(false);
    std::vector<Baumzeile> zeilen;
    const int index = m_auswahl->currentIndex();
    Verbindung& db = *zustand().BewerbVerbindung;
    // Database errors are caught inside the method so that updates are switched on again at the
    // end; an early return would leave the form undrawn.
    try {
        if (index >= 0 && index < static_cast<int>(m_platzliste.size()))
            zeilen = BaumzeilenLesen(db, m_team, m_mitGruppen ? std::optional<int>(id_gruppe) : std::nullopt,
                                     m_platzliste[static_cast<size_t>(index)]);
    } catch (const Datenbankfehler& fehler) {
        lesefehler(fehler);
    }

    // The fields are emptied first, because a smaller bracket writes only some of them and names
    // of the bracket shown before would stay in the others.
    for (QLabel* l : std::as_const(m_felder))
        l->clear();
    const Maskenlage lage =
        MaskenlageFuer(zeilen.empty() ? std::nullopt : std::optional<int>(zeilen.front().rundederletzten));
    m_bild->move(px(lage.bildLinks), m_bild->y());
    m_maskeA->setVisible(lage.masken);
    m_maskeB->setVisible(lage.masken);
    if (lage.masken) {
        m_maskeA->setGeometry(0, 0, px(lage.frame16aBreite), px(9135));
        m_maskeB->setGeometry(px(lage.frame16bLinks), 0, px(450), px(9135));
    }

    try {
        for (const Baumzeile& r : zeilen) {
            for (int slot = 1; slot <= 2; ++slot) {
                const std::optional<Namensfeld> feld = NamensfeldFuer(r.rundederletzten, r.rennen, slot);
                if (!feld)
                    continue;
                const QString text = SlottextLesen(db, m_team, slot == 1 ? r.id1 : r.id2);
                // NamensfeldFuer has to return names that Spaltenfeld gave in aufbauen: for an
                // unknown name value() yields a null pointer.
                m_felder.value(feld->name)->setText(kuerzen(feld->schriftgroesse, text));
            }
        }
    } catch (const Datenbankfehler& fehler) {
        lesefehler(fehler);
    }
    setUpdatesEnabled(true);
}
