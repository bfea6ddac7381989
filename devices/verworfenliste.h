#pragma once
// What the timing screen's notice lists until the operator has seen it: every device time that was
// not stored (course, start number, time and why, so that he can type it in), every time typed and
// not stored and every entry walked to and not taken over as a screen went, and the lines that could
// not be read. A time stays until seen, however many come; unreadable lines are noise and only count.
// A device time is marked with what the file says of the racer's run it was given up for
// (ZeitplatzStand): a time entered since, and it is no longer one to type; or he left that heat or
// race, and where he is now.
#include "devices/onlinezeit.h"
#include "devices/zeitplatzstand.h"

#include <QString>
#include <QStringList>
#include <vector>

class Verworfenliste {
public:
    // Unreadable entries kept at most; a run of them in a row counts on one entry.
    static constexpr int MaxUnlesbar = 3;

    // A time given up, as ZeitablageText writes it, with the racer's run it was given up for where
    // known; or a typed time not stored. `ungebunden`: the place it took, while its racer is not known
    // (the file could not be read): its text names the place until he is (binden).
    void zeit(const QString& text, const Zeitplatz& platz = {}, const Laufplatz& ungebunden = {});
    // The places of the times given up whose racer is not known yet.
    std::vector<Laufplatz> ungebundene() const;
    // The racer of the time given up at `ort` is known now: its text names him, and his run marks it.
    // How many changed.
    int binden(const Laufplatz& ort, const QString& text, const Zeitplatz& platz);
    // A device time held for its place of the course's running order, whose heat or race is not
    // listed yet: it is stored by itself once it is, and is none to type.
    void gehalten(const QString& text, const Laufplatz& platz);
    // What became of a held time once it waited no more.
    enum class Ausgang {
        Gespeichert,      // stored at its place
        NichtGespeichert, // its place had a result already, or nobody was there
        Unbekannt,        // done with before this program knew of it (a restart)
    };
    // The time held for `platz` waits no more; `kopf` names it with its place as the list has it now
    // (Haltekopf), `vermerk` says what became of it ("gespeichert für Startnummer 4"). How many were
    // waiting.
    int gehaltenErledigt(const Laufplatz& platz, const QString& kopf, const QString& vermerk, Ausgang ausgang);
    // The time held for `platz` is given up after all (its heat or race can no longer come): one to
    // type now, with `text`, in the place of its line; none waiting there: it joins the list.
    void gehaltenAufgegeben(const Laufplatz& platz, const QString& text);
    // An entry walked to (an outcome, a racer) and not taken over, as the screen went.
    void auswahl(const QString& text);
    // A line that could not be read, already shortened.
    void unlesbar(const QString& zeile);
    // What the file says now of the racer's run `platz`: every device time listed for that very run
    // takes it, but one marked as entered since keeps that mark. How many changed.
    int vermerken(const Zeitplatz& platz, const Zeitplatzstand& stand);
    // The runs of the device times listed and not marked as entered since, each once, to ask the file
    // about.
    std::vector<Zeitplatz> offenePlaetze() const;

    // Every entry as the notice shows it, the oldest first.
    QStringList zeilen() const;
    // The times alone (device times and typed ones, as given), for the box that lists them as the
    // screen goes.
    QStringList zeiten() const;
    // The same, by the headings of that box: the times still to be typed by hand (a device time whose
    // racer left its heat with that mark), the device times whose run has a time since (with the mark),
    // the entries walked to.
    QStringList offeneZeiten() const;
    QStringList vonHandZeiten() const;
    QStringList auswahlen() const;
    // The device times held that still wait for their heat or race, and those that wait no more by
    // what became of them.
    QStringList gehalteneZeiten() const;
    QStringList gehaltenErledigteZeiten(Ausgang ausgang) const;
    // That box: its title says what it lists above all (times to type, else entries walked to, else
    // times waiting, else times entered since, else held times by what became of them), each kind
    // under its heading. Empty when there is nothing to list.
    struct Schliesstext {
        QString titel, text;
    };
    Schliesstext schliesstext() const;
    bool leer() const { return m_eintraege.empty(); }
    // The operator has seen them all.
    void gesehen() { m_eintraege.clear(); }
    // He has seen the times and the entries walked to (a box listed them); the unreadable lines stay.
    void zeitenGesehen();

private:
    struct Eintrag {
        QString text;
        int unlesbar = 0; // 0: a time or an entry walked to; else the lines of a run of unreadable ones
        bool auswahl = false;
        Zeitplatzstand stand; // what the file says of the racer's run
        Zeitplatz platz;
        Laufplatz halteplatz; // a time held for this place
        QString erledigt;     // the held time waits no more: what became of it
        QString fundkopf;     // and the time with the place it found
        Ausgang ausgang = Ausgang::Gespeichert;
        Laufplatz ungebunden; // a time given up at this place, its racer not known yet
    };
    static bool haelt(const Eintrag& e) { return e.halteplatz.gesetzt(); }
    // The entry as the notice and the box show it.
    static QString gezeigt(const Eintrag& e);
    static bool istZeit(const Eintrag& e) { return e.unlesbar == 0 && !e.auswahl && !haelt(e); }
    static bool eingetragen(const Eintrag& e) { return e.stand.art == Zeitplatzstand::Art::Eingetragen; }
    std::vector<Eintrag> m_eintraege;
};
