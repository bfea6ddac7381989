#pragma once
// Times typed into a timing screen's boxes and not yet stored or thrown away, shared by both
// timing screens. Each belongs to the racer's run it was typed for (`Ort`, the screen's own key
// for it), wherever the frames show that run after a redraw, and keeps what the file held of his
// race when its first key went in (`Bild`). The store step is checked against that picture, never
// against one that a redraw, a device time or a re-read of the list brought since: a time another
// station stored meanwhile is not overwritten unseen, it is refused with a word.
#include "app/bewerbsschema.h"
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
    };

    // The first key in the box showing `ort`: from now on its text is checked against `bild`. A run
    // typed for already keeps the picture of its first key.
    Eintrag& beginnen(const Ort& ort, const Bild& bild)
    {
        if (Eintrag* e = finden(ort))
            return *e;
        // Member by member: the rest keep their defaults, which a brace list would have to repeat.
        Eintrag neu;
        neu.ort = ort;
        neu.bild = bild;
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
            if (const QString w = wo(e); !w.isEmpty())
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
