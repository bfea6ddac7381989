#include "platform/dateisperre.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Dateisperre::Dateisperre(QString pfad) : m_pfad(std::move(pfad)) {}

Dateisperre::~Dateisperre() { freigeben(); }

bool Dateisperre::nehmen(int ms)
{
    freigeben();
    // Never removed: a holder's lock sits on the file itself, and a file made anew would let a second
    // holder in beside one still waiting on the old.
    m_fd =
        ::open(QFile::encodeName(m_pfad).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        freigeben();
        return false;
    }
    const QDeadlineTimer frist(ms);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || frist.hasExpired()) {
            freigeben();
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void Dateisperre::freigeben()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    m_fd = -1;
}

namespace {

struct Musterteile {
    QString ordner, stamm, endung; // "ordner", "Name", ".ext"
};

Musterteile teile(const QString& muster)
{
    const QFileInfo info(muster);
    const QString name = info.fileName();
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt <= 0)
        return {info.path(), name, {}};
    return {info.path(), name.left(punkt), name.mid(punkt)};
}

// The open file is a plain file still at its name: nobody removed it or put another there.
bool nochDa(int fd, const QByteArray& pfad)
{
    struct stat offen {};
    struct stat da {};
    return ::fstat(fd, &offen) == 0 && ::lstat(pfad.constData(), &da) == 0 && S_ISREG(offen.st_mode)
           && offen.st_dev == da.st_dev && offen.st_ino == da.st_ino;
}

void mitJournalEntfernen(const QByteArray& pfad)
{
    ::unlink((pfad + "-journal").constData());
    ::unlink(pfad.constData());
}

// Locks the file at `pfad` without waiting (made when only its journal is left) and removes both.
void entfernenWennFrei(const QByteArray& pfad)
{
    const int fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nochDa(fd, pfad))
        mitJournalEntfernen(pfad);
    ::close(fd);
}

} // namespace

Hilfsdatei::Hilfsdatei(const QString& muster)
{
    const Musterteile t = teile(muster);
    const QByteArray endung = QFile::encodeName(t.endung);
    // Another holder's clearing may take a name between its making and its lock: then another name.
    for (int versuch = 0; versuch < 10 && m_fd < 0; ++versuch) {
        QByteArray name = QFile::encodeName(QDir(t.ordner).filePath(t.stamm + QStringLiteral("-XXXXXX") + t.endung));
        const int fd = ::mkostemps(name.data(), static_cast<int>(endung.size()), O_CLOEXEC);
        if (fd < 0)
            return;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nochDa(fd, name)) {
            m_fd = fd;
            m_pfad = QFile::decodeName(name);
            // A journal left under this name by a holder long gone would be taken for this file's.
            ::unlink((name + "-journal").constData());
        } else {
            ::close(fd);
        }
    }
}

Hilfsdatei::~Hilfsdatei()
{
    if (m_fd < 0)
        return;
    mitJournalEntfernen(QFile::encodeName(m_pfad));
    ::close(m_fd); // releases the lock
}

void Hilfsdatei::ResteEntfernen(const QString& muster)
{
    const Musterteile t = teile(muster);
    const QRegularExpression art(QStringLiteral("^") + QRegularExpression::escape(t.stamm)
                                 + QStringLiteral("(-[A-Za-z0-9]{6})?") + QRegularExpression::escape(t.endung)
                                 + QStringLiteral("(-journal)?$"));
    const QDir ordner(t.ordner);
    QStringList namen;
    for (const QString& n : ordner.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = art.match(n);
        if (!m.hasMatch())
            continue;
        const QString datei = m.captured(2).isEmpty() ? n : n.chopped(m.captured(2).size());
        if (!namen.contains(datei))
            namen << datei;
    }
    for (const QString& n : namen)
        entfernenWennFrei(QFile::encodeName(ordner.filePath(n)));
}
