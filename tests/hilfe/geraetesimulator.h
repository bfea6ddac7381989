#pragma once
// A timing device for tests: socat joins two pseudo-terminals; the program opens one of them as
// its serial port (programSeite), the simulator writes the device's lines into the other
// (geraeteSeite) and reads what the program sends. Lines go out with a chosen line end and
// pacing; waits keep the event loop running, so the program's port sees the bytes as they come.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QSocketNotifier;

class Geraetesimulator {
public:
    enum class Zeilenende { CR, CRLF, LF, Keins };

    Geraetesimulator();
    ~Geraetesimulator();
    Geraetesimulator(const Geraetesimulator&) = delete;
    Geraetesimulator& operator=(const Geraetesimulator&) = delete;

    // Starts socat and opens the device side; false (with fehler()) when that fails.
    bool starten(int wartezeitMs = 5000);
    void beenden();
    bool laeuft() const;
    QString fehler() const { return m_fehler; }

    QString programSeite() const { return m_programSeite; }
    QString geraeteSeite() const { return m_geraeteSeite; }

    // Bytes as they are, in pieces of `stueck` bytes (0: all at once) with `pauseMs` between.
    bool schreiben(const QByteArray& bytes, int stueck = 0, int pauseMs = 0);
    // One line in Windows-1252 with its line end.
    bool zeileSenden(const QString& zeile, Zeilenende ende = Zeilenende::CR);
    // Several lines, `pauseMs` between them.
    bool zeilenSenden(const QStringList& zeilen, Zeilenende ende = Zeilenende::CR, int pauseMs = 0);

    // What the program has written so far, collected for up to `wartezeitMs` until at least
    // `mindestens` bytes are there.
    QByteArray empfangen(int mindestens, int wartezeitMs = 2000);

    // As a device does: each `anfrage` the program sends from now on is answered at once with the
    // line `antwort`, when the event loop sees it come, however long the program took to send it;
    // until nichtMehrAntworten().
    void antwortenAuf(const QByteArray& anfrage, const QString& antwort, Zeilenende ende = Zeilenende::CR);
    void nichtMehrAntworten();

    // A device line from fields at their 1-based columns, blanks between.
    static QString zeileAusFeldern(std::initializer_list<std::pair<int, QString>> teile);
    // n with leading zeros to `stellen` digits.
    static QString nullgefuellt(int n, int stellen);

    // Runs the event loop for `ms` milliseconds.
    static void warten(int ms);
    // Runs the event loop until `bedingung` holds or `ms` have passed; the result of `bedingung`.
    template <typename F>
    static bool wartenBis(F bedingung, int ms = 3000);

private:
    static bool schritt(int restMs);
    // Whatever the program has written, into m_empfangen.
    void einlesen();
    void anfragenBeantworten();

    QProcess m_socat;
    QString m_programSeite;
    QString m_geraeteSeite;
    QString m_fehler;
    int m_fd = -1;
    QByteArray m_empfangen;
    std::unique_ptr<QSocketNotifier> m_melder;
    QByteArray m_anfrage, m_antwort;
    qsizetype m_beantwortet = 0; // m_empfangen up to here has been answered
};

template <typename F>
bool Geraetesimulator::wartenBis(F bedingung, int ms)
{
    while (!bedingung()) {
        if (!schritt(ms))
            return bedingung();
        ms -= 5;
    }
    return true;
}
