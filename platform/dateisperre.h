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
