#pragma once
// A lock between programs (and threads) on a lock file that stays in place: the kernel releases it
// when its holder ends, a crash too, so a lock file left behind blocks no one.
#include <QString>

class Dateisperre {
public:
    explicit Dateisperre(QString pfad);
    ~Dateisperre();
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;

    // Takes the lock, waiting at most `ms` for a holder that is alive. False when it is held still,
    // or when the lock file cannot be made or is not a plain file (a link is never followed).
    bool nehmen(int ms);
    void freigeben();

private:
    QString m_pfad;
    int m_fd = -1;
};

// A help file of one's own among others of one kind: `muster` "ordner/Name.ext" gives
// "ordner/Name-XXXXXX.ext", made under a name no other holder has and locked while it lives, so
// that another holder's clearing never takes it; removed with its journal at the end. The kernel
// drops the lock when its holder ends, a crash too: what a crashed holder left, the next one clears.
class Hilfsdatei {
public:
    explicit Hilfsdatei(const QString& muster);
    ~Hilfsdatei();
    Hilfsdatei(const Hilfsdatei&) = delete;
    Hilfsdatei& operator=(const Hilfsdatei&) = delete;

    // False when none could be made (the folder missing or not writable).
    bool angelegt() const { return m_fd >= 0; }
    // Empty, ready to be written by its holder alone.
    const QString& pfad() const { return m_pfad; }

    // Removes the help files of `muster` and a file at `muster` itself, each with its journal, that
    // no holder locks.
    static void ResteEntfernen(const QString& muster);

private:
    QString m_pfad;
    int m_fd = -1;
};
