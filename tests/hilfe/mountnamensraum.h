#pragma once
// Mounts of a test's own: made in a mount namespace of the calling thread's own, so they never reach
// the machine's namespace and go when the thread (or the test's process) ends.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <sched.h>
#include <sys/mount.h>

// Gives the calling thread a mount namespace of its own (unshare() moves this thread only). Private:
// the machine's shared mounts would otherwise pass a mount made here back to its own namespace.
// False where the machine gives the test none (not root, a container).
inline bool EigenerMountNamensraum()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Whether a mount table of /proc (`tabelle`, "/proc/thread-self/mountinfo" for the calling
// thread's namespace) lists a mount at `ziel`.
inline bool Eingehaengt(const char* tabelle, const QString& ziel)
{
    QFile f(QString::fromLatin1(tabelle));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray punkt = QFile::encodeName(QFileInfo(ziel).canonicalFilePath());
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (const QList<QByteArray> felder = zeile.split(' '); felder.size() > 4 && felder[4] == punkt)
            return true;
    return false;
}
