#include "platform/dateidienste.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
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
