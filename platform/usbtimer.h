#pragma once
// The USB timer of a course as the program speaks to it: count the attached timers, open one by
// index, send one command line, close; one event per line the timer sends.
//
// No driver for the real USB device can be built here. The one backend, UsbTimerEinspeisung,
// reports no timer in the running program, and in tests it reports as many as asked and delivers
// the lines a test feeds in, so everything above this interface runs unchanged.

#include <QObject>
#include <QString>
#include <QStringList>

class UsbTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UsbTimer() override = default;

    virtual int anzahlGeraete() const = 0;
    // Index 0 is the red course's timer, 1 the blue course's.
    virtual bool oeffnen(int index) = 0;
    // One command line, given whole (with its CR). 0 on success, else a status of the device.
    virtual int befehlSenden(const QString& zeile) = 0;
    // Closing a timer that is not open does nothing.
    virtual void schliessen() = 0;
    virtual bool istOffen() const = 0;

signals:
    void zeileEmpfangen(const QString& zeile);
};

class UsbTimerEinspeisung : public UsbTimer {
    Q_OBJECT
public:
    explicit UsbTimerEinspeisung(QObject* eltern = nullptr) : UsbTimer(eltern) {}

    int anzahlGeraete() const override { return m_anzahl; }
    bool oeffnen(int index) override;
    int befehlSenden(const QString& zeile) override;
    void schliessen() override { m_offenerIndex = -1; }
    bool istOffen() const override { return m_offenerIndex >= 0; }

    // For tests: how many timers are attached, and what a send returns.
    void anzahlSetzen(int anzahl) { m_anzahl = anzahl; }
    void sendestatusSetzen(int status) { m_sendestatus = status; }
    int offenerIndex() const { return m_offenerIndex; }
    const QStringList& gesendet() const { return m_gesendet; }
    // A line from the timer: delivered only while it is open, as a real timer would.
    bool zeileEinspeisen(const QString& zeile);

private:
    int m_anzahl = 0;
    int m_sendestatus = 0;
    int m_offenerIndex = -1;
    QStringList m_gesendet;
};
