#pragma once
// Times typed into a timing screen's boxes and not yet stored or thrown away, shared by both
// timing screens. Each belongs to the racer's run it was typed for (`Ort`, the screen's own key
// for it), wherever the frames show that run after a redraw, and keeps what the file held of his
// race when its first key went in (`Bild`). The store step is checked against that picture, never
// against one that a redraw, a device time or a re-read of the list brought since: a time another
// station stored meanwhile is not overwritten unseen, it is refused with a word.
#include "app/bewerbsschema.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskeneingabefeld.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

template <class Ort, class Bild>
class GetippteZeiten {
public:
    struct Eintrag {
        Ort ort;
        Bild bild;    // the file as the operator saw it at his first key
        QString text; // what the box held when it was last looked at
        int cursor = 0;
        int auswahlAnfang = -1; // -1: nothing selected
        int auswahlLaenge = 0;
        bool fokus = false; // the box had the cursor
        // Opened by the operator ("Zeit") and no key typed in it yet: the box stays open and his
        // through every redraw, showing what the file holds, and nothing is named or checked for it;
        // its picture is the one of its first key.
        bool nurGeoeffnet = false;
    };

    // The first key in the box showing `ort`: from now on its text is checked against `bild`. A run
    // typed for already keeps the picture of its first key.
    Eintrag& beginnen(const Ort& ort, const Bild& bild)
    {
        if (Eintrag* e = finden(ort)) {
            if (e->nurGeoeffnet) {
                e->nurGeoeffnet = false;
                e->bild = bild;
            }
            return *e;
        }
        // Member by member: the rest keep their defaults, which a brace list would have to repeat.
        Eintrag neu;
        neu.ort = ort;
        neu.bild = bild;
        m_eintraege.push_back(std::move(neu));
        return m_eintraege.back();
    }

    // The operator opened the box showing `ort` for typing ("Zeit"), the cursor in it: it stays open
    // and keeps the cursor wherever the frames show the run, until he leaves it or types (beginnen).
    Eintrag& oeffnen(const Ort& ort, const Bild& bild)
    {
        if (Eintrag* e = finden(ort))
            return *e;
        Eintrag neu;
        neu.ort = ort;
        neu.bild = bild;
        neu.fokus = true;
        neu.nurGeoeffnet = true;
        m_eintraege.push_back(std::move(neu));
        return m_eintraege.back();
    }

    Eintrag* finden(const Ort& ort)
    {
        const auto e =
            std::find_if(m_eintraege.begin(), m_eintraege.end(), [&](const Eintrag& x) { return x.ort == ort; });
        return e == m_eintraege.end() ? nullptr : &*e;
    }
    const Eintrag* finden(const Ort& ort) const { return const_cast<GetippteZeiten*>(this)->finden(ort); }

    // The file did not take it: kept against the same picture, to come back into its box whole and
    // selected, with the cursor, so that the time typed next replaces it. False when none is typed.
    bool wiederAnbieten(const Ort& ort)
    {
        Eintrag* e = finden(ort);
        if (!e)
            return false;
        e->auswahlAnfang = 0;
        e->auswahlLaenge = static_cast<int>(e->text.size());
        e->fokus = true;
        return true;
    }

    // Stored, refused or given up: the next key in that run's box starts afresh.
    void vergessen(const Ort& ort)
    {
        m_eintraege.erase(
            std::remove_if(m_eintraege.begin(), m_eintraege.end(), [&](const Eintrag& x) { return x.ort == ort; }),
            m_eintraege.end());
    }
    void leeren() { m_eintraege.clear(); }
    // The screen goes (Esc, its close button, another screen, the file or the program closing):
    // only the operator's Tab or click stores a typed time, so none is stored now, and none goes
    // unseen either: one line each for the notice, `wo` naming the racer's race, run or pair and
    // start number (empty: the box shows what the file holds, nothing to name). None is kept.
    template <class Wo>
    QStringList abgeben(const Wo& wo)
    {
        QStringList zeilen;
        for (const Eintrag& e : m_eintraege)
            if (const QString w = e.nurGeoeffnet ? QString() : wo(e); !w.isEmpty())
                zeilen << nichtGespeichert(
                    w, e.text,
                    QStringLiteral("Die Zeiterfassung wurde geschlossen, ohne dass die Zeit übernommen wurde."));
        m_eintraege.clear();
        return zeilen;
    }
    // One line of the notice for a time typed and not stored: where (`wo`), what was typed, why.
    static QString nichtGespeichert(const QString& wo, const QString& text, const QString& grund)
    {
        return QStringLiteral("Getippte Zeit nicht gespeichert – %1, Eingabe „%2“: %3").arg(wo, text.trimmed(), grund);
    }
    bool leer() const { return m_eintraege.empty(); }
    std::vector<Eintrag>& eintraege() { return m_eintraege; }
    const std::vector<Eintrag>& eintraege() const { return m_eintraege; }

    // What the box showing the run holds now, before a redraw overwrites it.
    static void merken(Eintrag& e, const Textfeld& feld)
    {
        e.text = feld.text();
        e.cursor = feld.cursorPosition();
        e.auswahlAnfang = feld.hasSelectedText() ? feld.selectionStart() : -1;
        e.auswahlLaenge = feld.hasSelectedText() ? static_cast<int>(feld.selectionLength()) : 0;
        e.fokus = feld.hasFocus();
    }

    // Back into `feld`, the box that shows the run now: the text, marked as typed, with the cursor
    // or the selection as it stood, and the cursor in the box when it had it.
    static void zurueck(const Eintrag& e, Textfeld& feld)
    {
        feld.setText(e.text);
        feld.setModified(true);
        if (e.auswahlAnfang >= 0)
            feld.setSelection(e.auswahlAnfang, e.auswahlLaenge);
        else
            feld.setCursorPosition(e.cursor);
        if (e.fokus && !feld.hasFocus())
            feld.setFocus(Qt::OtherFocusReason);
    }

private:
    std::vector<Eintrag> m_eintraege;
};

// Entries the operator walked to in a racer's box (his outcome, a team slot's racer) with the arrow
// keys or the wheel and that nothing has taken over yet, by the racer they were walked for. A redraw
// sets the box to what the file holds; the walk comes back into the box that shows him now, wherever
// that is, until the operator takes it over (Enter, leaving the box), puts the stored one back (Esc)
// or chooses another, and the screen going names it.
template <class Ort>
class OffeneAuswahlen {
public:
    struct Eintrag {
        Ort ort;
        int feld = 0;  // which of the racer's boxes, as the screen counts them
        QString text;  // the entry walked to
        QString zeile; // the line for the box of closing
    };

    // The operator's keys in `box`, the racer's box `feld`: its walk kept (`zeile` names it), or
    // forgotten once none is open.
    void merken(const Ort& ort, int feld, const Auswahlbox& box, const QString& zeile)
    {
        vergessen(ort, feld);
        if (box.offen())
            m_eintraege.push_back({ort, feld, box.currentText(), zeile});
    }
    // Taken over, put back or chosen anew.
    void vergessen(const Ort& ort, int feld)
    {
        std::erase_if(m_eintraege, [&](const Eintrag& e) { return e.ort == ort && e.feld == feld; });
    }
    // The walk back into `box`, which shows the racer's box `feld` as the file holds it now. Gone
    // where the box shows just that now, offers it no more, or takes nothing (a locked heat).
    void zeigen(const Ort& ort, int feld, Auswahlbox& box)
    {
        const auto e = std::find_if(m_eintraege.begin(), m_eintraege.end(),
                                    [&](const Eintrag& x) { return x.ort == ort && x.feld == feld; });
        if (e == m_eintraege.end())
            return;
        const int i = box.findText(e->text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0 || i == box.currentIndex() || !box.isEnabled()) {
            m_eintraege.erase(e);
            return;
        }
        box.offenZeigen(i);
    }
    // Every racer whose walk the frames may show.
    const std::vector<Eintrag>& eintraege() const { return m_eintraege; }
    // The screen goes: one line each for the box of closing; nothing of it is stored, none kept.
    QStringList abgeben()
    {
        QStringList zeilen;
        for (const Eintrag& e : m_eintraege)
            zeilen << e.zeile;
        m_eintraege.clear();
        return zeilen;
    }
    void leeren() { m_eintraege.clear(); }

private:
    std::vector<Eintrag> m_eintraege;
};

// One line of the same notice for an outcome the operator walked to in its box (the arrow keys, the
// wheel) and that nothing took over before the screen went: where (`wo`), the entry shown
// (`eintrag`, at list position `index`). It is not stored; he saw it on the screen.
inline QString AuswahlNichtUebernommen(const QString& wo, int index, const QString& eintrag)
{
    const bool aus = index == ErgNaS || index == ErgNiZ || index == ErgDis;
    return QStringLiteral("%1 „%2“ nicht übernommen – %3: Die Zeiterfassung wurde geschlossen, ohne dass die Auswahl "
                          "übernommen wurde.")
        .arg(aus ? QStringLiteral("Ausscheidung") : QStringLiteral("Ergebnis"), eintrag, wo);
}

// The same for a racer the operator walked to in a team slot's racer box: `wo` the race, the pair and
// the team, `eintrag` the racer shown.
inline QString LaeuferNichtUebernommen(const QString& wo, const QString& eintrag)
{
    return QStringLiteral("Läufer „%1“ nicht übernommen – %2: Die Zeiterfassung wurde geschlossen, ohne dass die "
                          "Auswahl übernommen wurde.")
        .arg(eintrag.trimmed(), wo);
}
