#pragma once
// The one fixture of every screen test: the program in a folder of its own (the template beside it,
// a data folder, per-user settings of its own, every message box recorded and answered), opened on a
// competition file, a screen opened by its menu item or key, controls found by name and driven by
// key and mouse as the operator drives them.
//
//   class Teamschirm : public Maskentest {};
//   TEST_F(Teamschirm, Speichern)
//   {
//       ASSERT_TRUE(oeffnen(TeamDateiAnlegen(daten)));
//       maskeOeffnen("BearbeitenTeams");
//       tippen("TmName", "");
//       abfang.antwortenVormerken({Antwort::Nein}); // a question would be answered "Nein"
//       taste(Qt::Key_F2);
//       EXPECT_EQ(meldungen(), QStringList{"Speichern nicht möglich|Bitte einen Namen für das 1. Team eingeben"});
//   }
#include "app/maske.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/qtausgabe.h"

// What screen tests look at besides: the common controls, keys and mouse.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Key by key into `w`; characters beyond ASCII arrive as the keyboard sends them, as text without a key code.
void zeichenTippen(QWidget* w, const QString& text);

// A double (`klicks` 2) or triple click at `stelle` as Qt delivers it from the window system: press
// and release, the second press followed by the double-click event; with `los`, the hand moves
// there while the last press is held and releases there.
void mehrfachKlicken(QWidget* w, QPoint stelle, int klicks, std::optional<QPoint> los = std::nullopt);

// The control with the cursor by its name, "<keiner>" for none; a selection box's edit field counts
// as the box.
QString Fokusname();

// The list of a selection box opened by a click on its arrow, and `eintrag` clicked there.
void mitDerMausWaehlen(Auswahlbox* b, const QString& eintrag);

// The menu item `name` can be reached: it is there, visible, and every menu above it is enabled.
bool erreichbar(Torvida& f, const QString& name);

class Geraetesimulator;

class Maskentest : public ::testing::Test {
protected:
    // The folders and the program started. A test that sets things up before the program starts
    // (the settings file, device stubs) overrides SetUp with ordnerAnlegen() alone.
    void SetUp() override;
    // `programm` with the template the build generates beside the program, and `daten`.
    void ordnerAnlegen();

    // The main window on `programm`, set up by `vorher` before it is shown (device stubs and the
    // like), then shown and made the active window, as typing and focus need.
    void programmStarten(const std::function<void(Torvida&)>& vorher = {});
    // Opens a competition file as the open dialog would; whether it is open now.
    bool oeffnen(const QString& pfad);
    // A parallel-slalom file opened, its start numbers drawn (F2 on their screen) and its timing
    // screen shown offline; `anzeigeLaeufer` ("o", "b", "r"), when given, before the screen opens.
    void psZeiterfassungOeffnen(const QString& pfad, const QString& anzeigeLaeufer = {});
    // One ALGE device for both courses on the simulator's pseudo-terminal, in transfer mode `modus`,
    // connected by the screen's button `knopf` and answered as the device would.
    void algeVerbinden(Geraetesimulator& sim, const QString& modus = QStringLiteral("AUTOMATISCH"),
                       const QString& knopf = QStringLiteral("PSVerbinden"));
    // A screen through its menu item ("BearbeitenTeams"), or by its key ("PSGruppen") as the
    // program's own steps open it.
    void maskeOeffnen(const QString& menuepunkt);
    void maskeAnzeigen(const QString& schluessel);
    Maske* maske() const { return f->aktiveMaske(); }
    Torvidazustand& z() const { return f->zustand(); }
    Verbindung& db() const { return *f->zustand().BewerbVerbindung; }
    int zaehlen(const QString& sql) const { return db().wert(sql).alsInt(); }
    // The first heat of the parallel slalom's list not decided yet; the list's length when none is left.
    int ersterOffenerHeat() const
    {
        int i = 0;
        while (i < z().AnzahlRennen && z().Heatliste[static_cast<size_t>(i)].erledigt)
            ++i;
        return i;
    }
    // Every row of a table in the order stored, one line each, for a before-and-after comparison.
    QString zeilenText(const QString& tabelle) const;
    // Statements run on a file that is not open in the program (rows before opening it).
    static void sql(const QString& pfad, const QStringList& anweisungen);

    // A control by its name: in the active screen first, then anywhere in the window; null if none.
    template <typename T = QWidget>
    T* c(const QString& name) const;

    // The operator puts the cursor into a field or selection box (leaving the one before),
    // empties it unless `leeren` is false, and types.
    void tippen(const QString& name, const QString& text, bool leeren = true);
    // Text that arrives without being typed, as pasting gives it.
    void einfuegen(const QString& name, const QString& text);
    // The cursor moves on to another control.
    void verlassen(const QString& nach);
    // A click on the button's own face (its indicator, for options and check boxes).
    void klicken(const QString& name);
    // Steps through a selection box's list with the arrow keys to the entry `text`, and chooses it.
    void waehlen(const QString& name, const QString& text);
    // Opens a selection box's list and chooses `eintrag` there with Enter, as from the mouse's list.
    void ausListeWaehlen(const QString& name, const QString& eintrag);
    // A key to the control with the focus (the active screen, the window when none has it).
    void taste(Qt::Key k, Qt::KeyboardModifiers mit = Qt::NoModifier);
    // Clicks into a time box that shows a time, at several places (quick, slow, a hand that moves
    // while pressed); after each click the whole text must be selected, a time "25,0x" is typed and
    // the box left by Tab, and `gespeichert` checks the seconds the file holds. Then a second click
    // into the box with the cursor must place it, as in any text.
    void zeitboxKlickenUndTippen(QLineEdit* box, const std::function<void(double sekunden)>& gespeichert);
    // Double and triple clicks into a time box that shows a time (the box entered by them, or
    // holding the cursor already; the hand still, or moving while the last press is held); after
    // each the whole text must be selected, a time "25,1x" is typed and the box left by Tab, and
    // `gespeichert` checks the seconds the file holds. A click once the wait for a triple click is
    // over places the cursor, as in any text.
    void zeitboxMehrfachKlickenUndTippen(QLineEdit* box, const std::function<void(double sekunden)>& gespeichert);
    // Clicks into the text of a selection box that picks its entry by the letter typed, at several
    // places (quick, slow with a moving hand, a double click, once more into the box with the
    // cursor); after each click the whole text must be selected, then `buchstaben[i]` is typed and
    // `gewaehlt` checks what was chosen. The box keeps the cursor between the clicks.
    void auswahltextKlickenUndTippen(Auswahlbox* box, const QStringList& buchstaben,
                                     const std::function<void(const QString& buchstabe)>& gewaehlt);
    // A click near the control's top left corner, then `text` typed and Tab, both to whatever
    // has the cursor after the click.
    void klickenUndTippen(const QString& name, const QString& text);
    // A click on a row (from 0) or a column head of a list.
    void zeileKlicken(QTreeWidget* l, int position);
    // Every row of a list in list order: the texts of its first `spalten` columns joined by "|".
    static QStringList listenzeilen(const QTreeWidget* l, int spalten);
    void kopfKlicken(QTreeWidget* l, int spalte);

    bool an(const QString& name) const;          // check box or option checked
    bool aktiv(const QString& name) const;       // enabled
    QString text(const QString& name) const;     // of a label, field, button or selection box
    int index(const QString& name) const;        // of a selection box
    QString gewaehlt(const QString& name) const; // the chosen entry of a selection box, "<keins>" for none
    // One column of a list, row by row.
    static QStringList spalte(Berichtsliste* l, const QString& schluessel);

    // The boxes shown so far as "titel|text", forgotten once read.
    QStringList meldungen();
    // The texts of all boxes shown so far, kept.
    QStringList meldungstexte() const;
    std::string letzteMeldung() const;

    EigenerBenutzerordner benutzer;
    QTemporaryDir ordner;
    QString programm, daten;
    Meldungsabfang abfang;
    std::unique_ptr<Torvida> f;
};

template <typename T>
T* Maskentest::c(const QString& name) const
{
    if (!f)
        return nullptr;
    if (Maske* m = f->aktiveMaske())
        if (T* w = m->template findChild<T*>(name))
            return w;
    return f->findChild<T*>(name);
}
