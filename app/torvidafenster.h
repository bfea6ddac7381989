#pragma once
// The main window: title band, about box, menus, the screen on show, the 100 ms timer.
#include "app/fensterteile.h"
#include "app/maske.h"
#include "app/menuestatus.h"
#include "app/zustand.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

class Torvida : public QMainWindow, public Menueleiste {
    Q_OBJECT
public:
    // `teile`: the screens and the device road (the program's own: Hauptfensterteile()).
    // `programmordner`: where settings file, template and help file lie; the program's own folder
    // when empty.
    explicit Torvida(std::unique_ptr<Fensterteile> teile, const QString& programmordner = QString(),
                     QWidget* eltern = nullptr);
    ~Torvida() override;

    Torvidazustand& zustand() { return m_z; }
    const Torvidazustand& zustand() const { return m_z; }

    // Menu items and menus by name ("DateiSchliessen", "Bearbeiten", ...).
    QAction* aktion(const QString& name) const;
    // Runs what choosing the item runs, whether or not it is enabled.
    void menuepunkt(const QString& name);

    // Title band
    void titelSetzen(const QString& titel);
    QString titel() const;

    // Screens
    void alleMaskenSchliessen();
    void maskeAnzeigen(const QString& schluessel); // runs the screen's builder, if it exists
    // Puts a screen on show under its key and title, then lets it build its controls.
    Maske* maskeEinsetzen(std::unique_ptr<Maske> maske, const QString& schluessel, const QString& titel);
    // The same under the title of the screen's row in the table of screens.
    Maske* maskeEinsetzen(std::unique_ptr<Maske> maske, const QString& schluessel);
    void maskeEntfernen(Maske* maske);
    Maske* aktiveMaske() const { return m_maske; }
    QWidget* maskenflaeche() const { return m_flaeche; }
    // One named discard handler: empties the title; closes the screen when it is its own.
    void verwerfenHandler(const QString& name);

    // Menu state
    void menuesFreigeben(); // the kind step
    void menuesAuffrischen(Menueauffrischung art);
    void dateiOffenSetzen(bool offen); // the enabled state of "Schließen"

    // Menueleiste
    void aktivSetzen(const QString& name, bool aktiv) override;
    bool istAktiv(const QString& name) const override;
    void sichtbarSetzen(const QString& name, bool sichtbar) override;
    void textSetzen(const QString& name, const QString& text) override;

    // About box and log window
    // The about box: shown, it has the keys as a message box would; it goes by its "ok", Return,
    // Enter, Space or Esc, and the control that had the keys gets them back as it left them.
    void infoZeigen();
    void infoSchliessen();
    QFrame* infoBox() const { return m_info; }
    void protokollZeigen() { m_teile->protokollZeigen(); }
    COM_Protokoll* protokoll() const { return m_teile->protokoll(); }
    QTimer* laufzeitTimer() const { return m_timer; }
    Geraetesteuerung& geraete() const { return m_teile->geraete(); }

signals:
    void laufzeitTakt(); // every 100 ms, from start to end

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void menueleisteAufbauen();
    QAction* punkt(QWidget* menue, const QString& name, const QString& text); // a menu or the menu bar
    QMenu* untermenue(QMenu* menue, const QString& name, const QString& text);
    // F2, F3, F4 and Esc as the screen on show answers them; false for any other key or no screen.
    bool tasteVerarbeiten(int taste);

    Torvidazustand m_z;
    std::unique_ptr<Fensterteile> m_teile; // after the state: it goes first, its parts refer to the state
    QHash<QString, QAction*> m_aktionen;
    QWidget* m_zentrale = nullptr;
    QFrame* m_oben = nullptr;
    QLabel* m_titel = nullptr;
    QString m_volltitel; // the title as set; the label may show it shortened
    QFrame* m_info = nullptr;
    QWidget* m_flaeche = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<Maske> m_maske;
    // Closed screens waiting for their deferred delete: they go before the window, whose state
    // their destructors may still touch.
    std::vector<QPointer<Maske>> m_entfernt;
    QPointer<QWidget> m_vorInfo; // the control that last had the keys, outside the about box
    bool m_infoTasten = false;   // the about box took the keys when it was shown
    QMetaObject::Connection m_fokusVerfolgung;
};
