// One rule for the time box of both timing screens, checked with the same rows on each: a typed time
// is taken over only when the operator leaves the box himself (Tab, a click elsewhere); the menu bar
// taking the keys, a menu, another window, a message box, the about box and the program's own
// redraws store nothing and leave the text with its cursor. A box he opened ("Zeit") and an entry he
// walked to stay his through every redraw until he leaves them. "Zeit" over a stored time offers it
// whole to be typed over, and an outcome or racer walked to and not taken over is named when the
// screen goes, under a heading of its own; a device time entered since, here or at the other station,
// is named so in one wording, and one whose racer a correction took out of his heat or race with
// where he is now.
#include "app/listentaktmaske.h"
#include "app/torvidafenster.h"
#include "devices/geraete.h"
#include "platform/meldungsfenster.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/psstationen.h"
#include "tests/hilfe/schliesswege.h"
#include "tests/timing_team/teamzweistationen.h"
#include "timing_team/teamzeiterfassungmaske.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using G = Geraetesimulator;

enum class Schirm { PS, Team };
// How the box is opened: "z" typed into the racer's outcome box, or "Zeit" picked from its list by
// the mouse.
enum class Oeffnen { Taste, Liste };

class Zeitfeldregel : public TeamZweiStationenTest {
public:
    // For the ways of the tables below.
    using Maskentest::c;
    using Maskentest::f;
    using Maskentest::klicken;
    using Maskentest::maske;
    using Maskentest::text;
    using Maskentest::z;

    void SetUp() override
    {
        TeamZweiStationenTest::SetUp();
        ASSERT_TRUE(sim.starten()) << sim.fehler().toStdString();
    }

    // Eight racers or four teams: frame 1 shows quarter-final 1 or semi-final 1, frame 2 the next.
    // The racer is its left one in pair or run 1; `verbunden`: an ALGE device in "AUTOMATISCH";
    // `schema`: the team event's start-number scheme (6 places every racer for good).
    void oeffnen(Schirm s, bool verbunden = true, int schema = 6)
    {
        schirm = s;
        if (s == Schirm::PS) {
            pfad = PSFeldAnlegen(neuerOrdner(), 8,
                                 "durchgaenge=1, ausfahrenbisplatz=8, laufdg1='r', moduszeiterfassung='L'");
            ASSERT_NO_FATAL_FAILURE(psZeiterfassungOeffnen(pfad, QStringLiteral("o")));
        } else {
            ASSERT_NO_FATAL_FAILURE(bewerbOeffnen(4, schema, true));
        }
        if (!verbunden)
            return;
        ASSERT_NO_FATAL_FAILURE(
            algeVerbinden(sim, QStringLiteral("AUTOMATISCH"),
                          s == Schirm::PS ? QStringLiteral("PSVerbinden") : QStringLiteral("TeamVerbinden")));
        abfang.leeren();
    }

    bool ps() const { return schirm == Schirm::PS; }
    QString maskenschluessel() const { return ps() ? "PSZeiterfassung" : "TeamZeiterfassung"; }
    // A box of the racer's cell: "Auss", "Zeit" (frame 1, pair or run 1, side "l" or "r").
    QString feld(const char* art, QChar seite = u'l', int rahmen = 1) const
    {
        return QStringLiteral("%1Heat%2%3%4%5")
            .arg(ps() ? "PS" : "")
            .arg(rahmen)
            .arg(QLatin1String(art))
            .arg(1)
            .arg(seite);
    }
    // Racer (side 1 left, 2 right) of the pair or run 1 of list entry `i` (frame i + 1 as the
    // screen opens): id, start number, course.
    int id(int s, int i = 0) const
    {
        const HeatEintrag* h = ps() ? &z().Heatliste.at(static_cast<size_t>(i)) : nullptr;
        return h ? (s == 1 ? h->id_teilnehmer1 : h->id_teilnehmer2) : laeufer(i, s, 1);
    }
    int startnr(int s, int i = 0) const
    {
        const auto k = static_cast<size_t>(i);
        if (ps())
            return (s == 1 ? z().Heatliste.at(k).startnr1 : z().Heatliste.at(k).startnr2).toInt();
        return SlotStartnr(z().Rennliste.at(k), s, 1).toInt();
    }
    QChar kurs(int s, int i = 0) const
    {
        // Display "o" with laufdg1 'r': racer 1 on the left, on red.
        if (ps())
            return s == 1 ? u'r' : u'b';
        return SlotKurs(z().Rennliste.at(static_cast<size_t>(i)).lauf, z().Startreihenfolge, s, 1);
    }
    // His run-1 row as "ergcode|zeit|zeit_el", "-" without one; in the file as `v` reads it.
    QString zeile(int id) const { return zeile(db(), id); }
    QString zeile(Verbindung& v, int id) const
    {
        const Ergebnis e = v.lesen(ps() ? "select ergcode,zeit,zeit_el from pszeiten where durchgang=1 and "
                                          "id_teilnehmer=?"
                                        : "select ergcode,zeit,zeit_el from teamzeiten where id_teilnehmer=?",
                                   {id});
        if (e.leer())
            return "-";
        const Zeile& r = e.erste();
        return QString("%1|%2|%3").arg(r[0].alsInt()).arg(r[1].alsDouble()).arg(r[2].alsDouble());
    }
    // Where the notice names the left racer of frame 1.
    QString wo() const
    {
        if (ps())
            return z().Heatliste.at(0).bezeichnung + ", Lauf 1, Startnummer " + z().Heatliste.at(0).startnr1;
        return z().Rennliste.at(0).bezeichnung + ", Paar 1, Startnummer " + SlotStartnr(z().Rennliste.at(0), 1, 1);
    }

    static void tippen(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void druecken(Qt::Key k, Qt::KeyboardModifiers mit = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mit);
    }

    // The racer's time box (frame `rahmen`, side `seite`) opened by "Zeit" as `wie` says; the cursor in
    // it.
    void zeitOeffnen(Oeffnen wie, int rahmen = 1, QChar seite = u'l')
    {
        auto* auss = c<Auswahlbox>(feld("Auss", seite, rahmen));
        ASSERT_TRUE(auss && auss->isEnabled());
        if (wie == Oeffnen::Taste) {
            QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
            QTest::keyClicks(auss->lineEdit(), "z");
        } else {
            ASSERT_NO_FATAL_FAILURE(mitDerMausWaehlen(auss, "Zeit"));
        }
        ASSERT_EQ(text(feld("Auss", seite, rahmen)), "Zeit");
        ASSERT_EQ(Fokusname(), feld("Zeit", seite, rahmen));
        ASSERT_FALSE(c<QLineEdit>(feld("Zeit", seite, rahmen))->isReadOnly());
    }
    // A time typed for the racer of frame `rahmen`, side `seite`: "Zeit" in his outcome box, the time,
    // Tab.
    void zeitEingeben(int rahmen, QChar seite, const QString& zeit)
    {
        ASSERT_NO_FATAL_FAILURE(zeitOeffnen(Oeffnen::Taste, rahmen, seite));
        tippen(zeit);
        druecken(Qt::Key_Tab);
    }

    // The notice band below the screen, as it reads now.
    QString hinweis() const
    {
        auto* l = c<QLabel>(ps() ? QStringLiteral("PSZeitVerworfenText") : QStringLiteral("TeamZeitVerworfenText"));
        return l && l->isVisibleTo(f.get()) ? l->text() : QString();
    }

    // Racer `s` of the pair or run 1 of list entry `i` starts and finishes in `sekunden` while the
    // file refuses his row: the time goes to the notice band, whose new line is returned, and
    // automatic mode passes him by.
    QString geraetezeitAbgewiesen(int s, double sekunden, int i = 0)
    {
        const QString tabelle = ps() ? QStringLiteral("pszeiten") : QStringLiteral("teamzeiten");
        db().ausfuehren(QStringLiteral("create trigger nein before insert on %1 when new.id_teilnehmer=%2 begin "
                                       "select raise(abort, 'kaputt'); end")
                            .arg(tabelle)
                            .arg(id(s, i)));
        const QString vorher = hinweis();
        // His rows of every heat or race: one of an earlier round stays as it is.
        const QString zeilen =
            QStringLiteral("select count(*) from %1 where id_teilnehmer=%2").arg(tabelle).arg(id(s, i));
        const int zeilenVorher = zaehlen(zeilen);
        start(kurs(s, i), startnr(s, i));
        ziel(kurs(s, i), startnr(s, i), sekunden, [&] { return hinweis() != vorher; });
        db().ausfuehren(QStringLiteral("drop trigger nein"));
        EXPECT_EQ(zaehlen(zeilen), zeilenVorher);
        const QString neu = hinweis().mid(vorher.isEmpty() ? 0 : vorher.size() + 1);
        EXPECT_TRUE(neu.startsWith(QStringLiteral("Zeit nicht zugeordnet – Kurs %1, Startnummer %2, ")
                                       .arg(kurs(s, i) == u'r' ? "rot" : "blau")
                                       .arg(startnr(s, i))))
            << neu.toStdString();
        return neu;
    }

    // The racer's outcome box walked with the arrow keys from " " (online, no row) to "Dis".
    void zuDisWandern()
    {
        auto* auss = c<Auswahlbox>(feld("Auss"));
        ASSERT_TRUE(auss && auss->isEnabled());
        QTest::mouseClick(auss->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(Fokusname(), feld("Auss"));
        ASSERT_EQ(text(feld("Auss")), " ");
        for (int i = 0; i < 3; ++i)
            druecken(Qt::Key_Down);
        ASSERT_EQ(text(feld("Auss")), "Dis");
        ASSERT_TRUE(auss->offen());
    }
    // The line the box of closing names that walk with.
    QString disGenannt() const
    {
        return "Ausscheidung „Dis“ nicht übernommen – " + wo()
               + ": Die Zeiterfassung wurde geschlossen, ohne dass die Auswahl übernommen wurde.";
    }
    void schliessenKlicken()
    {
        klicken(ps() ? QStringLiteral("PSZeiterfassung_verwerfen") : QStringLiteral("TeamZeiterfassung_verwerfen"));
    }

    // ALGE lines: the start of a course ("C0" red, "C3" blue), acted on once the course is taken;
    // a finish in seconds, acted on once `fertig` holds.
    void start(QChar k, int nr)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" ") + G::nullgefuellt(nr, 4)
                                    + (k == u'r' ? QStringLiteral(" C0") : QStringLiteral("bC3"))
                                    + QStringLiteral("  12:00:00.00 00")));
        ASSERT_TRUE(G::wartenBis([&] { return k == u'r' ? z().StreckeBelegtRot : z().StreckeBelegtBlau; }));
    }
    void ziel(QChar k, int nr, double sekunden, const std::function<bool()>& fertig)
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" ") + G::nullgefuellt(nr, 4) + (k == u'r' ? u' ' : u'b')
                                    + QStringLiteral("RT  ") + QString::asprintf("00:00:%05.2f", sekunden)));
        ASSERT_TRUE(G::wartenBis(fertig));
    }

    // A line the device sends cut short: it cannot be read, and the band is drawn again with it.
    static inline const QString Unlesbar = QStringLiteral("Zeile nicht lesbar:  0000bR");
    void unlesbareZeile()
    {
        ASSERT_TRUE(sim.zeileSenden(QStringLiteral(" 0000bR")));
        ASSERT_TRUE(G::wartenBis([&] { return hinweis().endsWith(Unlesbar); }));
    }

    // The other station stores 30,00 for the left racer of the race or heat in frame 2.
    void andereStationSpeichert()
    {
        if (ps()) {
            const HeatEintrag& h = z().Heatliste.at(1);
            ASSERT_EQ(PSAndereStationSpeichert(z(), h.bezeichnung, h.id_teilnehmer1, 30.0), "");
            return;
        }
        zweiteOeffnen();
        const int i = zweiterIndex(z().Rennliste.at(1).bezeichnung);
        ASSERT_TRUE(
            LaeuferergebnisSpeichern(zweite, {i, 1, 1, Eingabeart::GetippteZeit, ErgHandzeit, 30.0}).gespeichert);
    }

    Schirm schirm = Schirm::PS;
    Geraetesimulator sim;
};

// "?" > "Info" by the mouse: the about box once shown, null if it is not.
QFrame* infoGeoeffnet(Torvida& f)
{
    MenueKlicken(f, "Info");
    QFrame* info = f.infoBox();
    return QTest::qWaitFor([&] { return info->isVisible(); }) ? info : nullptr;
}

// Alt pressed and let go where the cursor is: the menu bar takes the keys.
void altDruecken()
{
    QWidget* w = QApplication::focusWidget();
    QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(w, Qt::Key_Alt);
}

// The menu bar has the keys until Esc gives them back.
void menueleisteVerlassen(Torvida& f)
{
    ASSERT_EQ(QApplication::focusWidget(), f.menuBar()) << "the menu bar has the keys";
    QTest::keyClick(f.menuBar(), Qt::Key_Escape);
}

// A menu open, left by Esc: first the menu, then the menu bar.
void menueVerlassen(Torvida& f, QMenu* menue)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return menue->isVisible(); }));
    QTest::keyClick(menue, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menue->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(menueleisteVerlassen(f));
}

// A message box of the program's own, answered by Enter once it has the window's focus.
void meldungsfensterBeantworten()
{
    QTimer beantworten;
    QObject::connect(&beantworten, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && box->isActiveWindow() && QApplication::focusWidget()) {
            beantworten.stop();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    });
    beantworten.start(5);
    Meldungsabfang zeigen([](const Meldungsinhalt& m) { return MeldungsfensterZeigen(m); });
    EXPECT_EQ(Meldung(QStringLiteral("Verbinden"), QStringLiteral("Das Zeitmessgerät antwortet nicht."),
                      Meldungssymbol::Ausrufezeichen),
              Antwort::Ok);
}

struct Weg {
    const char* name;
    std::function<void(Zeitfeldregel&)> tun;
};

// Every way the box can lose the cursor without the operator leaving it.
const std::vector<Weg>& Wege()
{
    static const std::vector<Weg> wege{
        {"Alt",
         [](Zeitfeldregel& t) {
             altDruecken();
             ASSERT_NO_FATAL_FAILURE(menueleisteVerlassen(*t.f));
         }},
        {"F10",
         [](Zeitfeldregel& t) {
             Zeitfeldregel::druecken(Qt::Key_F10);
             if (QApplication::focusWidget() == t.f->menuBar())
                 QTest::keyClick(t.f->menuBar(), Qt::Key_Escape);
         }},
        {"MenuetitelGeklickt",
         [](Zeitfeldregel& t) {
             QMenuBar* leiste = t.f->menuBar();
             QAction* datei = t.f->aktion("Datei");
             QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(datei).center());
             ASSERT_NO_FATAL_FAILURE(menueVerlassen(*t.f, datei->menu()));
         }},
        {"MenueMitTasten",
         [](Zeitfeldregel& t) {
             // Alt, then the arrow opens the first menu.
             altDruecken();
             ASSERT_EQ(QApplication::focusWidget(), t.f->menuBar());
             QTest::keyClick(t.f->menuBar(), Qt::Key_Down);
             ASSERT_NO_FATAL_FAILURE(menueVerlassen(*t.f, t.f->aktion("Datei")->menu()));
         }},
        {"AltBuchstabe", [](Zeitfeldregel&) { Zeitfeldregel::druecken(Qt::Key_D, Qt::AltModifier); }},
        {"AnderesFenster",
         [](Zeitfeldregel& t) {
             QWidget anderes;
             anderes.setWindowTitle(QStringLiteral("anderes"));
             anderes.show();
             anderes.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
             t.f->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(t.f.get()));
         }},
        {"Meldungsfenster",
         [](Zeitfeldregel& t) {
             meldungsfensterBeantworten();
             // The window system gives the window back its activity once the box is gone.
             t.f->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(t.f.get()));
         }},
        {"GeraetezeileZeichnetNeu",
         [](Zeitfeldregel& t) {
             // The opponent's finish, stored for him: the frame is drawn again.
             ASSERT_NO_FATAL_FAILURE(t.start(t.kurs(2), t.startnr(2)));
             ASSERT_NO_FATAL_FAILURE(
                 t.ziel(t.kurs(2), t.startnr(2), 21, [&] { return t.zeile(t.id(2)) == "0|21|21"; }));
         }},
        {"NeuGelesenNachAndererStation",
         [](Zeitfeldregel& t) {
             // The next line reads the list again and every frame shows the other station's time.
             ASSERT_NO_FATAL_FAILURE(t.andereStationSpeichert());
             ASSERT_NO_FATAL_FAILURE(t.start(t.kurs(2), t.startnr(2)));
             ASSERT_EQ(t.text(t.feld("Zeit", u'l', 2)), "30,00");
         }},
        {"LeerlaufNachAndererStation",
         [](Zeitfeldregel& t) {
             // No device line, no key: the idle check reads the list again and every frame shows
             // the other station's time.
             ASSERT_NO_FATAL_FAILURE(t.andereStationSpeichert());
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.text(t.feld("Zeit", u'l', 2)) == "30,00"; }));
         }},
        {"LeerlaufWartetAufDieMenueleiste",
         [](Zeitfeldregel& t) {
             // The other station writes while the menu bar has the keys: the idle check leaves
             // them there, and once Esc gives them back the frames show its time.
             altDruecken();
             ASSERT_EQ(QApplication::focusWidget(), t.f->menuBar());
             ASSERT_NO_FATAL_FAILURE(t.andereStationSpeichert());
             t.maske()->findChild<Listentakt*>()->takt();
             ASSERT_EQ(QApplication::focusWidget(), t.f->menuBar()) << "the keys stay in the menu bar";
             QTest::keyClick(t.f->menuBar(), Qt::Key_Escape);
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.text(t.feld("Zeit", u'l', 2)) == "30,00"; }));
         }},
        {"InfoOkGeklickt",
         [](Zeitfeldregel& t) {
             // "?" > "Info" by the mouse, its "ok" clicked: a message box to the operator.
             QFrame* info = infoGeoeffnet(*t.f);
             ASSERT_TRUE(info);
             QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("Info_ok")), Qt::LeftButton);
             ASSERT_FALSE(info->isVisible());
         }},
        {"InfoOkNachKlickInsFeld",
         [](Zeitfeldregel& t) {
             // The about box open, the operator clicks back into his box and on; then "ok" by the
             // mouse, which must not take the keys from the box.
             QFrame* info = infoGeoeffnet(*t.f);
             ASSERT_TRUE(info);
             auto* box = t.c<QLineEdit>(t.feld("Zeit"));
             QTest::mouseClick(box, Qt::LeftButton);
             ASSERT_EQ(Fokusname(), t.feld("Zeit"));
             Zeitfeldregel::druecken(Qt::Key_End);
             QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("Info_ok")), Qt::LeftButton);
             ASSERT_FALSE(info->isVisible());
         }},
        {"InfoMitEsc",
         [](Zeitfeldregel& t) {
             QFrame* info = infoGeoeffnet(*t.f);
             ASSERT_TRUE(info);
             ASSERT_EQ(Fokusname(), "Info_ok");
             Zeitfeldregel::druecken(Qt::Key_Escape);
             ASSERT_FALSE(info->isVisible());
         }},
        {"InfoMitTasten",
         [](Zeitfeldregel& t) {
             // Alt, Left to "?", Down opens it on "Info", Return: the about box has the keys, and
             // Return closes it as it closes a message box.
             altDruecken();
             QMenuBar* leiste = t.f->menuBar();
             ASSERT_EQ(QApplication::focusWidget(), leiste);
             auto* hilfe = qobject_cast<QMenu*>(t.f->aktion("Info")->parent());
             ASSERT_TRUE(hilfe);
             QTest::keyClick(leiste, Qt::Key_Left);
             ASSERT_EQ(leiste->activeAction(), hilfe->menuAction());
             QTest::keyClick(leiste, Qt::Key_Down);
             ASSERT_TRUE(QTest::qWaitFor([&] { return hilfe->isVisible(); }));
             ASSERT_EQ(hilfe->activeAction(), t.f->aktion("Info"));
             QTest::keyClick(hilfe, Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !hilfe->isVisible(); }));
             QFrame* info = t.f->infoBox();
             ASSERT_TRUE(info->isVisible());
             ASSERT_EQ(Fokusname(), "Info_ok");
             Zeitfeldregel::druecken(Qt::Key_Return);
             ASSERT_FALSE(info->isVisible());
         }},
    };
    return wege;
}

class JederWeg : public Zeitfeldregel, public ::testing::WithParamInterface<std::tuple<Schirm, size_t, Oeffnen>> {};

// The racer's time box opened by "Zeit", "27,3" typed and not left: whatever takes the cursor away
// stores nothing, and once it is back the box holds "27,3" with the cursor behind it, so that the
// next key goes on with the time; Tab then stores 27,35.
TEST_P(JederWeg, SpeichertNichtsUndLaesstDenCursor)
{
    const auto [s, weg, wie] = GetParam();
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    ASSERT_NO_FATAL_FAILURE(zeitOeffnen(wie));
    tippen("27,3");
    ASSERT_EQ(zeile(id(1)), "-");

    ASSERT_NO_FATAL_FAILURE(Wege().at(weg).tun(*this));
    EXPECT_EQ(zeile(id(1)), "-") << "nothing stored";
    ASSERT_EQ(z().AktiveMaske, maskenschluessel());
    auto* box = c<QLineEdit>(feld("Zeit"));
    EXPECT_EQ(Fokusname(), feld("Zeit"));
    EXPECT_EQ(box->text(), "27,3");
    EXPECT_EQ(box->selectedText(), "") << "the next key goes on with the time";
    EXPECT_EQ(box->cursorPosition(), 4);

    tippen("5");
    druecken(Qt::Key_Tab);
    EXPECT_EQ(zeile(id(1)), "7|27.35|0");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

std::string Name(Schirm s) { return s == Schirm::PS ? "PS" : "Team"; }
std::string Name(Oeffnen o) { return o == Oeffnen::Taste ? "Taste" : "Liste"; }

INSTANTIATE_TEST_SUITE_P(BeideMasken, JederWeg,
                         ::testing::Combine(::testing::Values(Schirm::PS, Schirm::Team),
                                            ::testing::Range<size_t>(0, Wege().size()),
                                            ::testing::Values(Oeffnen::Taste, Oeffnen::Liste)),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, size_t, Oeffnen>>& i) {
                             return Name(std::get<0>(i.param)) + "_" + Wege().at(std::get<1>(i.param)).name + "_"
                                    + Name(std::get<2>(i.param));
                         });

class UeberGespeicherter : public Zeitfeldregel,
                           public ::testing::WithParamInterface<std::tuple<Schirm, Oeffnen, bool>> {};

// "Zeit" over a stored time (typed, or a device's): the box offers it whole and selected, so that
// the time typed next replaces it.
TEST_P(UeberGespeicherter, ZeitBietetDieGespeicherteGanzAn)
{
    const auto [s, wie, geraet] = GetParam();
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    if (geraet) {
        ASSERT_NO_FATAL_FAILURE(start(kurs(1), startnr(1)));
        ASSERT_NO_FATAL_FAILURE(ziel(kurs(1), startnr(1), 22.1, [&] { return zeile(id(1)) == "0|22.1|22.1"; }));
        ASSERT_TRUE(c<QLineEdit>(feld("Zeit"))->isReadOnly());
    } else {
        ASSERT_NO_FATAL_FAILURE(zeitOeffnen(Oeffnen::Taste));
        tippen("22,1");
        druecken(Qt::Key_Tab);
        ASSERT_EQ(zeile(id(1)), "7|22.1|0");
    }
    ASSERT_EQ(text(feld("Zeit")), "22,10");

    ASSERT_NO_FATAL_FAILURE(zeitOeffnen(wie));
    EXPECT_EQ(c<QLineEdit>(feld("Zeit"))->selectedText(), "22,10");
    tippen("23,45");
    EXPECT_EQ(text(feld("Zeit")), "23,45");
    druecken(Qt::Key_Tab);
    EXPECT_EQ(zeile(id(1)), geraet ? "7|23.45|22.1" : "7|23.45|0");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, UeberGespeicherter,
                         ::testing::Combine(::testing::Values(Schirm::PS, Schirm::Team),
                                            ::testing::Values(Oeffnen::Taste, Oeffnen::Liste), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, Oeffnen, bool>>& i) {
                             return Name(std::get<0>(i.param)) + "_" + Name(std::get<1>(i.param))
                                    + (std::get<2>(i.param) ? "_Geraetezeit" : "_GetippteZeit");
                         });

class LaufendeZeit : public Zeitfeldregel, public ::testing::WithParamInterface<Schirm> {};

// His course started, the tick writes his running time into his box; "Zeit" opened there and
// "27,3" typed: the ticks that follow leave the typed text as it is, and Tab stores it.
TEST_P(LaufendeZeit, UeberschreibtDieGetippteZeitNicht)
{
    ASSERT_NO_FATAL_FAILURE(oeffnen(GetParam()));
    Geraetesteuerung& g = f->geraete();
    f->findChild<QTimer*>(QStringLiteral("Timer_lf_Zeit"))->stop();
    auto stand = std::make_shared<std::int64_t>(0);
    g.uhren.zaehlerstand = [stand] { return *stand; };
    g.uhren.zaehlerfrequenz = [] { return std::int64_t{1000}; };
    ASSERT_NO_FATAL_FAILURE(start(kurs(1), startnr(1)));
    *stand += 1500;
    g.laufzeitTakt();
    ASSERT_EQ(text(feld("Zeit")), "1,5") << "his running time in his box";

    ASSERT_NO_FATAL_FAILURE(zeitOeffnen(Oeffnen::Taste));
    tippen("27,3");
    for (int i = 0; i < 3; ++i) {
        *stand += 100;
        g.laufzeitTakt();
    }
    EXPECT_EQ(text(feld("Zeit")), "27,3");
    EXPECT_EQ(Fokusname(), feld("Zeit"));
    druecken(Qt::Key_Tab);
    EXPECT_EQ(zeile(id(1)), "7|27.3|0");
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, LaufendeZeit, ::testing::Values(Schirm::PS, Schirm::Team),
                         [](const ::testing::TestParamInfo<Schirm>& i) { return Name(i.param); });

class OffeneAuswahl : public Zeitfeldregel, public ::testing::WithParamInterface<Schirm> {};

// Shift+Tab from the racer's empty time box into his outcome box, Up four times from "Zeit" to
// "Dis", and the screen left: nothing is stored, and the box of closing names the "Dis" he saw. The
// menu bar taking the keys on the way (Alt, Esc) takes nothing over either.
TEST_P(OffeneAuswahl, WirdBeimSchliessenGenannt)
{
    const struct {
        const char* weg;
        bool alt; // Alt and Esc first
        std::function<void(Zeitfeldregel&)> gehen;
    } wege[] = {
        {"Schließen-Knopf", false,
         [](Zeitfeldregel& t) {
             t.klicken(t.ps() ? QStringLiteral("PSZeiterfassung_verwerfen")
                              : QStringLiteral("TeamZeiterfassung_verwerfen"));
         }},
        {"Menü Baumansicht", false, [](Zeitfeldregel& t) { MenueKlicken(*t.f, "Baumansicht"); }},
        {"Menü Zeiterfassung", false, [](Zeitfeldregel& t) { MenueKlicken(*t.f, "Zeiterfassung"); }},
        {"Alt, dann Schließfeld des Fensters", true, [](Zeitfeldregel& t) { t.f->close(); }},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        if (!f || !f->isVisible()) {
            f.reset();
            programmStarten();
        }
        ASSERT_NO_FATAL_FAILURE(oeffnen(GetParam(), false));
        const int links = id(1);
        const QString genannt = wo();
        QTest::mouseClick(c<QLineEdit>(feld("Zeit")), Qt::LeftButton);
        ASSERT_EQ(Fokusname(), feld("Zeit"));
        druecken(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Fokusname(), feld("Auss"));
        ASSERT_EQ(text(feld("Auss")), "Zeit");
        for (int i = 0; i < 4; ++i)
            druecken(Qt::Key_Up);
        ASSERT_EQ(text(feld("Auss")), "Dis");
        if (w.alt) {
            altDruecken();
            ASSERT_NO_FATAL_FAILURE(menueleisteVerlassen(*f));
            EXPECT_EQ(Fokusname(), feld("Auss"));
            EXPECT_EQ(text(feld("Auss")), "Dis");
        }
        EXPECT_EQ(zeile(links), "-");

        w.gehen(*this);
        auto v = Verbindung::oeffnen(pfad);
        EXPECT_EQ(zeile(*v, links), "-") << "nothing stored";
        EXPECT_EQ(meldungen(), QStringList{"Auswahl nicht übernommen|Diese Auswahl wurde nicht übernommen:\n\n"
                                           "Ausscheidung „Dis“ nicht übernommen – "
                                           + genannt
                                           + ": Die Zeiterfassung wurde geschlossen, ohne dass die Auswahl übernommen "
                                             "wurde."});
        if (f->isVisible() && z().DateiOffen)
            f->menuepunkt("DateiSchliessen");
        abfang.leeren();
    }
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, OffeneAuswahl, ::testing::Values(Schirm::PS, Schirm::Team),
                         [](const ::testing::TestParamInfo<Schirm>& i) { return Name(i.param); });

// A redraw the program makes on its own while the operator is in a box of his.
struct Neuzeichnen {
    const char* name;
    std::function<void(Zeitfeldregel&)> tun;
    bool team = true; // on the team screen too (its frames do not move by themselves)
    int rahmen = 1;   // the racer's frame as he opens his box: the left one of its run or pair 1
    std::function<void(Zeitfeldregel&)> vorher = {}; // before he opens it
    int rahmenDanach = 1;                            // his frame after the redraw
};

const Weg& WegNamens(const char* name)
{
    for (const Weg& w : Wege())
        if (std::string(w.name) == name)
            return w;
    throw std::runtime_error(name);
}

const std::vector<Neuzeichnen>& Neuzeichnungen()
{
    static const std::vector<Neuzeichnen> n{
        {"GeraetezeileZeichnetNeu", WegNamens("GeraetezeileZeichnetNeu").tun},
        {"NeuGelesenNachAndererStation", WegNamens("NeuGelesenNachAndererStation").tun},
        {"RahmenRueckenWeiter",
         [](Zeitfeldregel& t) {
             // Quarter-final 3 in frame 3 ridden by the device: the frames move on by one, and
             // quarter-final 2, his, comes into frame 1.
             for (int s : {1, 2}) {
                 ASSERT_NO_FATAL_FAILURE(t.start(t.kurs(s, 2), t.startnr(s, 2)));
                 ASSERT_NO_FATAL_FAILURE(t.ziel(t.kurs(s, 2), t.startnr(s, 2), 20 + s,
                                                [&] { return t.zeile(t.id(s, 2)) == QString("0|%1|%1").arg(20 + s); }));
             }
             ASSERT_TRUE(Geraetesimulator::wartenBis([&] { return t.z().AktuellesRennen == 1; }));
         },
         false, 2,
         [](Zeitfeldregel& t) {
             // The other station has quarter-finals 1 and 4 and the right racer of quarter-final 2,
             // and the left one's device time was not stored: automatic mode passes him by, and the
             // courses' next racers are those of quarter-final 3. He is the one whose time the
             // operator reads off the printout. Quarter-final 3 decided brings heats after the
             // four, for the frames to move on to.
             for (const auto& [i, s] :
                  {std::pair{0, 1}, std::pair{0, 2}, std::pair{3, 1}, std::pair{3, 2}, std::pair{1, 2}}) {
                 const HeatEintrag& h = t.z().Heatliste.at(static_cast<size_t>(i));
                 ASSERT_EQ(PSAndereStationSpeichert(t.z(), h.bezeichnung, t.id(s, i), 30.0 + s), "");
             }
             ASSERT_FALSE(t.geraetezeitAbgewiesen(1, 26.0, 1).isEmpty());
         },
         1},
    };
    return n;
}

std::vector<std::tuple<Schirm, size_t, Oeffnen>> NeuzeichnenZeilen()
{
    std::vector<std::tuple<Schirm, size_t, Oeffnen>> zeilen;
    for (Schirm s : {Schirm::PS, Schirm::Team})
        for (size_t i = 0; i < Neuzeichnungen().size(); ++i)
            for (Oeffnen o : {Oeffnen::Taste, Oeffnen::Liste})
                if (s == Schirm::PS || Neuzeichnungen()[i].team)
                    zeilen.emplace_back(s, i, o);
    return zeilen;
}

class GeoeffnetesZeitfeld : public Zeitfeldregel,
                            public ::testing::WithParamInterface<std::tuple<Schirm, size_t, Oeffnen>> {};

// "Zeit" picked for a racer without a row and nothing typed yet, then the program draws the frames
// anew (a device line storing another racer, a list read again after the other station wrote, the
// frames moving on): the box stays open with the cursor in it, wherever the frames show the racer
// now, and the time typed then is stored by Tab for him.
TEST_P(GeoeffnetesZeitfeld, BleibtOffenBisErEsVerlaesst)
{
    const auto [s, weg, wie] = GetParam();
    const Neuzeichnen& n = Neuzeichnungen().at(weg);
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    if (n.vorher) {
        ASSERT_NO_FATAL_FAILURE(n.vorher(*this));
    }
    const int laeufer = id(1, n.rahmen - 1);
    ASSERT_NO_FATAL_FAILURE(zeitOeffnen(wie, n.rahmen));
    ASSERT_EQ(text(feld("Zeit", u'l', n.rahmen)), "");

    ASSERT_NO_FATAL_FAILURE(n.tun(*this));
    ASSERT_EQ(z().AktiveMaske, maskenschluessel());
    const QString box = feld("Zeit", u'l', n.rahmenDanach);
    EXPECT_EQ(Fokusname(), box) << "the box he opened keeps the cursor";
    EXPECT_FALSE(c<QLineEdit>(box)->isReadOnly()) << "and stays open";
    EXPECT_EQ(text(feld("Auss", u'l', n.rahmenDanach)), "Zeit");
    EXPECT_EQ(zeile(laeufer), "-") << "nothing stored";

    tippen("26,0");
    EXPECT_EQ(text(box), "26,0");
    druecken(Qt::Key_Tab);
    EXPECT_EQ(zeile(laeufer), "7|26|0");
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, GeoeffnetesZeitfeld, ::testing::ValuesIn(NeuzeichnenZeilen()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, size_t, Oeffnen>>& i) {
                             return Name(std::get<0>(i.param)) + "_" + Neuzeichnungen().at(std::get<1>(i.param)).name
                                    + "_" + Name(std::get<2>(i.param));
                         });

// Which box of the racer the operator walks in: his outcome, or (team) the racer of his slot.
enum class Wanderfeld { Ergebnis, Laeufer };

class GewandertesFeld : public Zeitfeldregel,
                        public ::testing::WithParamInterface<std::tuple<Schirm, size_t, Wanderfeld>> {};

// An entry walked to with the arrow keys and not taken over, then a redraw of the program's: the
// box still shows it, walked to, with the cursor, nothing is stored, and the screen going names it
// under the heading of entries not taken over. On the team screen the same for a racer walked to
// in the slot's racer box (a substitute of the team).
TEST_P(GewandertesFeld, BleibtGezeigtUndWirdBeimSchliessenGenannt)
{
    const auto [s, weg, wanderfeld] = GetParam();
    const bool laeuferbox = wanderfeld == Wanderfeld::Laeufer;
    // Start numbers in order of the team: the racers may still change.
    ASSERT_NO_FATAL_FAILURE(oeffnen(s, true, laeuferbox ? 1 : 6));
    QString box = feld("Auss"), gewandert = "Dis", genannt = disGenannt();
    const int links = id(1);
    if (laeuferbox) {
        const TeamRennen& r = z().Rennliste.at(0);
        db().ausfuehren("insert into teilnehmer (id_gruppe,id_team,nachname,vorname,geschlecht,punkte,nr_im_team,"
                        "startnr) values (0,?,'Ersatz','X','W',0,5,99)",
                        {r.id_team1});
        qobject_cast<TeamZeiterfassungMaske*>(f->aktiveMaske())->rahmenNeuZeigen();
        box = "Heat1Teilnehmer1l";
        gewandert = "99 - Ersatz X";
        genannt = "Läufer „99 - Ersatz X“ nicht übernommen – " + r.bezeichnung + ", Paar 1, Team " + r.teamnr1
                  + ": Die Zeiterfassung wurde geschlossen, ohne dass die Auswahl übernommen wurde.";
        auto* b = c<Auswahlbox>(box);
        ASSERT_TRUE(b && b->isEnabled());
        QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(Fokusname(), box);
        druecken(Qt::Key_Down);
        ASSERT_EQ(text(box), gewandert);
        ASSERT_TRUE(b->offen());
    } else {
        ASSERT_NO_FATAL_FAILURE(zuDisWandern());
    }

    ASSERT_NO_FATAL_FAILURE(Neuzeichnungen().at(weg).tun(*this));
    EXPECT_EQ(text(box), gewandert) << "still shown as walked to";
    EXPECT_TRUE(c<Auswahlbox>(box)->offen()) << "and not taken over";
    EXPECT_EQ(Fokusname(), box);
    EXPECT_EQ(zeile(links), "-");
    if (laeuferbox) {
        EXPECT_EQ(laeufer(0, 1, 1), links) << "the slot keeps its racer";
    }

    schliessenKlicken();
    auto v = Verbindung::oeffnen(pfad);
    EXPECT_EQ(zeile(*v, links), "-") << "nothing stored";
    if (laeuferbox) {
        EXPECT_EQ(
            v->wert("select id_teilnehmer11 from teamaufstellung where id_team1=?", {z().Rennliste.at(0).id_team1})
                .alsInt(),
            links);
    }
    EXPECT_EQ(meldungen(), QStringList{"Auswahl nicht übernommen|Diese Auswahl wurde nicht übernommen:\n\n" + genannt});
}

std::vector<std::tuple<Schirm, size_t, Wanderfeld>> WanderZeilen()
{
    std::vector<std::tuple<Schirm, size_t, Wanderfeld>> zeilen;
    for (Schirm s : {Schirm::PS, Schirm::Team})
        for (size_t i = 0; i < Neuzeichnungen().size(); ++i)
            for (Wanderfeld w : {Wanderfeld::Ergebnis, Wanderfeld::Laeufer})
                if (Neuzeichnungen()[i].team && (s == Schirm::Team || w == Wanderfeld::Ergebnis))
                    zeilen.emplace_back(s, i, w);
    return zeilen;
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, GewandertesFeld, ::testing::ValuesIn(WanderZeilen()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, size_t, Wanderfeld>>& i) {
                             return Name(std::get<0>(i.param)) + "_" + Neuzeichnungen().at(std::get<1>(i.param)).name
                                    + (std::get<2>(i.param) == Wanderfeld::Laeufer ? "_Laeufer" : "_Ergebnis");
                         });

class Schliessbox : public Zeitfeldregel, public ::testing::WithParamInterface<std::tuple<Schirm, Oeffnen>> {};

// A device time not stored and an outcome walked to: the box of closing names each under a heading
// of its own.
TEST_P(Schliessbox, JedeArtUnterEigenerUeberschrift)
{
    const auto [s, wie] = GetParam();
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    const QString geraet = geraetezeitAbgewiesen(2, 24.5);
    ASSERT_FALSE(geraet.isEmpty());
    if (wie == Oeffnen::Liste) {
        // A time given up first, then the walk: the order of the box is the kind's, not the time's.
        ASSERT_NO_FATAL_FAILURE(zuDisWandern());
    } else {
        ASSERT_NO_FATAL_FAILURE(zuDisWandern());
        // Walked back and forth by key: still the one walk.
        druecken(Qt::Key_Up);
        druecken(Qt::Key_Down);
    }
    schliessenKlicken();
    EXPECT_EQ(meldungen(),
              QStringList{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n"
                          + geraet + "\n\nDiese Auswahl wurde nicht übernommen:\n\n" + disGenannt()});
}

// Who enters the racer's time after his device time was not stored: this screen ("Zeit" by key or
// from the list, the time, Tab) or the other station.
enum class Eintrag { Taste, Liste, AndereStation };
std::string Name(Eintrag e) { return e == Eintrag::Taste ? "Taste" : e == Eintrag::Liste ? "Liste" : "AndereStation"; }

// How the band comes to show what the file holds once it changed: a line of its own that cannot be
// read (the band drawn again), or with no line of it changing: the idle check (with the device, or
// after it was lost), a device line (a start), this station's own step.
enum class Nachlesen { Unlesbar, Leerlauf, LeerlaufOhneGeraet, Geraetezeile, Schritt };
std::string Name(Nachlesen n)
{
    switch (n) {
    case Nachlesen::Unlesbar: return "Unlesbar";
    case Nachlesen::Leerlauf: return "Leerlauf";
    case Nachlesen::LeerlaufOhneGeraet: return "LeerlaufOhneGeraet";
    case Nachlesen::Geraetezeile: return "Geraetezeile";
    case Nachlesen::Schritt: break;
    }
    return "Schritt";
}

class BandFolgt : public Zeitfeldregel {
protected:
    // Before the file changes: the device lost, which disconnects and leaves the band as it is.
    void vorher(Nachlesen wie)
    {
        if (wie != Nachlesen::LeerlaufOhneGeraet)
            return;
        const QString band = hinweis();
        sim.beenden();
        ASSERT_TRUE(G::wartenBis([&] { return !z().ZeiterfassungOnline; }));
        ASSERT_EQ(hinweis(), band);
    }
    // The list read again as `wie` says (a step has been taken already), racer 2 of list entry `i`
    // starting for a device line; then the band reads `vermerkt`, and a line that cannot be read below.
    void nachlesen(Nachlesen wie, int i, const QString& vermerkt)
    {
        switch (wie) {
        case Nachlesen::Unlesbar:
            ASSERT_NO_FATAL_FAILURE(unlesbareZeile());
            EXPECT_EQ(hinweis(), vermerkt + "\n" + Unlesbar);
            return;
        case Nachlesen::Leerlauf:
        case Nachlesen::LeerlaufOhneGeraet: maske()->findChild<Listentakt*>()->takt(); break;
        case Nachlesen::Geraetezeile: ASSERT_NO_FATAL_FAILURE(start(kurs(2, i), startnr(2, i))); break;
        case Nachlesen::Schritt: break;
        }
        EXPECT_EQ(hinweis(), vermerkt);
    }
};

class InzwischenEingetragen : public BandFolgt,
                              public ::testing::WithParamInterface<std::tuple<Schirm, Eintrag, Nachlesen>> {};

// A device time not stored for racer 1, then his time entered, here or at the other station: the notice
// marks the device time in one wording whoever entered it, naming the heat or race, run or pair, racer
// and the time the file holds; here at once, the other station's once this station reads the list again
// (idle, for a device line) or the band is drawn again (a line that cannot be read). The box of closing
// lists it under that heading, titled for it, not as a time still to be typed.
TEST_P(InzwischenEingetragen, EinWortlautWerAuchEintraegt)
{
    const auto [s, wer, wie] = GetParam();
    ASSERT_NO_FATAL_FAILURE(oeffnen(s));
    const QString geraet = geraetezeitAbgewiesen(1, 21.0);
    ASSERT_FALSE(geraet.isEmpty());
    const QString vermerkt = geraet + " – inzwischen eingetragen: " + wo() + ", Zeit 21,00";
    if (wer != Eintrag::AndereStation) {
        ASSERT_NO_FATAL_FAILURE(zeitOeffnen(wer == Eintrag::Taste ? Oeffnen::Taste : Oeffnen::Liste));
        tippen("21");
        druecken(Qt::Key_Tab);
        ASSERT_EQ(zeile(id(1)), "7|21|0");
        EXPECT_EQ(hinweis(), vermerkt) << "the band says it at once";
    } else {
        ASSERT_NO_FATAL_FAILURE(vorher(wie));
        if (ps()) {
            ASSERT_EQ(PSAndereStationSpeichert(z(), z().Heatliste.at(0).bezeichnung, id(1), 21.0), "");
        } else {
            zweiteOeffnen();
            const Speicherergebnis e =
                LaeuferergebnisSpeichern(zweite, {zweiterIndex(z().Rennliste.at(0).bezeichnung), 1, 1,
                                                  Eingabeart::GetippteZeit, ErgHandzeit, 21.0});
            ASSERT_TRUE(e.gespeichert) << e.abgelehnt.toStdString();
        }
        EXPECT_EQ(hinweis(), geraet) << "nothing read meanwhile";
        ASSERT_NO_FATAL_FAILURE(nachlesen(wie, 0, vermerkt));
    }
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();

    schliessenKlicken();
    EXPECT_EQ(meldungen(), QStringList{"Zeiten inzwischen eingetragen|Diese Zeit wurde inzwischen von Hand "
                                       "eingetragen:\n\n"
                                       + vermerkt});
}

std::vector<std::tuple<Schirm, Eintrag, Nachlesen>> EintragZeilen()
{
    std::vector<std::tuple<Schirm, Eintrag, Nachlesen>> zeilen;
    for (Schirm s : {Schirm::PS, Schirm::Team}) {
        zeilen.emplace_back(s, Eintrag::Taste, Nachlesen::Schritt);
        zeilen.emplace_back(s, Eintrag::Liste, Nachlesen::Schritt);
        for (Nachlesen n :
             {Nachlesen::Unlesbar, Nachlesen::Leerlauf, Nachlesen::LeerlaufOhneGeraet, Nachlesen::Geraetezeile})
            zeilen.emplace_back(s, Eintrag::AndereStation, n);
    }
    return zeilen;
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, InzwischenEingetragen, ::testing::ValuesIn(EintragZeilen()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, Eintrag, Nachlesen>>& i) {
                             const Eintrag e = std::get<1>(i.param);
                             return Name(std::get<0>(i.param)) + "_" + Name(e)
                                    + (e == Eintrag::AndereStation ? "_" + Name(std::get<2>(i.param)) : "");
                         });

class Verlassen : public BandFolgt, public ::testing::WithParamInterface<std::tuple<Schirm, bool, Nachlesen>> {};

// A device time not stored for a racer whom a correction then takes out of that heat or race, made on
// this screen or at the other station: the box of closing still lists it to be typed, saying that he
// left it and where the file has him in that round now; the band says so too, at once after the step
// here, once this station reads the list again after the other's (idle, for a device line), or once it
// is drawn again (a line that cannot be read). Parallel slalom: the quarter-finals decided for their
// left racers, the time given up for the racer automatic mode arms red next, the loser of quarter-final
// 1 in the race for place 5; then that quarter-final turned round by a slower time for its winner,
// which takes him into the semi-final. Team: the time of pair 1's left racer, then his slot emptied.
TEST_P(Verlassen, GeraetezeitNenntWoDerLaeuferJetztIst)
{
    const auto [s, andereStation, wie] = GetParam();
    // Team: start numbers in order of the team, so that the racers may still change.
    ASSERT_NO_FATAL_FAILURE(oeffnen(s, true, 1));
    int i = 0;
    if (ps()) {
        for (int n = 1; n <= 4; ++n)
            for (const QChar seite : {u'l', u'r'})
                ASSERT_NO_FATAL_FAILURE(zeitEingeben(n, seite, seite == u'l' ? "20" : "21"));
        ASSERT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
        i = z().ZielRot.heat;
        ASSERT_EQ(z().Heatliste.at(static_cast<size_t>(i)).bezeichnung, "1/2 Finale  –  Rennen 1 um Platz 5");
        ASSERT_EQ(z().ZielRot.teilnehmer, z().Heatliste.at(0).id_teilnehmer2) << "the loser of quarter-final 1";
        // The frames on that heat, as the operator picks it.
        waehlen("PSHeatRennen", z().Heatliste.at(static_cast<size_t>(i)).bezeichnung);
    }
    const QString bezeichnung =
        ps() ? z().Heatliste.at(static_cast<size_t>(i)).bezeichnung : z().Rennliste.at(0).bezeichnung;
    const int nr = startnr(1, i);
    const QString geraet = geraetezeitAbgewiesen(1, 21.0, i);
    ASSERT_FALSE(geraet.isEmpty());
    ASSERT_NO_FATAL_FAILURE(vorher(wie));

    if (ps()) {
        const HeatEintrag viertel = z().Heatliste.at(0);
        if (andereStation) {
            ASSERT_EQ(PSAndereStationSpeichert(z(), viertel.bezeichnung, viertel.id_teilnehmer1, 30.0), "");
        } else {
            waehlen("PSHeatRennen", viertel.bezeichnung);
            ASSERT_EQ(text("PSHeat1Rennen"), viertel.bezeichnung);
            ASSERT_NO_FATAL_FAILURE(zeitEingeben(1, u'l', "30"));
        }
    } else if (andereStation) {
        zweiteOeffnen();
        bool abgelehnt = false;
        const QString hinweis = LaeuferSetzen(zweite, zweiterIndex(bezeichnung), 1, 1, 0, &abgelehnt);
        ASSERT_FALSE(abgelehnt) << hinweis.toStdString();
    } else {
        waehlen("Heat1Teilnehmer1l", " ");
        ASSERT_EQ(laeufer(0, 1, 1), 0);
    }
    EXPECT_TRUE(abfang.meldungen().empty()) << letzteMeldung();
    if (andereStation) {
        EXPECT_EQ(hinweis(), geraet) << "nothing read meanwhile";
    }
    const QString vermerkt = geraet
                             + (ps() ? " – inzwischen nicht mehr im Heat: " + bezeichnung + ", Lauf 1, Startnummer "
                                           + QString::number(nr) + "; jetzt in 1/2 Finale  –  Rennen 1"
                                     : " – inzwischen nicht mehr im Rennen: " + bezeichnung + ", Startnummer "
                                           + QString::number(nr) + "; in keinem Rennen dieser Runde");
    ASSERT_NO_FATAL_FAILURE(nachlesen(wie, i, vermerkt));

    schliessenKlicken();
    EXPECT_EQ(meldungen(),
              QStringList{"Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\n"
                          + vermerkt});
}

std::vector<std::tuple<Schirm, bool, Nachlesen>> VerlassenZeilen()
{
    std::vector<std::tuple<Schirm, bool, Nachlesen>> zeilen;
    for (Schirm s : {Schirm::PS, Schirm::Team}) {
        for (Nachlesen n : {Nachlesen::Unlesbar, Nachlesen::Schritt})
            zeilen.emplace_back(s, false, n);
        for (Nachlesen n :
             {Nachlesen::Unlesbar, Nachlesen::Leerlauf, Nachlesen::LeerlaufOhneGeraet, Nachlesen::Geraetezeile})
            zeilen.emplace_back(s, true, n);
    }
    return zeilen;
}

INSTANTIATE_TEST_SUITE_P(BeideMasken, Verlassen, ::testing::ValuesIn(VerlassenZeilen()),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, bool, Nachlesen>>& i) {
                             return Name(std::get<0>(i.param)) + (std::get<1>(i.param) ? "_AndereStation_" : "_Hier_")
                                    + Name(std::get<2>(i.param));
                         });

INSTANTIATE_TEST_SUITE_P(BeideMasken, Schliessbox,
                         ::testing::Combine(::testing::Values(Schirm::PS, Schirm::Team),
                                            ::testing::Values(Oeffnen::Taste, Oeffnen::Liste)),
                         [](const ::testing::TestParamInfo<std::tuple<Schirm, Oeffnen>>& i) {
                             return Name(std::get<0>(i.param)) + "_" + Name(std::get<1>(i.param));
                         });

} // namespace
