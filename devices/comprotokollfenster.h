#pragma once
// The device log window: a second, ownerless window listing every line the devices send while it
// is open. It neither parses nor stores; closing it loses the log.
#include "devices/protokolleintrag.h"

#include <QWidget>

struct Torvidazustand;
class QPlainTextEdit;
class QPushButton;

class COM_Protokoll : public QWidget {
    Q_OBJECT
public:
    // Lines beyond this many drop off at the top, so a fast device cannot slow the window down.
    static constexpr int MaxZeilen = 20000;

    // Loading: the log starts empty and `ProtokollOffen` is set.
    explicit COM_Protokoll(Torvidazustand& z);
    // Unloading clears `ProtokollOffen`.
    ~COM_Protokoll() override;

    // Appends one entry and its line end after whatever the box holds, and scrolls to it.
    void eintragAnhaengen(const QString& eintrag);

    // The bound in lines; tests lower it.
    void zeilengrenzeSetzen(int zeilen);

    QPlainTextEdit* log() const { return m_log; }
    QString text() const;

private:
    Torvidazustand& m_z;
    QPlainTextEdit* m_log;
    QPushButton* m_schliessen;
};

class Torvida;
// Appends the entry while the log window is open; nothing otherwise.
void ProtokollAnhaengen(Torvida& fenster, const QString& eintrag);
