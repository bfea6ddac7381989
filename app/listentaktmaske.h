#pragma once
// The idle check of both timing screens: what another station on the same file did shows here
// within a second, with devices connected or not. Every second, and before the heat or race picker
// takes the operator's click, key or wheel, the screen asks the file whether another connection
// wrote since its list was read (one cheap question) and only then reads the list again.
#include <QObject>
#include <functional>

class QComboBox;
class QEvent;
class QWidget;

class Listentakt : public QObject {
    Q_OBJECT
public:
    static constexpr int AbstandMs = 1000;

    // `nachziehen` reads the list again once another connection wrote, and shows it. The timer
    // (named "Listentakt", below `maske`) runs it only while the operator is at the screen
    // undisturbed: no message box or opened list of the program, and the keys in the screen or
    // outside its window (not in the menu bar or the about box), so that nothing it draws takes them.
    Listentakt(QWidget& maske, QComboBox& auswahl, std::function<void()> nachziehen);

    // One tick, as the timer runs it.
    void takt();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QWidget& m_maske;
    QComboBox& m_auswahl;
    std::function<void()> m_nachziehen;
};
