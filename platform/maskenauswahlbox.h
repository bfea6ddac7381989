#pragma once
// A combo box whose selection handler runs every time the selection is set, by the operator or by
// code, even to the entry already selected; typing into its edit field runs the change handler.
// Taking the focus selects the edit field's text, so that the first letter typed replaces it.
//
// A box whose choice is stored at once (a result) can be set to take a walked-to entry over only
// on leaving: the arrow keys, Page Up/Down, Home/End and the wheel then only move the entry shown;
// Enter, the operator leaving the box (Tab, Shift+Tab, a click elsewhere, a shortcut; not the
// program moving the cursor) or the screen asking for it (`offeneUebernehmen`) run the handler, Esc
// puts the entry shown before back (`offeneZuruecknehmen`). Choosing from the opened list and the
// first letter typed run it at once either way. Home and End go to the first and the last entry in
// both kinds of box (a box without the setting chooses it at once, as with the arrows).
#include <QComboBox>
#include <functional>

class Auswahlbox : public QComboBox {
    Q_OBJECT
public:
    explicit Auswahlbox(QWidget* eltern = nullptr);

    std::function<void()> beiAuswahl;   // the selection was set
    std::function<void()> beiAenderung; // the operator typed into the edit field
    // The operator's keys or wheel walked to an entry, or the walk ended by his act (taken over, put
    // back, walked back): `offen()` says which. Never for the program setting the box.
    std::function<void()> beiWanderung;

    // Sets the selection (-1: none) and runs beiAuswahl.
    void auswahlSetzen(int index);
    QStringList eintraege() const;
    // The entries made equal to `neu`, touching only those that differ: a long list that gained or
    // lost a few entries is not filled anew. Signals as the caller blocks them.
    void eintraegeAngleichen(const QStringList& neu);

    // The selected index as the change handler sees it: -1 while the operator has typed.
    int auswahlIndex() const { return m_ausgewaehlt ? currentIndex() : -1; }
    // The text typed since the last selection; empty when an entry is selected.
    QString eingabetext() const { return m_eingabe; }

    // Off (the default): every entry the keys or the wheel pass is chosen, as the list's are.
    void erstBeimVerlassenSetzen(bool an);
    // Every click into the edit field selects its whole text, so that what is typed next replaces
    // the entry shown: for a box whose typed text only picks an entry, never edits one in part.
    void ganzAuswaehlenJeKlick(bool an);
    // For a box whose choice is stored the moment it is picked: a typed key picks the first entry
    // it begins, as the change handler does, but a key that goes on spelling the entry it picked
    // ("1:0" typed key by key, "Dis"; also "Ni" of "NiZ" after "N" picked "NaS") or that begins no
    // entry changes nothing, and neither does a key that begins the entry being spelled again: an
    // entry's whole text typed picks it once. Emptying the box (Backspace, Delete) and the list pick
    // as before. The first key after the operator entered the box picks as the change handler does.
    void buchstabierenOhneNeuwahl(bool an);
    // The keys spelling the entry shown, empty when none; and the spelling going on in this box
    // with them (the cursor followed the racer from the box they were typed into).
    QString buchstabiert() const { return m_buchstabiertIndex >= 0 ? m_buchstabiert : QString(); }
    void buchstabierenFortsetzen(const QString& buchstabiert);
    // An entry walked to and not taken over yet.
    bool offen() const { return m_offen; }
    // Runs beiAuswahl for it; false when none was open.
    bool offeneUebernehmen();
    // Shows the entry from before the walk again, running nothing; false when none was open.
    bool offeneZuruecknehmen();
    // Entry `index` shown as walked to and not taken over, the one selected now being the one Esc
    // puts back: a walk that the program's setting of the box took away, shown again. Runs nothing.
    void offenZeigen(int index);

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // The keys' or the wheel's own move, with nothing chosen by it.
    template <typename F>
    void nurBewegen(F bewegung);
    // The first or the last entry that can be chosen; -1 when there is none.
    int randeintrag(bool erster) const;
    void anfangZeigen();
    // A typed key taken by the spelling (buchstabierenOhneNeuwahl); false: it goes its usual way.
    bool buchstabieren(QKeyEvent* e);

    QString m_eingabe;
    bool m_ausgewaehlt = false;
    bool m_erstBeimVerlassen = false;
    bool m_ganzJeKlick = false;
    bool m_bewegung = false; // a key or the wheel is moving the entry shown
    bool m_offen = false;
    int m_vorBewegung = -1; // the entry shown before the walk
    bool m_buchstabieren = false;
    QString m_buchstabiert;       // the keys typed since the last key picked an entry
    int m_buchstabiertIndex = -1; // the entry they spell; -1: none, the next key picks
};

// Every box below `bereich` with an entry walked to takes it over (before the screen makes way).
void OffeneAuswahlUebernehmen(QWidget& bereich);
// The box with the cursor, whether the box itself or its edit field has it; null when none.
Auswahlbox* AuswahlboxImFokus();
