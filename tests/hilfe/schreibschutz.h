#pragma once
// Files and disks that refuse writing, as a CD, a write-protected stick or a full disk do. Tests run
// as root, for whom permission bits do not bind: the immutable flag and a small tmpfs of their own
// do. Each says whether it could be made; a test skips when it could not (no rights, no support).
#include "tests/hilfe/mountnamensraum.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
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

// A tmpfs of `kilobytes` mounted on a new folder `pfad` while alive, in a mount namespace of the
// calling thread's own (a screen test drives its widgets on the main thread): it never reaches the
// machine's namespace and goes with the process, even when the test dies. Where none can be made
// (not root, a container), `grund()` says why.
class KleinesDateisystem {
public:
    KleinesDateisystem(const QString& pfad, int kilobytes) : m_pfad(QFile::encodeName(pfad))
    {
        QDir().mkpath(pfad);
        if (!EigenerMountNamensraum()) {
            m_grund = "kein eigener Mount-Namensraum auf dieser Maschine";
            return;
        }
        const QByteArray optionen = "size=" + QByteArray::number(kilobytes) + "k";
        m_bereit = ::mount("tmpfs", m_pfad.constData(), "tmpfs", 0, optionen.constData()) == 0;
        if (!m_bereit)
            m_grund = "kein tmpfs einzuhängen";
    }
    ~KleinesDateisystem()
    {
        // Lazily: the program may still hold a file there open.
        if (m_bereit)
            ::umount2(m_pfad.constData(), MNT_DETACH);
    }
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;
    bool bereit() const { return m_bereit; }
    const char* grund() const { return m_grund; }
    QString pfad() const { return QFile::decodeName(m_pfad); }

    // Fills every byte that is left with the file "fueller"; freigeben() removes it.
    void fuellen() const
    {
        QFile fueller(QDir(pfad()).filePath(QStringLiteral("fueller")));
        ASSERT_TRUE(fueller.open(QIODevice::WriteOnly));
        for (qint64 stueck = 65536; stueck > 0; stueck /= 2) {
            const QByteArray block(stueck, 'x');
            while (fueller.write(block) == stueck && fueller.flush()) {
            }
            fueller.close();
            ASSERT_TRUE(fueller.open(QIODevice::Append));
        }
    }
    void freigeben() const { QFile::remove(QDir(pfad()).filePath(QStringLiteral("fueller"))); }

private:
    QByteArray m_pfad;
    bool m_bereit = false;
    const char* m_grund = "";
};
