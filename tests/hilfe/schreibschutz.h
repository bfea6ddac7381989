#pragma once
// Files and disks that refuse writing, as a CD, a write-protected stick or a full disk do. Tests run
// as root, for whom permission bits do not bind: the immutable flag and a small tmpfs of their own
// do. Each says whether it could be made; a test skips when it could not (no rights, no support).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// While alive, the file or folder can be neither written nor deleted, by root neither.
class Unveraenderlich {
public:
    explicit Unveraenderlich(const QString& pfad) : m_pfad(QFile::encodeName(pfad)) { m_gesetzt = setzen(true); }
    ~Unveraenderlich()
    {
        if (m_gesetzt)
            setzen(false);
    }
    Unveraenderlich(const Unveraenderlich&) = delete;
    Unveraenderlich& operator=(const Unveraenderlich&) = delete;
    bool gesetzt() const { return m_gesetzt; }

private:
    bool setzen(bool an) const
    {
        const int fd = ::open(m_pfad.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = an ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QByteArray m_pfad;
    bool m_gesetzt = false;
};

// A tmpfs of `kilobytes` mounted on a new folder `pfad` while alive.
class KleinesDateisystem {
public:
    KleinesDateisystem(const QString& pfad, int kilobytes) : m_pfad(QFile::encodeName(pfad))
    {
        QDir().mkpath(pfad);
        const QByteArray optionen = "size=" + QByteArray::number(kilobytes) + "k";
        m_bereit = ::mount("tmpfs", m_pfad.constData(), "tmpfs", 0, optionen.constData()) == 0;
    }
    ~KleinesDateisystem()
    {
        if (m_bereit)
            ::umount2(m_pfad.constData(), MNT_DETACH);
    }
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;
    bool bereit() const { return m_bereit; }

private:
    QByteArray m_pfad;
    bool m_bereit = false;
};
