/*
 * Builds the parameter screen of a team event and keeps its dependent settings consistent:
 * numbering scheme, start order, number of starters and gender per position. A choice in one of
 * the first three runs a handler that adjusts the others and the genders, mostly through bewacht,
 * as these changes fire further handlers. aufbauen fills the controls from Torvidazustand while
 * bereit() is false, with the number of starters last because its handler touches nearly all the
 * others. artfelderLesen finally turns the selections into Bewerbsparameter.
 */
#include "setup/teamparametermaske.h"

#include "app/bewerbsschema.h"
#include "app/maskenteile.h"
#include "app/texthilfen.h"
#include "app/torvidafenster.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"

#include <QFrame>
#include <QLabel>
#include <QRadioButton>

namespace {

// These are both the stored values and the entry positions of the gender boxes, so their order
// must match the lists in aufbauen.
constexpr int Beide = 0;
constexpr int Weiblich = 1;
constexpr int Maennlich = 2;
// Belongs to "rot - rot - blau - blau", as WWMM belongs to "rot - blau - rot - blau". Either
// pairing gives each course one woman and one man: here red gets positions 1 and 2, there
// positions 1 and 3.
constexpr std::array<int, 4> WMWM{Weiblich, Maennlich, Weiblich, Maennlich};
constexpr std::array<int, 4> WWMM{Weiblich, Weiblich, Maennlich, Maennlich};

// Index of a stored value in a list of 0 .. n-1; -1 (no selection) outside.
int index(int wert, int anzahl) { return wert >= 0 && wert < anzahl ? wert : -1; }

} // namespace

void TeamParametermaske::aufbauen()
{
    bereit() = false;
    const Torvidazustand& z = zustand();
    // Existing start numbers lock what they were built on; existing times lock only the tie rule
    // and the penalty.
    const bool gesperrt = z.StartnummernVorhanden;
    const bool zeiten = z.AnzahlZeiten > 0;
    kopfAufbauen();
    QFrame* f1 = m_frame001;

    Beschriftung(f1, "Label005", QStringLiteral("Startnummernvergabe"), 240, 480);
    Beschriftung(f1, "Label022", QStringLiteral("im Team"), 240, 740);
    struct Vergabe {
        int nr;
        const char* name;
        const char* text;
    };
    // The order here is the order on screen, while nr is the stored value: the top button stores
    // 4.
    const Vergabe vergaben[] = {
        {4, "Startnummernvergabe4", "Damen 1-2 / Herren 3-4"}, {1, "Startnummernvergabe1", "Damen 1-3 / Herren 4-6"},
        {2, "Startnummernvergabe2", "Damen 1-4 / Herren 5-8"}, {3, "Startnummernvergabe3", "alle nach Punkten"},
        {7, "Startnummernvergabe7", "Da. Punkte, He. Punkte"}, {5, "Startnummernvergabe5", "fortlaufend"},
        {6, "Startnummernvergabe6", "manuelle Vorgabe"},
    };
    for (int i = 0; i < 7; ++i) {
        const Vergabe& v = vergaben[i];
        QRadioButton* o = Option(f1, v.name, QString::fromUtf8(v.text), 2260, 480 + i * 300);
        // Filed by stored number, not by screen row, so that m_vergabe[6] is the manual scheme
        // wherever it stands. Slot 0 stays empty.
        m_vergabe[v.nr] = o;
        o->setEnabled(!gesperrt);
        if (v.nr == 6)
            connect(o, &QRadioButton::toggled, this, [this](bool an) {
                if (an)
                    manuelleVorgabeGewaehlt();
            });
        else
            connect(o, &QRadioButton::toggled, this, [this](bool an) {
                if (an)
                    startnummernvergabeGewaehlt();
            });
        // The tick fires the handler connected above although the order buttons and the starter
        // box do not exist yet; both handlers do their work through bewacht.
        if (z.Startnummernvergabe == v.nr)
            o->setChecked(true);
    }

    QFrame* f2 = Rahmen(f1, "Frame002", QString(), 100, 2660, 4770, 650);
    Beschriftung(f2, "Label006", QStringLiteral("Startreihenfolge Team 1"), 140, 0);
    m_reihenfolge[0] = Option(f2, "Startreihenfolge1", QStringLiteral("rot - rot - blau - blau"), 2160, 0);
    m_reihenfolge[1] = Option(f2, "Startreihenfolge2", QStringLiteral("rot - blau - rot - blau"), 2160, 300);
    connect(m_reihenfolge[0], &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            startreihenfolge1Gewaehlt();
    });
    connect(m_reihenfolge[1], &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            startreihenfolge2Gewaehlt();
    });
    // A file without a valid pattern (0, NULL) is timed "rot - blau - rot - blau": show that one.
    for (int i = 0; i < 2; ++i) {
        m_reihenfolge[i]->setEnabled(!gesperrt);
        // A stored 0 gives false for the first comparison and so ticks the second button. A later
        // save then stores 2.
        if ((z.Startreihenfolge == 1) == (i == 0))
            m_reihenfolge[i]->setChecked(true);
    }

    bisPlatzAnlegen(f1, 240, 2260, 3375);

    Beschriftung(f1, "Label007", QStringLiteral("Anzahl Starter im Team"), 4980, 480);
    // Left without entries until all other controls exist; they are added at the end of the
    // method.
    m_anzStarter = Auswahl(f1, "AnzStarter", {}, 7000, 435, 500);
    m_anzStarter->setEnabled(!gesperrt);

    const char* const geschlechtLabel[] = {"Label008", "Label009", "Label010", "Label011", "Label012"};
    const char* const geschlechtName[] = {"GeschlechtPos1", "GeschlechtPos2", "GeschlechtPos3", "GeschlechtPos4",
                                          "GeschlechtPos5"};
    for (int i = 0; i < 5; ++i) {
        QLabel* l = Beschriftung(f1, geschlechtLabel[i], QStringLiteral("Geschlecht Position %1").arg(i + 1), 4980,
                                 1200 + i * 360);
        Auswahlbox* a = Auswahl(f1, geschlechtName[i],
                                {QStringLiteral("beide"), QStringLiteral("weiblich"), QStringLiteral("männlich")}, 7000,
                                1155 + i * 360);
        EintragZuBuchstabeVerbinden(*a);
        // Stored values 0 to 2 select their entry; another value, say 7, gives -1 and leaves the
        // box without a selection.
        a->auswahlSetzen(index(z.Geschlecht[static_cast<size_t>(i)], 3));
        a->setEnabled(!gesperrt);
        m_geschlecht[static_cast<size_t>(i)] = a;
        // Position 5 starts hidden and is shown by anzStarterGewaehlt.
        if (i == 4) {
            m_label012 = l;
            l->hide();
            a->hide();
        }
    }

    logoAnlegen(f1, 4980, 7000, 3360, 3675);

    QFrame* f3 = Rahmen(f1, "Frame003", QString(), 9430, 480, 4300, 800);
    Beschriftung(f3, "Label019", QStringLiteral("Auslosung nach"), 100, 0);
    m_auslosung[0] = Option(f3, "Auslosungnach1", QStringLiteral("Teampunkten"), 1800, 0);
    m_auslosung[1] = Option(f3, "Auslosungnach2", QStringLiteral("aktueller Platzierung"), 1800, 360);
    for (int i = 0; i < 2; ++i) {
        m_auslosung[i]->setEnabled(!gesperrt);
        if (z.Auslosungnach == i + 1)
            m_auslosung[i]->setChecked(true);
    }

    Beschriftung(f1, "Label016", QStringLiteral("Berechnung Teampunkte aus"), 9530, 1440, 2500);
    m_punkteH =
        Auswahl(f1, "BerPunkteH", {QStringLiteral("1 Herr"), QStringLiteral("2 Herren"), QStringLiteral("3 Herren")},
                12100, 1395);
    Beschriftung(f1, "Label017", QStringLiteral("und"), 11665, 1800, 480);
    m_punkteD = Auswahl(f1, "BerPunkteD",
                        {QStringLiteral("1 Dame"), QStringLiteral("2 Damen"), QStringLiteral("3 Damen")}, 12100, 1755);
    for (Auswahlbox* a : {m_punkteH, m_punkteD}) {
        EintragZuBuchstabeVerbinden(*a);
        a->setEnabled(!gesperrt);
    }
    // Stored counts start at 1, entries at 0: 3 selects "3 Herren", while a stored 0 becomes -1
    // and selects nothing.
    m_punkteH->auswahlSetzen(index(z.Teampunkteherren - 1, 3));
    m_punkteD->auswahlSetzen(index(z.Teampunktedamen - 1, 3));

    Beschriftung(f1, "Label021", QStringLiteral("Penaltyzeit (sec)"), 9530, 3520, 1700);
    penaltyAnlegen(f1, 11230, 3475);
    m_penalty->setEnabled(false);

    QFrame* f4 = Rahmen(f1, "Frame004", QString(), 9430, 2755, 4300, 750);
    Beschriftung(f4, "Label020", QStringLiteral("bei Punktgleichheit"), 100, 0, 1700);
    m_punktgleichheit[0] = Option(f4, "Punktgleichheit1", QStringLiteral("beste Dame + bester Herr"), 1800, 0);
    m_punktgleichheit[1] = Option(f4, "Punktgleichheit2", QStringLiteral("Addition alle Zeiten"), 1800, 360);
    // Unguarded: the penalty counts only when all times are added.
    connect(m_punktgleichheit[0], &QRadioButton::toggled, this, [this](bool an) {
        if (!an)
            return;
        m_penalty->setEnabled(false);
        m_penalty->setText(QStringLiteral("0,50"));
    });
    connect(m_punktgleichheit[1], &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            m_penalty->setEnabled(true);
    });
    for (int i = 0; i < 2; ++i) {
        m_punktgleichheit[i]->setEnabled(!zeiten);
        // This tick already runs the handlers above: a stored 1 resets the penalty text to "0,50",
        // a stored 2 frees the box.
        if (z.Punktgleichheit == i + 1)
            m_punktgleichheit[i]->setChecked(true);
    }
    // Has to follow the loop, as a stored tie rule 2 has just enabled the box.
    if (zeiten)
        m_penalty->setEnabled(false);

    knoepfeAufbauen("TeamParameter_speichern", "TeamParameter_verwerfen");

    m_anzStarter->addItems({QStringLiteral("4"), QStringLiteral("5")});
    m_anzStarter->beiAuswahl = [this] { anzStarterGewaehlt(); };
    EintragZuBuchstabeVerbinden(*m_anzStarter);
    // Anything but 4 appears as five starters, a 0 in a new file included.
    m_anzStarter->auswahlSetzen(z.Anzahlstarter == 4 ? 0 : 1);

    bereit() = true;
}

// No selection counts as five starters; artfelderLesen decides the same way.
bool TeamParametermaske::vierStarter() const { return m_anzStarter->currentIndex() == 0; }

// Leaves position 5 alone, which has no part in the four-starter patterns.
void TeamParametermaske::geschlechterSetzen(const std::array<int, 4>& folge)
{
    for (size_t i = 0; i < 4; ++i)
        m_geschlecht[i]->auswahlSetzen(folge[i]);
}

void TeamParametermaske::alleBeide()
{
    for (Auswahlbox* a : m_geschlecht)
        a->auswahlSetzen(Beide);
}

void TeamParametermaske::startnummernvergabeGewaehlt()
{
    bewacht([this] {
        // Five starters keep their genders, as the fixed patterns cover four positions only.
        if (vierStarter())
            geschlechterSetzen(m_reihenfolge[0]->isChecked() ? WMWM : WWMM);
    });
}

void TeamParametermaske::manuelleVorgabeGewaehlt()
{
    bewacht([this] {
        // The manual scheme goes with the second start order and sets no gender for any position.
        m_reihenfolge[1]->setChecked(true);
        alleBeide();
    });
}

void TeamParametermaske::startreihenfolge1Gewaehlt()
{
    bewacht([this] {
        // The manual scheme requires the other start order, so it gives way to "fortlaufend"; the
        // buttons exclude each other, which clears number 6.
        if (m_vergabe[6]->isChecked())
            m_vergabe[5]->setChecked(true);
        // This order exists for four starters only. The genders are set afterwards, so that the
        // pattern has the last word whatever the change of the count did to them.
        m_anzStarter->auswahlSetzen(0);
        geschlechterSetzen(WMWM);
    });
}

void TeamParametermaske::startreihenfolge2Gewaehlt()
{
    bewacht([this] {
        if (vierStarter())
            geschlechterSetzen(WWMM);
        else
            alleBeide();
    });
}

void TeamParametermaske::anzStarterGewaehlt()
{
    // Unguarded: position 5 is shown exactly while five start.
    const bool fuenf = !vierStarter();
    m_label012->setVisible(fuenf);
    m_geschlecht[4]->setVisible(fuenf);
    bewacht([this, fuenf] {
        if (fuenf) {
            // With five starters only the schemes 3, 6 and 7 may stay; a scheme such as 1, "Damen
            // 1-3 / Herren 4-6", is replaced by 3.
            if (!m_vergabe[3]->isChecked() && !m_vergabe[6]->isChecked() && !m_vergabe[7]->isChecked()) {
                m_vergabe[3]->setChecked(true);
                m_vergabe[4]->setEnabled(false);
            }
            // Five starters always run in the second order, the counterpart of the step to four
            // starters in startreihenfolge1Gewaehlt.
            m_reihenfolge[1]->setChecked(true);
            alleBeide();
        } else if (!m_vergabe[6]->isChecked()) {
            // Reached only without the manual scheme, whose genders are left as the operator set
            // them.
            geschlechterSetzen(m_reihenfolge[1]->isChecked() ? WWMM : WMWM);
        }
    });
}

QString TeamParametermaske::bewerbsart() const { return BewerbsartTeam; }

void TeamParametermaske::artfelderLesen(Bewerbsparameter& p) const
{
    // Skips the empty slot 0, which shifts the index by one: m_vergabe[5] is found at 4 and stored
    // as 5. With nothing ticked p keeps its value, as in the groups below.
    if (const int i = ersteGesetzte(std::span(m_vergabe).subspan(1)); i >= 0)
        p.Startnummernvergabe = i + 1;
    if (const int i = ersteGesetzte(m_reihenfolge); i >= 0)
        p.Startreihenfolge = i + 1;
    p.Anzahlstarter = m_anzStarter->currentIndex() == 0 ? 4 : 5;
    // All five positions, the fifth also while it is hidden for four starters.
    for (size_t i = 0; i < 5; ++i)
        if (const int g = m_geschlecht[i]->currentIndex(); g >= 0)
            p.Geschlecht[i] = g;
    if (const int i = ersteGesetzte(m_auslosung); i >= 0)
        p.Auslosungnach = i + 1;
    // Entry 0 means one man, hence the + 1; an empty selection leaves the value in p, which
    // preserves a stored count the box could not show.
    if (m_punkteH->currentIndex() >= 0)
        p.Teampunkteherren = m_punkteH->currentIndex() + 1;
    if (m_punkteD->currentIndex() >= 0)
        p.Teampunktedamen = m_punkteD->currentIndex() + 1;
    if (const int i = ersteGesetzte(m_punktgleichheit); i >= 0)
        p.Punktgleichheit = i + 1;
}

void TeamParameterAnzeigen(Torvida& f) { MaskeZeigen<TeamParametermaske>(f, QStringLiteral("TeamParameter")); }

void DateiNeuTeamAnzeigen(Torvida& f) { MaskeZeigen<TeamParametermaske>(f, QStringLiteral("DateiNeuTeam")); }
