/*
 * Edits the groups of a competition on one screen class for both kinds, with m_ps switching
 * captions, widths and the start number box. The table widget is the working copy: text typed into
 * the boxes goes straight into the row named by GruppenzeileAktiv, and the database is touched
 * only when the screen opens and when it is saved. To select a row, code sets GruppenzeileNaechste
 * and calls GrTabelle_Click(), which makes it active and fills the boxes. Saving reads the table
 * back from top to bottom, so the order of the rows becomes the order of the groups.
 */
#include "setup/gruppenmaske.h"

#include "app/maskenteile.h"
#include "app/torvidafenster.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"

#include <QPushButton>
#include <algorithm>

namespace {
// Column keys of `GrTabelle`.
const QString Name = QStringLiteral("Name");
const QString Snrab = QStringLiteral("Snrab");
const QString Anzahl = QStringLiteral("Anzahl");
// Given width 0 below: the column carries the database id along with its row, so that
// zeilenLesen() can return it.
const QString Id = QStringLiteral("id_Gruppe");
constexpr int HervorhebenBis = 2; // name, start number from, count
} // namespace

Gruppenmaske::Gruppenmaske(Torvida& f, bool ps) : Maske(f), m_ps(ps) {}

void Gruppenmaske::aufbauen()
{
    // Moves everything below the name box up on the team screen; the table, for example, starts at
    // 1200 instead of 1800.
    const int dy = m_ps ? 0 : -600; // the team screen has no start-number row
    Beschriftung(this, "Label001", QStringLiteral("Gruppenname"), 480, m_ps ? 525 : 495, 1800);
    m_grName = Eingabe(this, "GrName", 2400, 480, 4600);
    if (m_ps) {
        Beschriftung(this, "Label002", QStringLiteral("Start-Nr vergeben ab"), 480, 1125, 1800);
        m_startnrAb = Eingabe(this, "PSStartnr_ab", 2400, 1080, 600, 285, 3, Zeichenfilter::Ziffern);
    }
    m_tabelle = Liste(this, "GrTabelle", 480, 1800 + dy, 4520, 2985);
    m_tabelle->spalteHinzufuegen(Name, QStringLiteral("Gruppenname"), m_ps ? 2850 : 3450);
    // The team screen has this column too, with width 0, so the code that reads and swaps cells
    // needs no second form.
    m_tabelle->spalteHinzufuegen(Snrab, QStringLiteral("St-Nr ab"), m_ps ? 800 : 0, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(Anzahl, m_ps ? QStringLiteral("Anz.Teiln.") : QStringLiteral("Anz.Teams"),
                                 m_ps ? 800 : 1000, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(Id, QStringLiteral("Id"), 0);
    auto* neu = Knopf(this, "Gruppe_neu", QStringLiteral("neue Gruppe"), 480, 4900 + dy);
    m_entfernen = Knopf(this, "Gruppe_entfernen", QStringLiteral("Entfernen"), 2200, 4900 + dy);
    auto* hoch = Knopf(this, "Gruppe_nachoben", QStringLiteral("^"), 3900, 4900 + dy, 350);
    auto* runter = Knopf(this, "Gruppe_nachunten", QStringLiteral("v"), 4500, 4900 + dy, 350);
    auto* sp = Knopf(this, m_ps ? "PSGruppen_speichern" : "TeamGruppen_speichern", QStringLiteral("Speichern (F2)"),
                     480, 5800 + dy, 1455, 375, true);
    auto* vw = Knopf(this, m_ps ? "PSGruppen_verwerfen" : "TeamGruppen_verwerfen", QStringLiteral("Verwerfen (Esc)"),
                     5545, 5800 + dy);

    m_tabelle->beiKlick = [this] { GrTabelle_Click(); };
    // textChanged also fires when code calls setText(), so the right row has to be active before a
    // box is filled, or the text would land in another group.
    connect(m_grName, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_tabelle->setzen(GruppenzeileAktiv, Name, t); });
    if (m_startnrAb)
        connect(m_startnrAb, &QLineEdit::textChanged, this,
                [this](const QString& t) { m_tabelle->setzen(GruppenzeileAktiv, Snrab, t); });
    connect(neu, &QPushButton::clicked, this, [this] { Gruppe_neu_Click(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { Gruppe_entfernen_Click(); });
    connect(hoch, &QPushButton::clicked, this, [this] { Gruppe_nachoben_Click(); });
    connect(runter, &QPushButton::clicked, this, [this] { Gruppe_nachunten_Click(); });
    connect(sp, &QPushButton::clicked, this, [this] { speichern(); });
    connect(vw, &QPushButton::clicked, this, [this] { verwerfen(); });

    HoechsteGruppenId = 0;
    GruppenzeileAktiv.clear();
    GruppenzeileNaechste.clear();
    std::vector<Gruppenzeile> gruppen;
    const bool gelesen = Dateischritt(
        [&] {
            // Thrown inside the step so that a missing file is handled in the same way as a failed
            // read.
            if (!zustand().BewerbVerbindung)
                throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Keine Bewerbsdatei geöffnet"));
            gruppen = GruppenLesen(*zustand().BewerbVerbindung, m_ps);
        },
        QStringLiteral("Gruppen bearbeiten"), QStringLiteral("Die Gruppen können nicht gelesen werden:\n"));
    if (!gelesen) {
        // Without the stored groups a save would drop them: the screen does not open.
        schliessen();
        return;
    }
    int n = 0;
    for (const Gruppenzeile& g : gruppen) {
        ++n;
        // The highest id in use is the base for new groups: with 3 and 7 stored, the next new one
        // gets 8.
        HoechsteGruppenId = std::max(HoechsteGruppenId, g.id);
        zeileAnhaengen(QStringLiteral("T%1").arg(n), g);
    }
    if (gruppen.empty()) {
        m_grName->setText(QString());
        m_entfernen->setEnabled(false);
        m_grName->setEnabled(false);
        if (m_startnrAb)
            m_startnrAb->setEnabled(false);
        // Both counters have to be 0 before Gruppe_neu_Click() raises them, so that an empty
        // competition opens with one blank row, T1, ready for typing.
        AnzahlGruppenzeilen = 0;
        LetzteGruppenzeile = 0;
        Gruppe_neu_Click();
    } else {
        GruppenzeileNaechste = QStringLiteral("T1");
        GrTabelle_Click();
        AnzahlGruppenzeilen = n;
        LetzteGruppenzeile = n;
    }
}

void Gruppenmaske::zeileAnhaengen(const QString& schluessel, const Gruppenzeile& g)
{
    m_tabelle->zeileHinzufuegen(schluessel, g.name);
    m_tabelle->setzen(schluessel, Snrab, m_ps ? g.startnrAb : QString());
    m_tabelle->setzen(schluessel, Anzahl, QString::number(g.anzahl));
    m_tabelle->setzen(schluessel, Id, QString::number(g.id));
}

void Gruppenmaske::GrTabelle_Click()
{
    // A click beside the rows selects nothing.
    if (!ZeileAktivieren(*m_tabelle, GruppenzeileAktiv, GruppenzeileNaechste, HervorhebenBis))
        return;
    // ZeileAktivieren has moved GruppenzeileAktiv on to the clicked row by now, so the setText()
    // calls below write that row's own text back into it.
    const QString neu = GruppenzeileAktiv;
    // Only a group without participants or teams can be removed; a new one starts with 0 and so
    // qualifies.
    m_entfernen->setEnabled(m_tabelle->text(neu, Anzahl).toInt() == 0);
    m_grName->setEnabled(true);
    m_grName->setFocus();
    m_grName->setText(m_tabelle->text(neu, Name));
    if (m_startnrAb)
        m_startnrAb->setText(m_tabelle->text(neu, Snrab));
}

void Gruppenmaske::Gruppe_neu_Click()
{
    // Used for the row key and not lowered by a removal, unlike AnzahlGruppenzeilen. After T2 of
    // T1 to T3 is removed, the next row is T4; a key taken from the row count would be T3 again.
    ++LetzteGruppenzeile;
    ++AnzahlGruppenzeilen;
    const QString schluessel = QStringLiteral("T%1").arg(LetzteGruppenzeile);
    // Not lowered by a removal either, so an id handed out while the screen is open is not given
    // to a second group.
    ++HoechsteGruppenId;
    zeileAnhaengen(schluessel, Gruppenzeile{QString(), QString(), 0, HoechsteGruppenId});
    GruppenzeileNaechste = schluessel;
    GrTabelle_Click();
    m_grName->setFocus();
}

void Gruppenmaske::Gruppe_entfernen_Click()
{
    // No row is active before the name box empties, so no row takes the empty text.
    if (!AktiveZeileEntfernen(*m_tabelle, GruppenzeileAktiv, AnzahlGruppenzeilen))
        return;
    m_grName->setText(QString());
    m_entfernen->setEnabled(false);
    m_grName->setEnabled(false);
}

// Swaps the contents of two neighbouring rows while their keys stay in place; richtung is the step
// in the table, negative for up. With "A" in T1 and "B" in T2, moving A down leaves B in T1 and A
// in T2.
void Gruppenmaske::verschieben(int richtung)
{
    if (GruppenzeileAktiv.isEmpty())
        return;
    const int i = m_tabelle->position(GruppenzeileAktiv);
    const int j = i + richtung;
    // The first row cannot go further up nor the last further down; such a click changes nothing.
    if (i < 0 || j < 0 || j >= m_tabelle->anzahl())
        return;
    const QString a = m_tabelle->zeilenschluessel(i);
    const QString b = m_tabelle->zeilenschluessel(j);
    // Runs over every column, including those of width 0, so that id and count travel with the
    // name.
    for (int s = 0; s < m_tabelle->spaltenanzahl(); ++s) {
        const QString spalte = m_tabelle->spaltenschluessel(s);
        const QString t = m_tabelle->text(a, spalte);
        m_tabelle->setzen(a, spalte, m_tabelle->text(b, spalte));
        m_tabelle->setzen(b, spalte, t);
    }
    // The group now sits under the neighbour's key, so the selection follows it and repeated
    // clicks keep moving the same group.
    GruppenzeileNaechste = b;
    GrTabelle_Click();
}

std::vector<Gruppenzeile> Gruppenmaske::zeilenLesen() const
{
    std::vector<Gruppenzeile> zeilen;
    for (int i = 0; i < m_tabelle->anzahl(); ++i) {
        const QString z = m_tabelle->zeilenschluessel(i);
        // The values follow the order of the fields in Gruppenzeile. Count and id are both int, so
        // swapping those two fields there would still compile and mix them up here.
        zeilen.push_back({m_tabelle->text(z, Name), m_tabelle->text(z, Snrab), m_tabelle->text(z, Anzahl).toInt(),
                          m_tabelle->text(z, Id).toInt()});
    }
    return zeilen;
}

void Gruppenmaske::speichern()
{
    // Read once, so the rows that are checked are exactly the rows that are written. If the check
    // refuses them or the write fails, verwerfen() is not called and the input stays on the
    // screen.
    const std::vector<Gruppenzeile> zeilen = zeilenLesen();
    if (ListeSpeichern(
            GruppenPruefen(zeilen, m_ps), [&] { GruppenSchreiben(*zustand().BewerbVerbindung, zeilen, m_ps); },
            QStringLiteral("Die Gruppen konnten nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n")))
        verwerfen();
}

// The key has to match the screen's row in the program's table of screens; the last argument
// becomes m_ps.
void PSGruppenAnzeigen(Torvida& f) { MaskeZeigen<Gruppenmaske>(f, QStringLiteral("PSGruppen"), true); }

void TeamGruppenAnzeigen(Torvida& f) { MaskeZeigen<Gruppenmaske>(f, QStringLiteral("TeamGruppen"), false); }
