/*
 * Wraps a QSerialPort so that callers work with port names, a settings text and single bytes, and
 * hear of arriving data and of a lost device through signals. A port has to be opened with
 * oeffnen() before einstellungenSetzen(), since settings are refused on a closed port. The second
 * class keeps the last known list of port names and compares it with a fresh one on each timer
 * tick. The two share only the static portnamen(), which supplies that list when the caller gives
 * no source of its own.
 */
#include "platform/seriell.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <climits>
#include <poll.h>

SeriellerPort::SeriellerPort(QObject* eltern) : QObject(eltern), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        // The count covers all bytes still unread, not just the new ones, and nothing is emitted
        // if they have been read meanwhile. The signal carries an int, hence the cap at INT_MAX.
        const qint64 n = m_port->bytesAvailable();
        if (n > 0)
            emit datenEmpfangen(static_cast<int>(qMin<qint64>(n, INT_MAX)));
    });
    // Without this the port would still count as open, writes would seem to succeed after the device
    // is gone, and the dead port would keep raising its read event.
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError fehler) {
        // A pseudo-terminal whose far end closed reads end-of-file, which Qt calls a read error.
        if ((fehler != QSerialPort::ResourceError && fehler != QSerialPort::ReadError) || !m_port->isOpen())
            return;
        // Name and reason are copied first because schliessen() clears m_name. The signal goes out
        // last, so a listener already finds the port closed and may open one again from its slot.
        const QString name = m_name;
        const QString grund = m_port->errorString();
        schliessen();
        emit verbindungVerloren(name, grund);
    });
}

SeriellerPort::~SeriellerPort() { schliessen(); }

bool SeriellerPort::oeffnen(const QString& name)
{
    // The old connection ends before the new name is looked at, so even a blank name leaves the
    // port closed.
    schliessen();
    if (name.trimmed().isEmpty())
        return false;
    // QSerialPort takes a path as it is and puts "/dev/" before a bare name.
    m_port->setPortName(name);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    // Whatever waited in the driver belongs to an earlier connection.
    m_port->clear();
    // Set only after a successful open; after a failed one name() stays empty.
    m_name = name;
    return true;
}

void SeriellerPort::schliessen()
{
    if (m_port->isOpen())
        m_port->close();
    m_name.clear();
}

bool SeriellerPort::istOffen() const { return m_port->isOpen(); }

// The whole text is parsed before the first setter runs, so a malformed one changes nothing on the
// port. "9600,N,8,1" gives 9600 baud, NoParity, Data8 and OneStop; blanks around a part and a
// small "n" are accepted.
bool SeriellerPort::einstellungenSetzen(const QString& einstellungen)
{
    const QStringList teile = einstellungen.split(u',');
    if (teile.size() != 4 || !m_port->isOpen())
        return false;
    bool ok = false;
    const int baud = teile.at(0).trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;

    QSerialPort::Parity paritaet;
    const QString p = teile.at(1).trimmed().toUpper();
    if (p == u"N")
        paritaet = QSerialPort::NoParity;
    else if (p == u"E")
        paritaet = QSerialPort::EvenParity;
    else if (p == u"O")
        paritaet = QSerialPort::OddParity;
    else if (p == u"M")
        paritaet = QSerialPort::MarkParity;
    else if (p == u"S")
        paritaet = QSerialPort::SpaceParity;
    else
        return false;

    QSerialPort::DataBits datenbits;
    // toInt() gives 0 for a part that is no number, which ends in the default branch and is
    // refused.
    switch (teile.at(2).trimmed().toInt()) {
    case 5: datenbits = QSerialPort::Data5; break;
    case 6: datenbits = QSerialPort::Data6; break;
    case 7: datenbits = QSerialPort::Data7; break;
    case 8: datenbits = QSerialPort::Data8; break;
    default: return false;
    }

    QSerialPort::StopBits stoppbits;
    const QString s = teile.at(3).trimmed();
    if (s == u"1")
        stoppbits = QSerialPort::OneStop;
    else if (s == u"1.5" || s == u"1,5")
        stoppbits = QSerialPort::OneAndHalfStop;
    else if (s == u"2")
        stoppbits = QSerialPort::TwoStop;
    else
        return false;

    // Each setter stands to the left of &&, so it runs even when an earlier one has failed. The
    // result is true only if all five succeeded; after false, some of them may have taken effect.
    bool gesetzt = m_port->setBaudRate(baud);
    gesetzt = m_port->setParity(paritaet) && gesetzt;
    gesetzt = m_port->setDataBits(datenbits) && gesetzt;
    gesetzt = m_port->setStopBits(stoppbits) && gesetzt;
    gesetzt = m_port->setFlowControl(QSerialPort::NoFlowControl) && gesetzt;
    return gesetzt;
}

bool SeriellerPort::byteSchreiben(quint8 byte)
{
    if (!m_port->isOpen())
        return false;
    const char c = static_cast<char>(byte);
    // True means that QSerialPort took the byte into its write buffer, not that it has left the
    // machine.
    return m_port->write(&c, 1) == 1;
}

QByteArray SeriellerPort::lesen()
{
    if (!m_port->isOpen())
        return {};
    return m_port->readAll();
}

bool SeriellerPort::nachlesen()
{
    if (!m_port->isOpen())
        return false;
    // The zero timeout makes poll() ask without waiting. waitForReadyRead(0) then moves the bytes
    // into the port's buffer and can raise readyRead, so datenEmpfangen may reach its listeners
    // before this method returns.
    pollfd p{static_cast<int>(m_port->handle()), POLLIN, 0};
    // A closed far end (hang-up, error) is left to the event loop, which reports it as before.
    if (::poll(&p, 1, 0) == 1 && p.revents == POLLIN)
        m_port->waitForReadyRead(0);
    return wartendeBytes() > 0;
}

qint64 SeriellerPort::wartendeBytes() const { return m_port->isOpen() ? m_port->bytesAvailable() : 0; }

QStringList SeriellerPort::portnamen()
{
    QStringList namen;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        namen << info.portName();
    return namen;
}

// Lists the ports anew on each call, so an index may mean another port once a device has come or
// gone. An index outside the list gives an empty name.
QString SeriellerPort::portname(int i)
{
    const QStringList namen = portnamen();
    return i >= 0 && i < namen.size() ? namen.at(i) : QString();
}

PortBeobachter::PortBeobachter(Portliste liste, int intervallMs, QObject* eltern)
    : QObject(eltern), m_liste(liste ? std::move(liste) : Portliste(&SeriellerPort::portnamen))
{
    m_timer.setInterval(intervallMs);
    connect(&m_timer, &QTimer::timeout, this, &PortBeobachter::pruefen);
}

void PortBeobachter::starten()
{
    // Ports already present are recorded before the timer starts, so they are not announced as
    // added.
    m_bekannt = m_liste();
    m_timer.start();
}

void PortBeobachter::anhalten() { m_timer.stop(); }

void PortBeobachter::pruefen()
{
    const QStringList jetzt = m_liste();
    const QStringList vorher = m_bekannt;
    // The new list is stored before any signal goes out, so a slot that calls pruefen() again does
    // not get the same changes twice. With ttyS0 and ttyUSB0 known and ttyS0 and ttyUSB1 found,
    // portEntfernt(ttyUSB0) comes first, then portHinzugefuegt(ttyUSB1).
    m_bekannt = jetzt;
    for (const QString& name : vorher)
        if (!jetzt.contains(name))
            emit portEntfernt(name);
    for (const QString& name : jetzt)
        if (!vorher.contains(name))
            emit portHinzugefuegt(name);
}
