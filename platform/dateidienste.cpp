#include "platform/dateidienste.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

bool DateiGeoeffnet(const QString& pfad)
{
    struct stat datei {};
    if (::stat(QFile::encodeName(pfad).constData(), &datei) != 0)
        return false;
    // Every open file of a process shows as a link in /proc/<pid>/fd.
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool gefunden = false;
    while (dirent* p = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(p->d_name[0])))
            continue;
        const std::string fdOrdner = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = ::opendir(fdOrdner.c_str());
        if (!fds)
            continue; // gone, or another user's
        while (dirent* f = ::readdir(fds)) {
            struct stat offen {};
            if (f->d_name[0] != '.' && ::stat((fdOrdner + '/' + f->d_name).c_str(), &offen) == 0
                && offen.st_dev == datei.st_dev && offen.st_ino == datei.st_ino) {
                gefunden = true;
                break;
            }
        }
        ::closedir(fds);
        if (gefunden)
            break;
    }
    ::closedir(proc);
    return gefunden;
}

bool DateiSichern(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool DateiErsetzen(const QString& quelle, const QString& zielpfad)
{
    const QFileInfo info(zielpfad);
    const QString ziel = info.isSymLink() ? info.canonicalFilePath() : zielpfad;
    if (ziel.isEmpty())
        return false; // a link that leads nowhere
    const QByteArray q = QFile::encodeName(quelle);
    struct stat alt {};
    if (::stat(QFile::encodeName(ziel).constData(), &alt) == 0) {
        // A fresh file gets the process's defaults: a private file would become readable by all.
        if (::chmod(q.constData(), alt.st_mode & 07777) != 0)
            return false;
        // Owner and group as far as we may give them: another user's file keeps at least its group
        // when we belong to it.
        if (::chown(q.constData(), alt.st_uid, alt.st_gid) != 0) {
            [[maybe_unused]] const int nurGruppe = ::chown(q.constData(), static_cast<uid_t>(-1), alt.st_gid);
        }
        [[maybe_unused]] const int wieder = ::chmod(q.constData(), alt.st_mode & 07777); // chown clears set-id bits
    }
    if (::rename(q.constData(), QFile::encodeName(ziel).constData()) != 0)
        return false;
    // The new directory entry must reach the disk as well.
    const int fd = ::open(QFile::encodeName(QFileInfo(ziel).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

Lesestand BegrenztLesen(const QString& pfad, qint64 hoechstens, QByteArray& inhalt)
{
    inhalt.clear();
    const QByteArray name = QFile::encodeName(pfad);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT ? Lesestand::Fehlt : Lesestand::Unlesbar;
    if (!S_ISREG(info.st_mode) || info.st_size > hoechstens)
        return Lesestand::Unlesbar;
    // Not blocking, and looked at again once open: it may have been swapped since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Lesestand::Fehlt : Lesestand::Unlesbar;
    Lesestand stand = Lesestand::Gelesen;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > hoechstens) {
        stand = Lesestand::Unlesbar;
    } else {
        // One byte beyond the bound tells a file that grew meanwhile.
        const qint64 bis = hoechstens + 1;
        inhalt.resize(std::min<qint64>(info.st_size + 1, bis));
        qint64 gelesen = 0;
        while (gelesen < bis) {
            if (gelesen == inhalt.size())
                inhalt.resize(std::min<qint64>(2 * inhalt.size(), bis));
            const ssize_t n = ::read(fd, inhalt.data() + gelesen, static_cast<size_t>(inhalt.size() - gelesen));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                stand = Lesestand::Unlesbar;
                break;
            }
            if (n == 0)
                break;
            gelesen += n;
        }
        if (gelesen > hoechstens)
            stand = Lesestand::Unlesbar;
        inhalt.resize(stand == Lesestand::Gelesen ? gelesen : 0);
    }
    ::close(fd);
    return stand;
}

QString Beiseitelegen(const QString& pfad, const QString& endung)
{
    const QByteArray von = QFile::encodeName(pfad);
    for (int nr = 1; nr < 1000; ++nr) {
        const QString ziel = pfad + endung + (nr > 1 ? QString::number(nr) : QString());
        const QByteArray nach = QFile::encodeName(ziel);
        if (::renameat2(AT_FDCWD, von.constData(), AT_FDCWD, nach.constData(), RENAME_NOREPLACE) == 0)
            return ziel;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system without the no-replace rename: looked at first, then renamed.
        struct stat da {};
        if (::lstat(nach.constData(), &da) == 0)
            continue;
        return ::rename(von.constData(), nach.constData()) == 0 ? ziel : QString();
    }
    return {};
}

Dateikennung DateikennungLesen(const QString& pfad)
{
    Dateikennung k;
    const QFileInfo info(pfad);
    k.pfad = info.canonicalFilePath();
    if (k.pfad.isEmpty())
        k.pfad = info.absoluteFilePath();
    struct statx s {};
    if (::statx(AT_FDCWD, QFile::encodeName(pfad).constData(), 0, STATX_INO | STATX_BTIME, &s) != 0)
        return k;
    k.geraet = (static_cast<quint64>(s.stx_dev_major) << 32) | s.stx_dev_minor;
    k.knoten = s.stx_ino;
    if (s.stx_mask & STATX_BTIME)
        k.geburt = static_cast<qint64>(s.stx_btime.tv_sec) * 1000000000 + s.stx_btime.tv_nsec;
    return k;
}

bool DieselbeDatei(const Dateikennung& a, const Dateikennung& b)
{
    if (a.knoten == 0 || b.knoten == 0)
        return !a.pfad.isEmpty() && a.pfad == b.pfad;
    if (a.knoten != b.knoten)
        return false;
    // The time it was made tells a file from a later one that got its inode; where the file system
    // keeps none, the device does what it can.
    if (a.geburt != 0 && b.geburt != 0)
        return a.geburt == b.geburt;
    return a.geraet == b.geraet;
}
