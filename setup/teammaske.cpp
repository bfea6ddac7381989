/*
 * Edits the teams of the open competition file in a table that is itself the working copy: hidden
 * columns carry the ids, names and sort texts that the save needs. aufbauen reads groups and
 * teams, then activates the first row or starts a new team. TmTabelle_Click moves the active row
 * into the input boxes, and the change handlers write each edit back into the row named by
 * TeamzeileAktiv. That key must therefore be right before a box is filled by code. speichern
 * gathers the rows, has them checked and written, and closes the screen on success.
 */
#include "setup/teammaske.h"

#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/maskenberichtsliste.h"

#include <QPushButton>
#include <algorithm>

namespace {
// Column keys of `TmTabelle` but column 4's (Teammaske::wertSpalte).
const QString Name = QStringLiteral("Name");
const QString Damen = QStringLiteral("Damen");
const QString Herren = QStringLiteral("Herren");
const QString IdGruppe = QStringLiteral("Id_Gruppe");
const QString IdTeam = QStringLiteral("Id_Team");
const QString Gruppe = QStringLiteral("Gruppe");
const QString Team = QStringLiteral("Team");
const QString Sort = QStringLiteral("Punktesort");
const QString Teamnr = QStringLiteral("Teamnr");
constexpr int HervorhebenBis = 3; // text, women, men, points or place
} // namespace

// Depends on m_k.nachPlatz, so aufbauen sets that flag before the columns are created. Changing it
// later would make each access look for a column the table does not have.
QString Teammaske::wertSpalte() const { return m_k.nachPlatz ? QStringLiteral("Platz") : QStringLiteral("Punkte"); }

void Teammaske::aufbauen()
{
    Torvidazustand& z = zustand();
    // No row may count as active while the boxes are being built and filled.
    TeamzeileAktiv.clear();
    // 2 is the value the team parameter screen stores for "aktueller Platzierung"; with any other
    // value column 4 shows points.
    m_k.nachPlatz = z.Auslosungnach == 2;
    m_k.teampunkteDamen = z.Teampunktedamen;
    m_k.teampunkteHerren = z.Teampunkteherren;

    std::vector<Teamzeile> teams;
    z.Gruppentabelle.clear();
    const bool gelesen = Dateischritt(
        [&] {
            // Thrown inside the step, so that a missing connection is handled like a failed read.
            if (!z.BewerbVerbindung)
                throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Keine Bewerbsdatei geöffnet"));
            for (const Zeile& g : z.BewerbVerbindung->lesen(
                     QStringLiteral("select id_gruppe, gruppenname, sort from gruppen order by sort, id_gruppe")))
                z.Gruppentabelle.push_back(
                    {g["id_gruppe"].alsInt(), g["gruppenname"].alsText(), g["sort"].alsInt(), 0});
            // Must be known before TeamsLesen, which gets it through m_k.
            m_k.mitGruppen = !z.Gruppentabelle.empty();
            teams = TeamsLesen(*z.BewerbVerbindung, m_k);
        },
        QStringLiteral("Teams bearbeiten"), QStringLiteral("Die Teams können nicht gelesen werden:\n"));
    if (!gelesen) {
        // Without the stored teams a save would drop them: the screen does not open.
        schliessen();
        return;
    }

    // Each optional input row pushes everything below it down by 600. With groups and places the
    // table starts at 600 + 600 + 1200 = 2400, with neither at 1200.
    const int g = m_k.mitGruppen ? 600 : 0;
    const int p = m_k.nachPlatz ? 600 : 0;
    if (m_k.mitGruppen) {
        Beschriftung(this, "Label001", QStringLiteral("Gruppe"), 480, 495, 1800);
        QStringList namen;
        for (const Gruppeneintrag& e : z.Gruppentabelle)
            namen << e.gruppenname;
        m_gruppe = Auswahl(this, "Gruppe", namen, 2400, 450, 2775);
        EintragZuBuchstabeVerbinden(*m_gruppe);
        m_gruppe->beiAuswahl = [this] { Gruppe_Click(); };
        // The table does not exist yet at this point; Gruppe_Click tests m_tabelle for that
        // reason.
        m_gruppe->auswahlSetzen(0);
    }
    Beschriftung(this, "Label002", QStringLiteral("Teamname"), 480, g + 495, 1800);
    m_name = Eingabe(this, "TmName", 2400, g + 480, 4600);
    if (m_k.nachPlatz) {
        Beschriftung(this, "Label003", QStringLiteral("aktueller Platz"), 480, g + 1095, 1800);
        m_platz = Eingabe(this, "aktplatz", 2400, g + 1080, 400, 285, 2, Zeichenfilter::Ziffern);
    }
    m_tabelle = Liste(this, "TmTabelle", 480, g + p + 1200, 6520, 2985);
    m_neu = Knopf(this, "Team_neu", QStringLiteral("neues Team"), 480, g + p + 4300);
    m_neu->setEnabled(!z.StartnummernVorhanden);
    m_entfernen = Knopf(this, "Team_entfernen", QStringLiteral("Entfernen"), 2200, g + p + 4300);
    auto* sp = Knopf(this, "TeamTeams_speichern", QStringLiteral("Speichern (F2)"), 480, g + p + 5200, 1455, 375, true);
    auto* vw = Knopf(this, "TeamTeams_verwerfen", QStringLiteral("Verwerfen (Esc)"), 5545, g + p + 5200);

    m_tabelle->spalteHinzufuegen(Name, m_k.mitGruppen ? QStringLiteral("Gruppe: Team") : QStringLiteral("Teamname"),
                                 4000);
    m_tabelle->spalteHinzufuegen(Damen, QStringLiteral("Damen"), 700, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(Herren, QStringLiteral("Herren"), 700, Qt::AlignHCenter);
    m_tabelle->spalteHinzufuegen(wertSpalte(), m_k.nachPlatz ? QStringLiteral("akt.Platz") : QStringLiteral("Punkte"),
                                 800, Qt::AlignRight);
    // From here on the columns have width 0: they hold data for zeilenLesen and for sorting, not
    // for the operator.
    m_tabelle->spalteHinzufuegen(IdGruppe, QStringLiteral("Gr-Id"), 0);
    m_tabelle->spalteHinzufuegen(IdTeam, QStringLiteral("Tm-Id"), 0);
    m_tabelle->spalteHinzufuegen(Gruppe, QStringLiteral("Gr-Id"), 0);
    m_tabelle->spalteHinzufuegen(Team, QStringLiteral("Tm-Nm"), 0);
    m_tabelle->spalteHinzufuegen(Sort, QStringLiteral("PS"), 0);
    m_tabelle->spalteHinzufuegen(Teamnr, QStringLiteral("Tm-Nr"), 0);

    m_tabelle->beiKlick = [this] { TmTabelle_Click(); };
    m_tabelle->beiSpaltenklick = [this](int s) { TmTabelle_ColumnClick(s); };
    connect(m_name, &QLineEdit::textChanged, this, [this] { TmName_Change(); });
    if (m_platz)
        connect(m_platz, &QLineEdit::textChanged, this, [this] { aktplatz_Change(); });
    connect(m_neu, &QPushButton::clicked, this, [this] { Team_neu_Click(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { Team_entfernen_Click(); });
    connect(sp, &QPushButton::clicked, this, [this] { speichern(); });
    connect(vw, &QPushButton::clicked, this, [this] { verwerfen(); });

    int n = 0;
    // Collected over all rows read, so that Team_neu_Click can give out ids above every stored
    // one.
    HoechsteTeamId = 0;
    TeamzeileNaechste.clear();
    for (const Teamzeile& t : teams) {
        ++n;
        HoechsteTeamId = std::max(HoechsteTeamId, t.idTeam);
        // Row keys are the running number plus "T": "1T", "2T" and so on.
        zeileAnhaengen(QStringLiteral("%1T").arg(n), t);
    }
    if (teams.empty()) {
        m_name->setText(QString());
        m_entfernen->setEnabled(false);
        if (m_gruppe)
            m_gruppe->setEnabled(false);
        m_name->setEnabled(false);
    } else {
        // Names the row to activate, since nothing is selected in the fresh table.
        TeamzeileNaechste = QStringLiteral("1T");
        TmTabelle_Click();
    }
    AnzahlTeamzeilen = n;
    LetzteTeamzeile = n;
    // Only after both counters are set: Team_neu_Click raises them from 0 to 1 and names its row
    // "1T". Called earlier, its counts would be overwritten with 0 and the next new team would get
    // the same key.
    if (teams.empty())
        Team_neu_Click();
}

void Teammaske::zeileAnhaengen(const QString& schluessel, const Teamzeile& t)
{
    m_tabelle->zeileHinzufuegen(schluessel, t.text);
    m_tabelle->setzen(schluessel, Damen, QString::number(t.damen));
    m_tabelle->setzen(schluessel, Herren, QString::number(t.herren));
    m_tabelle->setzen(schluessel, wertSpalte(), t.wert);
    m_tabelle->setzen(schluessel, IdGruppe, QString::number(t.idGruppe));
    m_tabelle->setzen(schluessel, IdTeam, QString::number(t.idTeam));
    m_tabelle->setzen(schluessel, Gruppe, t.gruppe);
    m_tabelle->setzen(schluessel, Team, t.name);
    m_tabelle->setzen(schluessel, Sort, t.sortText);
    m_tabelle->setzen(schluessel, Teamnr, QString::number(t.teamnr));
}

// The visible text is derived from the cells Gruppe and Team, so it has to be rebuilt after either
// of them changes.
void Teammaske::zeilentextErneuern(const QString& zeile)
{
    m_tabelle->setzen(
        zeile, Name,
        Zeilentext(m_k.mitGruppen ? m_tabelle->text(zeile, Gruppe) : QString(), m_tabelle->text(zeile, Team)));
}

void Teammaske::TmTabelle_Click()
{
    // With neither a named next row nor a selected one the state stays as it is.
    if (!ZeileAktivieren(*m_tabelle, TeamzeileAktiv, TeamzeileNaechste, HervorhebenBis))
        return;
    const QString neu = TeamzeileAktiv;
    // Only a team without women and men may be removed; an empty cell also reads as 0.
    m_entfernen->setEnabled(m_tabelle->text(neu, Damen).toInt() == 0 && m_tabelle->text(neu, Herren).toInt() == 0);
    // The group of an existing row is locked. Team_neu_Click unlocks the box again after its call
    // to this method.
    if (m_gruppe)
        m_gruppe->setEnabled(false);
    m_name->setEnabled(true);
    m_name->setFocus();
    if (m_gruppe) {
        const auto& tabelle = zustand().Gruppentabelle;
        const int id = m_tabelle->text(neu, IdGruppe).toInt();
        // Searched by id, and the position found is the box entry, as the box was filled from
        // Gruppentabelle in the same order. Without a match the box keeps its previous selection.
        for (size_t i = 0; i < tabelle.size(); ++i)
            if (tabelle[i].id_gruppe == id) {
                m_gruppe->auswahlSetzen(static_cast<int>(i));
                break;
            }
    }
    m_name->setText(m_tabelle->text(neu, Team));
    // QLineEdit reports textChanged only when the text differs, so the row is refreshed explicitly
    // for two teams of the same name.
    TmName_Change();
    if (m_platz)
        m_platz->setText(m_tabelle->text(neu, wertSpalte()));
}

void Teammaske::TmTabelle_ColumnClick(int spalte)
{
    // Column 4 by its sort text, so that points and places sort by value.
    const bool wert = spalte == m_tabelle->spaltenindex(wertSpalte());
    // As text "10" would stand before "9"; the hidden sort text avoids that.
    m_tabelle->sortieren(wert ? m_tabelle->spaltenindex(Sort) : spalte, false);
}

void Teammaske::Gruppe_Click()
{
    const auto& tabelle = zustand().Gruppentabelle;
    const int i = m_gruppe->currentIndex();
    // Covers the call during building, the time after a removal when no row is active, and an
    // empty selection.
    if (!m_tabelle || !m_tabelle->hatZeile(TeamzeileAktiv) || i < 0 || i >= static_cast<int>(tabelle.size()))
        return;
    m_tabelle->setzen(TeamzeileAktiv, IdGruppe, QString::number(tabelle[static_cast<size_t>(i)].id_gruppe));
    m_tabelle->setzen(TeamzeileAktiv, Gruppe, tabelle[static_cast<size_t>(i)].gruppenname.trimmed());
    zeilentextErneuern(TeamzeileAktiv);
}

void Teammaske::TmName_Change()
{
    // Without an active row the text has nowhere to go, as after Team_entfernen_Click has emptied
    // the box.
    if (!m_tabelle->hatZeile(TeamzeileAktiv))
        return;
    m_tabelle->setzen(TeamzeileAktiv, Team, m_name->text());
    zeilentextErneuern(TeamzeileAktiv);
}

void Teammaske::aktplatz_Change()
{
    // Shown place and sort text change together, otherwise sorting would follow the old place.
    m_tabelle->setzen(TeamzeileAktiv, wertSpalte(), m_platz->text());
    m_tabelle->setzen(TeamzeileAktiv, Sort, PlatzSortText(m_platz->text()));
}

void Teammaske::Team_neu_Click()
{
    ++AnzahlTeamzeilen;
    // Serves only to form keys and does not go down on a removal: with rows 1T to 3T and 2T
    // removed, the next one is 4T and cannot collide with 3T.
    ++LetzteTeamzeile;
    const QString schluessel = QStringLiteral("%1T").arg(LetzteTeamzeile);
    Teamzeile t;
    if (!m_k.nachPlatz)
        t.wert = PunkteText((m_k.teampunkteDamen + m_k.teampunkteHerren) * PunkteJeFehlendemPlatz);
    if (m_gruppe) {
        const auto& tabelle = zustand().Gruppentabelle;
        // The group still selected in the box is taken over, which suits entering several teams of
        // one group in a row.
        const int i = m_gruppe->currentIndex();
        if (i >= 0 && i < static_cast<int>(tabelle.size())) {
            t.idGruppe = tabelle[static_cast<size_t>(i)].id_gruppe;
            t.gruppe = tabelle[static_cast<size_t>(i)].gruppenname.trimmed();
        }
    }
    t.idTeam = ++HoechsteTeamId;
    t.text = Zeilentext(t.gruppe, QString());
    zeileAnhaengen(schluessel, t);
    // Set before the call so that the new row becomes active instead of the one still selected.
    TeamzeileNaechste = schluessel;
    TmTabelle_Click();
    if (m_gruppe)
        m_gruppe->setEnabled(true);
    m_name->setFocus();
}

// Takes the row out of the table only; the file changes with the save, where the row is then
// absent.
void Teammaske::Team_entfernen_Click()
{
    // No row is active before the name box empties, so no row takes the empty text.
    if (!AktiveZeileEntfernen(*m_tabelle, TeamzeileAktiv, AnzahlTeamzeilen))
        return;
    m_name->setText(QString());
    m_name->setEnabled(false);
    m_entfernen->setEnabled(false);
    // With no row active, the choice made here is the group of the next new team.
    if (m_gruppe)
        m_gruppe->setEnabled(true);
}

// Counterpart of zeileAnhaengen: a column added there must be read here too, or its value is lost
// on saving. Text that is no number becomes 0.
std::vector<Teamzeile> Teammaske::zeilenLesen() const
{
    std::vector<Teamzeile> zeilen;
    for (int i = 0; i < m_tabelle->anzahl(); ++i) {
        const QString z = m_tabelle->zeilenschluessel(i);
        auto text = [&](const QString& spalte) { return m_tabelle->text(z, spalte); };
        Teamzeile t;
        t.text = text(Name);
        t.damen = text(Damen).toInt();
        t.herren = text(Herren).toInt();
        t.wert = text(wertSpalte());
        t.idGruppe = text(IdGruppe).toInt();
        t.idTeam = text(IdTeam).toInt();
        t.gruppe = text(Gruppe);
        t.name = text(Team);
        t.sortText = text(Sort);
        t.teamnr = text(Teamnr).toInt();
        zeilen.push_back(t);
    }
    return zeilen;
}

void Teammaske::speichern()
{
    // One snapshot serves both the check and the writing, so what is written is exactly what was
    // checked.
    const std::vector<Teamzeile> zeilen = zeilenLesen();
    if (ListeSpeichern(
            TeamsPruefen(zeilen, m_k), [&] { TeamsSchreiben(*zustand().BewerbVerbindung, zeilen, m_k); },
            QStringLiteral("Die Teams konnten nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n")))
        verwerfen();
}

void BearbeitenTeams_Click(Torvida& f) { MaskeZeigen<Teammaske>(f, QStringLiteral("TeamTeams")); }
