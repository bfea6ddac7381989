/*
 * Plays a serial timing device over two pseudo-terminals joined by a socat child process. Starting
 * reads both terminal names from socat's log, leaves the first for the program under test and
 * opens the second without blocking. Whatever is read from it collects in one buffer, which both
 * empfangen() and the automatic answers use; a stored offset marks how far queries in it have been
 * answered. The waits process Qt events, so a port living in the same thread can read and write
 * meanwhile.
 */
#include "geraetesimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray alsAnsi(const QString& text)
{
    // The devices speak single bytes; the tests use ASCII and Latin-1 letters.
    return text.toLatin1();
}

// Keins leaves the switch and yields no bytes, so a test can send part of a line and finish it
// with a later call.
QByteArray endeBytes(Geraetesimulator::Zeilenende ende)
{
    switch (ende) {
    case Geraetesimulator::Zeilenende::CR: return QByteArrayLiteral("\r");
    case Geraetesimulator::Zeilenende::CRLF: return QByteArrayLiteral("\r\n");
    case Geraetesimulator::Zeilenende::LF: return QByteArrayLiteral("\n");
    case Geraetesimulator::Zeilenende::Keins: break;
    }
    return {};
}

} // namespace

Geraetesimulator::Geraetesimulator() = default;

Geraetesimulator::~Geraetesimulator() { beenden(); }

bool Geraetesimulator::starten(int wartezeitMs)
{
    // Clears away an earlier start. beenden() leaves m_fehler alone, so the failure branches below
    // can set their message before calling it.
    beenden();
    m_fehler.clear();
    m_socat.setProgram(QStringLiteral("socat"));
    // Doubling -d makes socat log the terminal names and its ready line; raw and echo=0 keep the
    // terminals from altering bytes or echoing them to the sender.
    m_socat.setArguments({QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                          QStringLiteral("pty,raw,echo=0")});
    m_socat.setProcessChannelMode(QProcess::SeparateChannels);
    m_socat.start();
    if (!m_socat.waitForStarted(wartezeitMs)) {
        m_fehler = QStringLiteral("socat startet nicht: ") + m_socat.errorString();
        return false;
    }

    // socat names both terminals and then says it is ready.
    static const QRegularExpression pty(QStringLiteral("PTY is (\\S+)"));
    QByteArray ausgabe;
    QStringList pfade;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < wartezeitMs) {
        m_socat.waitForReadyRead(50);
        ausgabe += m_socat.readAllStandardError();
        // The log arrives in pieces, so the collected text is searched afresh on each pass; a name
        // cut off in one read is whole in a later one.
        pfade.clear();
        for (auto it = pty.globalMatch(QString::fromLocal8Bit(ausgabe)); it.hasNext();)
            pfade << it.next().captured(1);
        if (pfade.size() >= 2 && ausgabe.contains("starting data transfer loop"))
            break;
        if (m_socat.state() != QProcess::Running)
            break;
    }
    if (pfade.size() < 2) {
        m_fehler = QStringLiteral("socat meldet keine zwei Terminals: ") + QString::fromLocal8Bit(ausgabe);
        beenden();
        return false;
    }
    m_programSeite = pfade.at(0);
    m_geraeteSeite = pfade.at(1);

    // O_NONBLOCK lets einlesen() stop when nothing is left and schreiben() wait in the event loop;
    // O_NOCTTY keeps this from becoming the test's controlling terminal.
    m_fd = ::open(m_geraeteSeite.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        m_fehler = QStringLiteral("Geräteseite lässt sich nicht öffnen: ") + m_geraeteSeite;
        beenden();
        return false;
    }
    return true;
}

void Geraetesimulator::beenden()
{
    // The notifier has to go before the descriptor it watches is closed.
    nichtMehrAntworten();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(2000)) {
            m_socat.kill();
            m_socat.waitForFinished(2000);
        }
    }
    m_programSeite.clear();
    m_geraeteSeite.clear();
    m_empfangen.clear();
}

bool Geraetesimulator::laeuft() const { return m_fd >= 0 && m_socat.state() == QProcess::Running; }

bool Geraetesimulator::schreiben(const QByteArray& bytes, int stueck, int pauseMs)
{
    if (m_fd < 0)
        return false;
    // Ten bytes with `stueck` 4 go out as 4, 4 and 2, with a pause after the first two pieces.
    // Empty input skips the loop and counts as sent.
    const qsizetype schritt = stueck > 0 ? stueck : bytes.size();
    for (qsizetype pos = 0; pos < bytes.size(); pos += schritt) {
        const QByteArray teil = bytes.mid(pos, schritt);
        qsizetype geschrieben = 0;
        QElapsedTimer uhr;
        uhr.start();
        while (geschrieben < teil.size()) {
            const ssize_t n = ::write(m_fd, teil.constData() + geschrieben, teil.size() - geschrieben);
            if (n > 0) {
                geschrieben += n;
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            } else if (uhr.elapsed() > 2000) {
                return false;
            } else {
                // A full terminal buffer gives EAGAIN. Running the event loop lets the reader
                // drain it; the limit of 2 s counts for each piece anew.
                warten(1);
            }
        }
        if (pauseMs > 0 && pos + schritt < bytes.size())
            warten(pauseMs);
    }
    return true;
}

bool Geraetesimulator::zeileSenden(const QString& zeile, Zeilenende ende)
{
    return schreiben(alsAnsi(zeile) + endeBytes(ende));
}

bool Geraetesimulator::zeilenSenden(const QStringList& zeilen, Zeilenende ende, int pauseMs)
{
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (!zeileSenden(zeilen.at(i), ende))
            return false;
        if (pauseMs > 0 && i + 1 < zeilen.size())
            warten(pauseMs);
    }
    return true;
}

void Geraetesimulator::einlesen()
{
    char puffer[512];
    for (;;) {
        const ssize_t n = m_fd >= 0 ? ::read(m_fd, puffer, sizeof puffer) : -1;
        if (n <= 0)
            break;
        m_empfangen.append(puffer, n);
    }
}

QByteArray Geraetesimulator::empfangen(int mindestens, int wartezeitMs)
{
    // The buffer is not emptied by reading, so `mindestens` counts from the start: after 5 bytes
    // already collected, waiting for 5 more means asking for 10.
    wartenBis(
        [this, mindestens] {
            einlesen();
            anfragenBeantworten();
            return m_empfangen.size() >= mindestens;
        },
        wartezeitMs);
    return m_empfangen;
}

void Geraetesimulator::antwortenAuf(const QByteArray& anfrage, const QString& antwort, Zeilenende ende)
{
    nichtMehrAntworten();
    if (m_fd < 0)
        return;
    // A query sent before is not this one's.
    einlesen();
    m_beantwortet = m_empfangen.size();
    m_anfrage = anfrage;
    m_antwort = alsAnsi(antwort) + endeBytes(ende);
    m_melder = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_melder.get(), &QSocketNotifier::activated, [this] {
        einlesen();
        anfragenBeantworten();
    });
}

void Geraetesimulator::nichtMehrAntworten()
{
    m_melder.reset();
    m_anfrage.clear();
}

void Geraetesimulator::anfragenBeantworten()
{
    // An empty query means answering is off; searching for it would also match at the same offset
    // without end.
    if (m_anfrage.isEmpty())
        return;
    qsizetype i = 0;
    while ((i = m_empfangen.indexOf(m_anfrage, m_beantwortet)) >= 0) {
        // Moved on before the answer is sent: schreiben() may run the event loop and come back in
        // here, and would otherwise answer the same query twice.
        m_beantwortet = i + m_anfrage.size();
        schreiben(m_antwort);
    }
}

void Geraetesimulator::warten(int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    } while (uhr.elapsed() < ms);
}

bool Geraetesimulator::schritt(int restMs)
{
    // Returns without waiting once the time is used up, whereupon wartenBis() tests its condition
    // a last time.
    if (restMs <= 0)
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
    return true;
}

// Fields have to come in ascending columns: {1,"ab"},{5,"c"} gives "ab  c", but
// {1,"abcdef"},{4,"X"} cuts the line to "abcX".
QString Geraetesimulator::zeileAusFeldern(std::initializer_list<std::pair<int, QString>> teile)
{
    QString z;
    for (const auto& [spalte, text] : teile) {
        if (z.size() < spalte - 1)
            z += QString(spalte - 1 - z.size(), u' ');
        z = z.left(spalte - 1) + text;
    }
    return z;
}

QString Geraetesimulator::nullgefuellt(int n, int stellen)
{
    return QStringLiteral("%1").arg(n, stellen, 10, QChar(u'0'));
}
