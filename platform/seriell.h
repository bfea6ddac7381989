#pragma once
// A serial port as the timing devices need it: open by name, "9600,N,8,1", write single bytes,
// read what has arrived, and an event when bytes are waiting. A name may be a plain port name
// ("ttyUSB0", "COM3") or any device path ("/dev/pts/7"), so a pseudo-terminal serves as a device.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QSerialPort;

class SeriellerPort : public QObject {
    Q_OBJECT
public:
    explicit SeriellerPort(QObject* eltern = nullptr);
    ~SeriellerPort() override;

    // True when the port is open afterwards. An open port is closed first.
    bool oeffnen(const QString& name);
    // Closing a port that is not open does nothing.
    void schliessen();
    bool istOffen() const;
    QString name() const { return m_name; }

    // "Baud,Parität,Datenbits,Stoppbits", e.g. "9600,N,8,1"; false for a text it cannot set.
    bool einstellungenSetzen(const QString& einstellungen);
    bool byteSchreiben(quint8 byte);
    // Every byte received and not yet read.
    QByteArray lesen();
    qint64 wartendeBytes() const;
    // Takes in what the driver already holds, without waiting for the event loop; true when bytes
    // are waiting afterwards. A line that came while the last one was filed goes before the
    // repaint that the event loop would do first.
    bool nachlesen();

    // The serial ports of the machine, in the order the system lists them.
    static QStringList portnamen();
    static int anzahlPorts() { return static_cast<int>(portnamen().size()); }
    static QString portname(int i);

signals:
    // Bytes are waiting; `anzahl` of them.
    void datenEmpfangen(int anzahl);
    // The device went away (cable pulled, far end closed): the port has been closed.
    void verbindungVerloren(const QString& name, const QString& grund);

private:
    QSerialPort* m_port;
    QString m_name;
};

// Follows the list of serial ports by polling, since the system raises no event when a port comes
// or goes. Runs only while someone listens (the settings screen starts and stops it).
class PortBeobachter : public QObject {
    Q_OBJECT
public:
    using Portliste = std::function<QStringList()>;
    explicit PortBeobachter(Portliste liste = {}, int intervallMs = 1000, QObject* eltern = nullptr);

    void starten();
    void anhalten();
    bool laeuft() const { return m_timer.isActive(); }
    // One comparison now, outside the timer.
    void pruefen();

signals:
    void portHinzugefuegt(const QString& name);
    void portEntfernt(const QString& name);

private:
    Portliste m_liste;
    QStringList m_bekannt;
    QTimer m_timer;
};
