#include "setup/teammaske.h"

#include "app/texthilfen.h"
#include "app/torvida.h"
#include "platform/auswahlbox.h"
#include "platform/twips.h"
#include "setup/bausteine.h"
#include "setup/listenansicht.h"

#include <QHeaderView>
#include <QPushButton>
#include <algorithm>

namespace {
const std::vector<int> Hervorgehoben{0, 1, 2, 3}; // text, women, men, points or place
}

void Teammaske::aufbauen()
{
    Torvidazustand& z = zustand();
    TeamzeileAktiv.clear();
    m_k.nachPlatz = z.Auslosungnach == 2;
    m_k.teampunkteDamen = z.Teampunktedamen;
    m_k.teampunkteHerren = z.Teampunkteherren;

    std::vector<Teamzeile> teams;
    z.Gruppentabelle.clear();
    try {
        if (!z.BewerbVerbindung)
            throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Keine Bewerbsdatei geöffnet"));
        for (const Zeile& g : z.BewerbVerbindung->lesen(
                 QStringLiteral("select id_gruppe, gruppenname, sort from gruppen order by sort, id_gruppe")))
            z.Gruppentabelle.push_back({g["id_gruppe"].alsInt(), g["gruppenname"].alsText(), g["sort"].alsInt(), 0});
        m_k.mitGruppen = !z.Gruppentabelle.empty();
        teams = TeamsLesen(*z.BewerbVerbindung, m_k);
    } catch (const Datenbankfehler& e) {
        // Without the stored teams a save would drop them: the screen does not open.
        Meldung(QStringLiteral("Teams bearbeiten"), QStringLiteral("Die Teams können nicht gelesen werden:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
        schliessen();
        return;
    }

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
        m_gruppe->auswahlSetzen(0);
    }
    Beschriftung(this, "Label002", QStringLiteral("Teamname"), 480, g + 495, 1800);
    m_name = Eingabe(this, "TmName", 2400, g + 480, 4600);
    if (m_k.nachPlatz) {
        Beschriftung(this, "Label003", QStringLiteral("aktueller Platz"), 480, g + 1095, 1800);
        m_platz = Eingabe(this, "aktplatz", 2400, g + 1080, 400, 285, 2, Ziffern);
    }
    m_tabelle = new Listenansicht(this);
    m_tabelle->setObjectName(QStringLiteral("TmTabelle"));
    m_tabelle->setGeometry(TwipsRect(480, g + p + 1200, 6520, 2985));
    m_neu = Knopf(this, "Team_neu", QStringLiteral("neues Team"), 480, g + p + 4300);
    m_neu->setEnabled(!z.StartnummernVorhanden);
    m_entfernen = Knopf(this, "Team_entfernen", QStringLiteral("Entfernen"), 2200, g + p + 4300);
    auto* sp = Knopf(this, "TeamTeams_speichern", QStringLiteral("Speichern (F2)"), 480, g + p + 5200, 1455, 375, true);
    auto* vw = Knopf(this, "TeamTeams_verwerfen", QStringLiteral("Verwerfen (Esc)"), 5545, g + p + 5200);

    m_tabelle->spaltenSetzen({
        {QStringLiteral("Name"), m_k.mitGruppen ? QStringLiteral("Gruppe: Team") : QStringLiteral("Teamname"), 4000,
         Qt::AlignLeft},
        {QStringLiteral("Damen"), QStringLiteral("Damen"), 700, Qt::AlignHCenter},
        {QStringLiteral("Herren"), QStringLiteral("Herren"), 700, Qt::AlignHCenter},
        {m_k.nachPlatz ? QStringLiteral("Platz") : QStringLiteral("Punkte"),
         m_k.nachPlatz ? QStringLiteral("akt.Platz") : QStringLiteral("Punkte"), 800, Qt::AlignRight},
        {QStringLiteral("Id_Gruppe"), QStringLiteral("Gr-Id"), 0, Qt::AlignLeft},
        {QStringLiteral("Id_Team"), QStringLiteral("Tm-Id"), 0, Qt::AlignLeft},
        {QStringLiteral("Gruppe"), QStringLiteral("Gr-Id"), 0, Qt::AlignLeft},
        {QStringLiteral("Team"), QStringLiteral("Tm-Nm"), 0, Qt::AlignLeft},
        {QStringLiteral("Punktesort"), QStringLiteral("PS"), 0, Qt::AlignLeft},
        {QStringLiteral("Teamnr"), QStringLiteral("Tm-Nr"), 0, Qt::AlignLeft},
    });
    m_tabelle->header()->setSectionsClickable(true);

    connect(m_tabelle, &QTreeWidget::itemClicked, this, [this] { TmTabelle_Click(); });
    connect(m_tabelle->header(), &QHeaderView::sectionClicked, this, [this](int s) { TmTabelle_ColumnClick(s); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { TmName_Change(); });
    if (m_platz)
        connect(m_platz, &QLineEdit::textChanged, this, [this] { aktplatz_Change(); });
    connect(m_neu, &QPushButton::clicked, this, [this] { Team_neu_Click(); });
    connect(m_entfernen, &QPushButton::clicked, this, [this] { Team_entfernen_Click(); });
    connect(sp, &QPushButton::clicked, this, [this] { speichern(); });
    connect(vw, &QPushButton::clicked, this, [this] { verwerfen(); });

    int n = 0;
    HoechsteTeamId = 0;
    TeamzeileNaechste.clear();
    for (const Teamzeile& t : teams) {
        ++n;
        HoechsteTeamId = std::max(HoechsteTeamId, t.idTeam);
        zeileFuellen(m_tabelle->zeileAnhaengen(QStringLiteral("%1T").arg(n)), t);
    }
    if (teams.empty()) {
        m_name->setzen(QString());
        m_entfernen->setEnabled(false);
        if (m_gruppe)
            m_gruppe->setEnabled(false);
        m_name->setEnabled(false);
    } else {
        TeamzeileNaechste = QStringLiteral("1T");
        TmTabelle_Click();
    }
    AnzahlTeamzeilen = n;
    LetzteTeamzeile = n;
    if (teams.empty())
        Team_neu_Click();
}

void Teammaske::zeileFuellen(QTreeWidgetItem* z, const Teamzeile& t)
{
    z->setText(Name, t.text);
    z->setText(Damen, QString::number(t.damen));
    z->setText(Herren, QString::number(t.herren));
    z->setText(Wert, t.wert);
    z->setText(IdGruppe, QString::number(t.idGruppe));
    z->setText(IdTeam, QString::number(t.idTeam));
    z->setText(Gruppe, t.gruppe);
    z->setText(Team, t.name);
    z->setText(Sort, t.sortText);
    z->setText(Teamnr, QString::number(t.teamnr));
}

void Teammaske::zeilentextErneuern(QTreeWidgetItem* z)
{
    z->setText(Name, Zeilentext(m_k.mitGruppen ? z->text(Gruppe) : QString(), z->text(Team)));
}

void Teammaske::TmTabelle_Click()
{
    QString neu = TeamzeileNaechste;
    if (neu.isEmpty()) {
        const auto gewaehlt = m_tabelle->selectedItems();
        if (gewaehlt.isEmpty())
            return; // nothing to select: the state stays as it is
        neu = m_tabelle->schluessel(gewaehlt.first());
    }
    QTreeWidgetItem* z = m_tabelle->zeile(neu);
    if (!z)
        return;
    if (!TeamzeileAktiv.isEmpty())
        m_tabelle->hervorheben(TeamzeileAktiv, false, Hervorgehoben);
    TeamzeileAktiv = neu;
    TeamzeileNaechste.clear();
    m_entfernen->setEnabled(z->text(Damen).toInt() == 0 && z->text(Herren).toInt() == 0);
    if (m_gruppe)
        m_gruppe->setEnabled(false);
    m_name->setEnabled(true);
    m_tabelle->hervorheben(TeamzeileAktiv, true, Hervorgehoben);
    m_name->setFocus();
    if (m_gruppe) {
        const auto& tabelle = zustand().Gruppentabelle;
        const int id = z->text(IdGruppe).toInt();
        for (size_t i = 0; i < tabelle.size(); ++i)
            if (tabelle[i].id_gruppe == id) {
                m_gruppe->auswahlSetzen(static_cast<int>(i));
                break;
            }
    }
    m_name->setzen(z->text(Team));
    TmName_Change();
    if (m_platz)
        m_platz->setzen(z->text(Wert));
}

void Teammaske::TmTabelle_ColumnClick(int spalte)
{
    m_tabelle->sortieren(spalte == Wert ? Sort : spalte);
}

void Teammaske::Gruppe_Click()
{
    QTreeWidgetItem* z = m_tabelle ? m_tabelle->zeile(TeamzeileAktiv) : nullptr;
    const auto& tabelle = zustand().Gruppentabelle;
    const int i = m_gruppe->currentIndex();
    if (!z || i < 0 || i >= static_cast<int>(tabelle.size()))
        return;
    z->setText(IdGruppe, QString::number(tabelle[static_cast<size_t>(i)].id_gruppe));
    z->setText(Gruppe, tabelle[static_cast<size_t>(i)].gruppenname.trimmed());
    zeilentextErneuern(z);
}

void Teammaske::TmName_Change()
{
    QTreeWidgetItem* z = m_tabelle->zeile(TeamzeileAktiv);
    if (!z)
        return;
    z->setText(Team, m_name->text());
    zeilentextErneuern(z);
}

void Teammaske::aktplatz_Change()
{
    QTreeWidgetItem* z = m_tabelle->zeile(TeamzeileAktiv);
    if (!z)
        return;
    z->setText(Wert, m_platz->text());
    z->setText(Sort, PlatzSortText(m_platz->text()));
}

void Teammaske::Team_neu_Click()
{
    ++AnzahlTeamzeilen;
    ++LetzteTeamzeile;
    const QString schluessel = QStringLiteral("%1T").arg(LetzteTeamzeile);
    Teamzeile t;
    if (!m_k.nachPlatz)
        t.wert = PunkteText((m_k.teampunkteDamen + m_k.teampunkteHerren) * PunkteJeFehlendemPlatz);
    if (m_gruppe) {
        const auto& tabelle = zustand().Gruppentabelle;
        const int i = m_gruppe->currentIndex();
        if (i >= 0 && i < static_cast<int>(tabelle.size())) {
            t.idGruppe = tabelle[static_cast<size_t>(i)].id_gruppe;
            t.gruppe = tabelle[static_cast<size_t>(i)].gruppenname.trimmed();
        }
    }
    t.idTeam = ++HoechsteTeamId;
    t.text = Zeilentext(t.gruppe, QString());
    zeileFuellen(m_tabelle->zeileAnhaengen(schluessel), t);
    TeamzeileNaechste = schluessel;
    TmTabelle_Click();
    if (m_gruppe)
        m_gruppe->setEnabled(true);
    m_name->setFocus();
}

void Teammaske::Team_entfernen_Click()
{
    if (TeamzeileAktiv.isEmpty())
        return;
    m_tabelle->entfernen(TeamzeileAktiv);
    --AnzahlTeamzeilen;
    TeamzeileAktiv.clear(); // before the name box empties, so no row takes the empty text
    m_name->setzen(QString());
    m_name->setEnabled(false);
    m_entfernen->setEnabled(false);
    if (m_gruppe)
        m_gruppe->setEnabled(true);
}

std::vector<Teamzeile> Teammaske::zeilenLesen() const
{
    std::vector<Teamzeile> zeilen;
    for (int i = 0; i < m_tabelle->anzahl(); ++i) {
        const QTreeWidgetItem* z = m_tabelle->zeileAn(i);
        Teamzeile t;
        t.text = z->text(Name);
        t.damen = z->text(Damen).toInt();
        t.herren = z->text(Herren).toInt();
        t.wert = z->text(Wert);
        t.idGruppe = z->text(IdGruppe).toInt();
        t.idTeam = z->text(IdTeam).toInt();
        t.gruppe = z->text(Gruppe);
        t.name = z->text(Team);
        t.sortText = z->text(Sort);
        t.teamnr = z->text(Teamnr).toInt();
        zeilen.push_back(t);
    }
    return zeilen;
}

void Teammaske::speichern()
{
    const std::vector<Teamzeile> zeilen = zeilenLesen();
    if (const auto a = TeamsPruefen(zeilen, m_k)) {
        Meldung(a->titel, a->text, a->symbol);
        return;
    }
    try {
        TeamsSchreiben(*zustand().BewerbVerbindung, zeilen, m_k);
    } catch (const Datenbankfehler& e) {
        Meldung(TitelSpeichernNichtMoeglich,
                QStringLiteral("Die Teams konnten nicht gespeichert werden, die Bewerbsdatei ist unverändert:\n") + e.text(),
                Meldungssymbol::Ausrufezeichen);
        return;
    }
    verwerfen();
}

void BearbeitenTeams_Click(Torvida& f)
{
    f.alleMaskenSchliessen();
    f.maskeEinsetzen(std::make_unique<Teammaske>(f), QStringLiteral("TeamTeams"), QStringLiteral("Teams bearbeiten"));
}
