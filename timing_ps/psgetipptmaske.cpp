#include "timing_ps/psgetipptmaske.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>

Zeitfeld* PSGetippteZeiten::feld(const PSZeitfeldort& f) const
{
    return m_rahmen[static_cast<size_t>(f.rahmen - 1)].zellwidgets(f.lauf, f.seite).zeit;
}

void PSGetippteZeiten::bearbeitet(int rahmen, int lauf, int seite, bool getippt)
{
    if (zeichnen)
        return;
    const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite);
    if (!ort)
        return;
    Eintrag* e = m_zeiten.finden(*ort);
    if (!e) {
        const HeatEintrag* heat = m_bild.eintrag(rahmen);
        if (!getippt || !heat)
            return;
        e = &m_zeiten.beginnen(*ort, *heat);
    }
    Zeiten::merken(*e, *feld({rahmen, lauf, seite}));
}

PSGetippteZeiten::Eintrag* PSGetippteZeiten::in(int rahmen, int lauf, int seite)
{
    if (m_zeiten.leer())
        return nullptr;
    const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite);
    return ort && m_bild.feldVon(*ort) ? m_zeiten.finden(*ort) : nullptr;
}

const PSGetippteZeiten::Eintrag* PSGetippteZeiten::in(int rahmen, int lauf, int seite) const
{
    return const_cast<PSGetippteZeiten*>(this)->in(rahmen, lauf, seite);
}

PSGetippteZeiten::Eintrag& PSGetippteZeiten::uebernehmen(const PSLaufort& ort, const HeatEintrag& heat,
                                                         const Textfeld& feld)
{
    Eintrag& e = m_zeiten.beginnen(ort, heat);
    Zeiten::merken(e, feld);
    return e;
}

std::vector<PSLaufort> PSGetippteZeiten::orte() const
{
    std::vector<PSLaufort> orte;
    for (const Eintrag& e : m_zeiten.eintraege())
        orte.push_back(e.ort);
    return orte;
}

void PSGetippteZeiten::rahmenZeichnen(int n, const std::function<void()>& zeichnenMit)
{
    std::vector<std::pair<Eintrag*, PSZeitfeldort>> hier;
    for (Eintrag& e : m_zeiten.eintraege())
        if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(e.ort); f && f->rahmen == n) {
            m_bild.offenHalten(n, f->lauf, f->seite);
            hier.emplace_back(&e, *f);
        }
    // A box with the cursor that the drawing takes out of use (its heat became locked) would hand
    // the cursor on to the next racer's box, in another heat: it rests on the frame instead.
    QWidget* rahmen = m_rahmen[static_cast<size_t>(n - 1)].rahmen;
    const QPointer<QWidget> vorher = QApplication::focusWidget();
    const bool fokusHier = vorher && rahmen && rahmen->isAncestorOf(vorher);
    zeichnen = true;
    zeichnenMit();
    if (fokusHier && (!vorher || !vorher->isEnabled() || !vorher->isVisible()))
        aufRahmen(n);
    for (const auto& [e, f] : hier) {
        Zeitfeld& box = *feld(f);
        // The cursor first: entering the box selects its whole text, the selection typed comes after.
        if (e->fokus && box.isEnabled() && !box.hasFocus())
            box.setFocus(Qt::OtherFocusReason);
        Zeiten::zurueck(*e, box);
    }
    zeichnen = false;
}

void PSGetippteZeiten::cursorZurueck(const PSLaufort& ort, int rahmen)
{
    if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(ort)) {
        Zeitfeld* box = feld(*f);
        if (box && box->isVisible() && box->isEnabled()) {
            box->setFocus(Qt::OtherFocusReason);
            box->ganzAuswaehlen();
            return;
        }
    }
    if (Eintrag* e = m_zeiten.finden(ort))
        e->fokus = false;
    aufRahmen(rahmen);
}

QStringList PSGetippteZeiten::verwaisteVergessen()
{
    QStringList gemeldet;
    const QWidget* fokus = QApplication::focusWidget();
    for (const PSLaufort& ort : orte()) {
        const std::optional<PSZeitfeldort> f = m_bild.feldVon(ort);
        Zeitfeld* box = f ? feld(*f) : nullptr;
        if (box && box->isEnabled())
            continue;
        const Eintrag& e = *m_zeiten.finden(ort);
        // His box is gone with him: what is typed next reaches no other racer.
        if (e.fokus)
            for (const PSRahmenwidgets& r : m_rahmen)
                if (fokus && r.rahmen && r.rahmen->isAncestorOf(fokus))
                    aufRahmen(1);
        if (!e.text.trimmed().isEmpty())
            gemeldet << QStringLiteral("Getippte Zeit nicht gespeichert – %1, Lauf %2, Startnummer %3, Eingabe "
                                       "„%4“: %5")
                            .arg(e.bild.bezeichnung)
                            .arg(ort.lauf)
                            .arg(ort.id == e.bild.id_teilnehmer1 ? e.bild.startnr1 : e.bild.startnr2)
                            .arg(e.text.trimmed())
                            .arg(box ? QStringLiteral("Der Heat ist inzwischen gesperrt, ein Läufer hat schon ein "
                                                      "Ergebnis in der nächsten Runde.")
                                     : QStringLiteral("Der Läufer fährt in diesem Rennen nicht mehr."));
        m_zeiten.vergessen(ort);
        if (box) {
            // A locked heat's box shows what is stored.
            zeichnen = true;
            box->setText(m_bild.zelle(f->rahmen, f->lauf, f->seite).text);
            box->setModified(false);
            zeichnen = false;
        }
    }
    return gemeldet;
}

void PSGetippteZeiten::aufRahmen(int rahmen)
{
    for (int n : {rahmen, 1})
        if (QWidget* r = m_rahmen[static_cast<size_t>(n - 1)].rahmen; r && r->isVisible()) {
            r->setFocus(Qt::OtherFocusReason);
            return;
        }
}
