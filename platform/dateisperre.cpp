#include "platform/dateisperre.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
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
