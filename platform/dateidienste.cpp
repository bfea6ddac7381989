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
#include <sys/statfs.h>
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

namespace {

// File systems whose inode numbers are made up at each mount, from the order files are looked at:
// FAT and exFAT (sticks), FUSE (exFAT and NTFS drivers among others), SMB shares.
bool knotenWechselnd(const QByteArray& pfad)
{
    struct statfs fs {};
    if (::statfs(pfad.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44UL:     // msdos, vfat
    case 0x2011bab0UL: // exfat
    case 0x65735546UL: // fuse, fuseblk
    case 0xff534d42UL: // cifs
    case 0xfe534d42UL: // smb2
    case 0x517bUL:     // smb
        return true;
    default: return false;
    }
}

#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x4000U
#endif

// The mount a file was looked at on. The number the system gives a mount for good (Linux 6.8 on)
// is counted anew at each boot; the older one is given again once the mount is gone.
QString einhaengung(const struct statx& s)
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QByteArray start = f.open(QIODevice::ReadOnly) ? f.read(64).trimmed() : QByteArray();
    if (start.isEmpty())
        return {};
    if (s.stx_mask & STATX_MNT_ID_UNIQUE)
        return QString::fromLatin1(start) + QStringLiteral("/u") + QString::number(s.stx_mnt_id);
    if (s.stx_mask & STATX_MNT_ID)
        return QString::fromLatin1(start) + QLatin1Char('/') + QString::number(s.stx_mnt_id);
    return {};
}

} // namespace

Dateikennung DateikennungLesen(const QString& pfad)
{
    Dateikennung k;
    const QFileInfo info(pfad);
    k.pfad = info.canonicalFilePath();
    if (k.pfad.isEmpty())
        k.pfad = info.absoluteFilePath();
    const QByteArray name = QFile::encodeName(pfad);
    struct statx s {};
    if (::statx(AT_FDCWD, name.constData(), 0, STATX_INO | STATX_BTIME | STATX_MNT_ID_UNIQUE, &s) != 0)
        return k;
    k.geraet = (static_cast<quint64>(s.stx_dev_major) << 32) | s.stx_dev_minor;
    k.knoten = s.stx_ino;
    if (s.stx_mask & STATX_BTIME)
        k.geburt = static_cast<qint64>(s.stx_btime.tv_sec) * 1000000000 + s.stx_btime.tv_nsec;
    k.knotenWechselt = knotenWechselnd(name);
    if (k.knotenWechselt)
        k.einhaengung = einhaengung(s);
    return k;
}

bool DieselbeDatei(const Dateikennung& a, const Dateikennung& b)
{
    // An entry of an earlier version, or a file that could not be looked at: by its path.
    if (a.knoten == 0 || b.knoten == 0)
        return !a.pfad.isEmpty() && a.pfad == b.pfad;
    const bool geburten = a.geburt != 0 && b.geburt != 0;
    if (a.knotenWechselt || b.knotenWechselt) {
        // After another mount the inode number may be another's, and the device another's too: the
        // time the file was made tells it, by its path, or by its inode number within one mount (a
        // rename). Without that time only within the one mount both were seen on, at its path: a
        // file saved elsewhere under its name may get its inode number at the next mount.
        if (geburten)
            return a.geburt == b.geburt
                   && ((a.knoten == b.knoten && a.geraet == b.geraet) || (!a.pfad.isEmpty() && a.pfad == b.pfad));
        return a.knoten == b.knoten && a.geraet == b.geraet && !a.pfad.isEmpty() && a.pfad == b.pfad
               && !a.einhaengung.isEmpty() && a.einhaengung == b.einhaengung;
    }
    if (a.knoten != b.knoten)
        return false;
    // The time it was made tells a file from a later one that got its inode; where the file system
    // keeps none, the device does what it can.
    if (geburten)
        return a.geburt == b.geburt;
    return a.geraet == b.geraet;
}
