#include "app/torvidafenster.h"
#include "platform/meldung.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "app/dateimenuefenster.h"
#include "devices/comprotokollfenster.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/maskentest.h"

#include <QDir>

namespace {

struct Protokollmaske : Maske {
    QStringList* spur;
    bool neuErlaubt = true;
    Protokollmaske(Torvida& f, QStringList* s) : Maske(f), spur(s) {}
    void speichern() override { *spur << "speichern"; }
    void verwerfen() override
    {
        *spur << "verwerfen";
        Maske::verwerfen();
    }
    void neu() override { *spur << "neu"; }
    void entfernen() override { *spur << "entfernen"; }
    bool neuMoeglich() const override { return neuErlaubt; }
    bool entfernenMoeglich() const override { return false; }
    void vorAllesSchliessen() override { *spur << "vorAllesSchliessen"; }
};

class TorvidaTest : public Maskentest {};

} // namespace

TEST_F(TorvidaTest, StartOhneDateiZeigtInfoUndNurDieFreienMenues)
{
    EXPECT_EQ(f->windowTitle(), "KandarelP - Zeitnahme Parallelbewerbe");
    EXPECT_TRUE(f->infoBox()->isVisible());
    EXPECT_EQ(f->findChild<QLabel*>("InfoProgramm")->text(), "KandarelP - Zeitnahme Parallelbewerbe");
    EXPECT_EQ(f->findChild<QLabel*>("InfoVersion")->text(), "Version 2.1.9");
    EXPECT_EQ(f->titel(), "");
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->zustand().Listenfusszeile, "KandarelP - Version 2.1.9");
    EXPECT_EQ(f->zustand().DBVersionSoll, 5);
    EXPECT_GE(f->width(), 1010);
    EXPECT_GE(f->height(), 710);

    const QStringList frei{"DateiNeu",
                           "DateiNeuTeam",
                           "DateiNeuPS",
                           "DateiOeffnen",
                           "DateiBeenden",
                           "OptionenEinstellungen",
                           "COM_Protokoll_anzeigen",
                           "Info"};
    const QStringList gesperrt{"DateiSchliessen",       "DateiImportierenPunkteliste", "DateiImportierenDSV",
                               "DateiImportierenFIS",   "BearbeitenParameter",         "Zeiterfassung",
                               "Baumansicht",           "ListenGesamtliste",           "UrkundenBearbeiten",
                               "AlleTeilnehmerLoeschen"};
    for (const auto& n : frei)
        EXPECT_TRUE(erreichbar(*f, n)) << n.toStdString();
    for (const auto& n : gesperrt)
        EXPECT_FALSE(erreichbar(*f, n)) << n.toStdString();
    EXPECT_EQ(f->aktion("DateiOeffnen")->text(), "Öffnen");
    EXPECT_EQ(f->aktion("AlleTeilnehmerLoeschen")->text(), "alle Teilnehmer löschen");
    EXPECT_EQ(f->aktion("DateiImportierenFIS")->text(), "FIS-Punkteliste");
}

TEST_F(TorvidaTest, MindestgroesseUndTitelbandBreite)
{
    f->resize(500, 300);
    EXPECT_EQ(f->size(), QSize(1010, 710));
    f->resize(1400, 800);
    EXPECT_EQ(f->findChild<QFrame*>("FrameOben")->width(), 1400);
}

// The longest titles the device road writes fit the band: smaller type, else the end shortened,
// the whole in the tooltip; a short one keeps the band's type.
TEST_F(TorvidaTest, LangerTitelPasstInsBand)
{
    auto* band = f->findChild<QLabel*>("FrameTitel");
    const QString kurz = QStringLiteral("Zeiterfassung online (Alge TdC 8000/8001)");
    const QString lang = kurz
                         + QStringLiteral(" – Zeit nicht gespeichert: Die Datei wird seit über einer Minute "
                                          "von einem anderen Programm benutzt.");
    for (const QString& titel : {lang, lang + u' ' + lang, kurz}) {
        f->titelSetzen(titel);
        EXPECT_EQ(f->titel(), titel);
        EXPECT_LE(band->fontMetrics().horizontalAdvance(band->text()), band->width()) << titel.toStdString();
    }
    EXPECT_EQ(band->text(), kurz);
    EXPECT_EQ(band->font().pointSizeF(), 11.25);
    f->titelSetzen(lang);
    EXPECT_EQ(band->text(), lang) << "smaller type, every word";
    f->titelSetzen(lang + u' ' + lang);
    EXPECT_TRUE(band->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(band->toolTip(), lang + u' ' + lang);

    // The tooltip on show follows the title as it is rewritten, and goes with a title that fits.
    QToolTip::showText(band->mapToGlobal(band->rect().center()), band->toolTip(), band);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString anders = lang + QStringLiteral(" – 1 Zeit wartet auf ihren Heat ") + lang;
    f->titelSetzen(anders);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), anders);
    f->titelSetzen(kurz);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    EXPECT_EQ(band->toolTip(), "");
}

TEST_F(TorvidaTest, FunktionstastenNachMaske)
{
    QStringList spur;
    // A screen with a save: F2 saves (Shift ignored), F3 does nothing, Esc discards and closes.
    f->maskeEinsetzen(std::make_unique<Protokollmaske>(*f, &spur), "PSGruppen", "Gruppen bearbeiten");
    EXPECT_EQ(f->titel(), "Gruppen bearbeiten");
    QTest::keyClick(f.get(), Qt::Key_F2);
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::ShiftModifier);
    QTest::keyClick(f.get(), Qt::Key_F3);
    QTest::keyClick(f.get(), Qt::Key_A);
    EXPECT_EQ(spur, QStringList({"speichern", "speichern"}));
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(spur.last(), "verwerfen");
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    EXPECT_EQ(f->aktiveMaske(), nullptr);
    EXPECT_EQ(f->titel(), "");

    // A list screen: only Esc acts.
    spur.clear();
    f->maskeEinsetzen(std::make_unique<Protokollmaske>(*f, &spur), "PSRangliste", "Rangliste");
    QTest::keyClick(f.get(), Qt::Key_F2);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(spur, QStringList({"verwerfen"}));

    // A participant screen: F3 while its button is enabled, F4 not while disabled; keys reach a
    // focused control of the screen too.
    spur.clear();
    auto* m = static_cast<Protokollmaske*>(
        f->maskeEinsetzen(std::make_unique<Protokollmaske>(*f, &spur), "PSTeilnehmer", "Teilnehmer bearbeiten"));
    QTest::keyClick(f.get(), Qt::Key_F3);
    QTest::keyClick(f.get(), Qt::Key_F3);
    m->neuErlaubt = false;
    QTest::keyClick(f.get(), Qt::Key_F3);
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(spur, QStringList({"neu", "neu"}));

    // No screen: no key does anything.
    f->alleMaskenSchliessen();
    spur.clear();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(spur.isEmpty());
}

// A save that refuses shows a modal warning; the key's release goes to the box, and the key
// then travels on from the focused control to the window.
struct WarnendeMaske : Maske {
    int speicherungen = 0;
    QLineEdit* feld = nullptr;
    explicit WarnendeMaske(Torvida& f) : Maske(f) {}
    void aufbauen() override { feld = new QLineEdit(this); }
    void speichern() override
    {
        ++speicherungen;
        QWidget box;
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(&box, &los);
    }
};

TEST_F(TorvidaTest, EinTastendruckSpeichertEinmalAuchNachEinerWarnung)
{
    auto* m = static_cast<WarnendeMaske*>(
        f->maskeEinsetzen(std::make_unique<WarnendeMaske>(*f), "PSGruppen", "Gruppen bearbeiten"));
    m->feld->setFocus();
    QTest::keyClick(m->feld, Qt::Key_F2);
    EXPECT_EQ(m->speicherungen, 1);
    QTest::keyClick(m->feld, Qt::Key_F2);
    EXPECT_EQ(m->speicherungen, 2);
}

TEST_F(TorvidaTest, AlleMaskenSchliessenReihenfolge)
{
    QStringList spur;
    f->maskeEinsetzen(std::make_unique<Protokollmaske>(*f, &spur), "TeamGruppen", "Gruppen bearbeiten");
    f->infoZeigen();
    // Whatever the closed screen did to the menus, the kind step comes last.
    f->aktivSetzen("Listen", true);
    f->alleMaskenSchliessen();
    EXPECT_EQ(spur, QStringList({"vorAllesSchliessen", "verwerfen"}));
    EXPECT_FALSE(f->infoBox()->isVisible());
    EXPECT_FALSE(f->istAktiv("Listen"));
    EXPECT_EQ(f->zustand().AktiveMaske, "");

    // The new-file screen shares its discard with the parameter screen.
    spur.clear();
    f->maskeEinsetzen(std::make_unique<Protokollmaske>(*f, &spur), "DateiNeuPS", "Neuanlage Parallel-Slalom");
    f->verwerfenHandler("TeamParameter_verwerfen");
    EXPECT_TRUE(spur.isEmpty());
    EXPECT_EQ(f->zustand().AktiveMaske, "DateiNeuPS");
    EXPECT_EQ(f->titel(), ""); // every discard handler empties the title
    f->verwerfenHandler("PSParameter_verwerfen");
    EXPECT_EQ(spur, QStringList({"verwerfen"}));
    EXPECT_EQ(f->zustand().AktiveMaske, "");
}

TEST_F(TorvidaTest, MenueWeiterleitungNachBewerbsart)
{
    // The team timing screen exists, but needs an open file; without one the item opens nothing.
    f->zustand().Bewerbsart = "Team";
    f->menuepunkt("Zeiterfassung");
    EXPECT_EQ(f->zustand().AktiveMaske, "");
    // A file of the other program has one screen: its times are taken on the parallel-slalom one.
    const QString pfad = KandarelDateiAnlegen(QDir(ordner.path()).filePath("Slalom.mdb"));
    oeffnen(pfad);
    f->menuepunkt("Zeiterfassung");
    EXPECT_EQ(f->zustand().AktiveMaske, "PSZeiterfassung");
    f->menuepunkt("Info");
    EXPECT_TRUE(f->infoBox()->isVisibleTo(f.get()));
}

TEST_F(TorvidaTest, ProtokollfensterNurEinmalUndMitHauptfensterZu)
{
    f->menuepunkt("COM_Protokoll_anzeigen");
    QPointer<COM_Protokoll> p = f->protokoll();
    ASSERT_TRUE(p);
    f->menuepunkt("COM_Protokoll_anzeigen");
    EXPECT_EQ(f->protokoll(), p.data());
    EXPECT_TRUE(f->zustand().ProtokollOffen);
    EXPECT_EQ(p->parentWidget(), nullptr);

    f->menuepunkt("DateiBeenden"); // no file open: unloads at once
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(!p || !p->isVisible());
    f.reset();
    EXPECT_FALSE(p);
}

// The note of times not stored cannot be read: the start sets it aside and tells the operator once,
// naming where it went.
TEST_F(TorvidaTest, UnlesbareZeitenlisteBeimStartEinmalGemeldet)
{
    f.reset();
    const QString notiz = QDir(programm).filePath(QStringLiteral("KandarelP-Zeiten.json"));
    TextdateiAnlegen(notiz, "{ kaputt");
    meldungen();
    programmStarten();
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Nicht gespeicherte Zeiten|Die Liste der nicht gespeicherten Zeiten (%1) war "
                                         "nicht lesbar und wurde als „%1.unlesbar“ beiseitegelegt. Übergangene Läufer "
                                         "und nicht gesehene Zeiten daraus sind nicht mehr bekannt.")
                              .arg(notiz)});
    EXPECT_EQ(DateiInhalt(notiz + QStringLiteral(".unlesbar")), "{ kaputt");
    f.reset();
    programmStarten();
    EXPECT_EQ(meldungen(), QStringList());
}
