#pragma once
// What the timing screen's notice lists until the operator has seen it: every device time that was
// not stored (course, start number, time and why, so that he can type it in) and the lines that could
// not be read. A time stays until seen, however many come; unreadable lines are noise and only count.

#include <QString>
#include <QStringList>
#include <vector>

class Verworfenliste {
public:
    // Unreadable entries kept at most; a run of them in a row counts on one entry.
    static constexpr int MaxUnlesbar = 3;

    // A time given up, as ZeitablageText writes it.
    void zeit(const QString& text);
    // A line that could not be read, already shortened.
    void unlesbar(const QString& zeile);

    // Every entry as the notice shows it, the oldest first.
    QStringList zeilen() const;
    // The times alone, for the box that lists them as the screen goes.
    QStringList zeiten() const;
    bool leer() const { return m_eintraege.empty(); }
    // The operator has seen them all.
    void gesehen() { m_eintraege.clear(); }
    // He has seen the times (a box listed them); the unreadable lines stay.
    void zeitenGesehen();

private:
    struct Eintrag {
        QString text;
        int unlesbar = 0; // 0: a time; else the lines of a run of unreadable ones
    };
    std::vector<Eintrag> m_eintraege;
};
