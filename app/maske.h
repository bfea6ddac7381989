#pragma once
// A screen: controls built at run time below the title band, known by its key while on show.
#include <QString>
#include <QWidget>

class Torvida;
struct Torvidazustand;

// The screen area below the title band, in twips: every screen fills it.
inline constexpr int Maskenbreite = 15015;
inline constexpr int Maskenhoehe = 9135;

// Which menu refresh a screen's discard runs when it closes.
enum class Menueauffrischung { Keine, Team, PS, NachArt };

class Maske : public QWidget {
    Q_OBJECT
public:
    Maske(Torvida& fenster, QWidget* eltern = nullptr);

    // Builds the controls; runs after key and title are set.
    virtual void aufbauen() {}
    // F2: check, store, close. Screens without a save leave it empty.
    virtual void speichern() {}
    // Esc and the discard of closing all screens. By default the screen closes.
    virtual void verwerfen();
    // F3 / F4 on the participant screens, each only while its button is enabled.
    virtual void neu() {}
    virtual void entfernen() {}
    virtual bool neuMoeglich() const { return false; }
    virtual bool entfernenMoeglich() const { return false; }
    // First step of closing all screens: a screen that would otherwise go back to a choice
    // resets that choice here, so that its discard closes it.
    virtual void vorAllesSchliessen() {}
    // The field the cursor starts in when the screen opens: by default the first control in the
    // order of creation that takes the focus.
    virtual QWidget* ersterFokus() const;

protected:
    Torvida& fenster() const { return m_fenster; }
    Torvidazustand& zustand() const;
    // Removes the screen, empties the key and refreshes the menus as its table row says.
    void schliessen();

private:
    Torvida& m_fenster;
};
