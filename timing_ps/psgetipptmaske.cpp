#include "timing_ps/psgetipptmaske.h"

#include "platform/maskenauswahlbox.h"
#include "timing_ps/heatausschnitt.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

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
    // The first key, also in a box only opened so far: checked against the heat as shown now.
    if (!e || (e->nurGeoeffnet && getippt)) {
        const HeatEintrag* heat = m_bild.eintrag(rahmen);
        if (!getippt || !heat)
            return;
        e = &m_zeiten.beginnen(*ort, *heat);
    }
    Zeiten::merken(*e, *feld({rahmen, lauf, seite}));
}

void PSGetippteZeiten::geoeffnetVergessen(const PSLaufort& ort)
{
    if (const Eintrag* e = m_zeiten.finden(ort); e && e->nurGeoeffnet)
        m_zeiten.vergessen(ort);
}

void PSGetippteZeiten::gewandert(int rahmen, int lauf, int seite)
{
    const std::optional<PSLaufort> ort = m_bild.laufort(rahmen, lauf, seite);
    const Auswahlbox* auss = m_rahmen[static_cast<size_t>(rahmen - 1)].zellwidgets(lauf, seite).auss;
    if (!ort || !auss)
        return;
    // Named as the frame shows him when he walks.
    const Heatrahmenbild& b = m_bild.bilder[static_cast<size_t>(rahmen - 1)];
    m_auswahlen.merken(*ort, 0, *auss,
                       AuswahlNichtUebernommen(wo(b.rennen, lauf, b.seite[static_cast<size_t>(seite)].startnr),
                                               auss->currentIndex(), auss->currentText()));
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

PSHeatausschnitt::Grenze PSGetippteZeiten::grenze() const
{
    PSHeatausschnitt::Grenze g;
    for (const Eintrag& e : m_zeiten.eintraege())
        if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(e.ort)) {
            const int i = m_bild.heatVon(f->rahmen);
            g.oben = std::min(g.oben, i);
            g.unten = std::max(g.unten, i);
        }
    return g;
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
        // A box only opened shows what the file holds, as the drawing left it.
        if (!e->nurGeoeffnet)
            Zeiten::zurueck(*e, box);
    }
    std::vector<PSLaufort> gewandert;
    for (const auto& a : m_auswahlen.eintraege())
        gewandert.push_back(a.ort);
    for (const PSLaufort& ort : gewandert)
        if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(ort); f && f->rahmen == n)
            if (Auswahlbox* auss = m_rahmen[static_cast<size_t>(n - 1)].zellwidgets(f->lauf, f->seite).auss)
                m_auswahlen.zeigen(ort, 0, *auss);
    zeichnen = false;
}

void PSGetippteZeiten::cursorZurueck(const PSLaufort& ort, int rahmen)
{
    if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(ort)) {
        Zeitfeld* box = feld(*f);
        // A box the file's row left closed (a time shown with " ": a device's, or any on the other
        // program's file) takes no keys: the cursor goes to his outcome box, where "Zeit" opens it.
        Auswahlbox* auss = m_rahmen[static_cast<size_t>(f->rahmen - 1)].zellwidgets(f->lauf, f->seite).auss;
        if (box && box->isReadOnly() && auss && auss->isVisible() && auss->isEnabled()) {
            auss->setFocus(Qt::OtherFocusReason);
            return;
        }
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
        Eintrag& e = *m_zeiten.finden(ort);
        // His box is gone with him: what is typed next reaches no other racer.
        if (e.fokus)
            for (const PSRahmenwidgets& r : m_rahmen)
                if (fokus && r.rahmen && r.rahmen->isAncestorOf(fokus))
                    aufRahmen(1);
        // Off the frames while the file still has him in the heat: the text goes with him and
        // comes back with his heat, without the cursor.
        if (!box && m_bild.imHeat(ort)) {
            e.fokus = false;
            continue;
        }
        if (!e.nurGeoeffnet && !e.text.trimmed().isEmpty())
            gemeldet << Zeiten::nichtGespeichert(wo(e), e.text, grund(box != nullptr));
        m_zeiten.vergessen(ort);
        if (box) {
            // A locked heat's box shows what is stored.
            zeichnen = true;
            box->setText(m_bild.zelle(f->rahmen, f->lauf, f->seite).text);
            box->setModified(false);
            zeichnen = false;
        }
    }
    // An outcome walked to for a racer the file no longer has in the heat goes with him.
    std::vector<PSLaufort> weg;
    for (const auto& a : m_auswahlen.eintraege())
        if (!m_bild.imHeat(a.ort))
            weg.push_back(a.ort);
    for (const PSLaufort& ort : weg)
        m_auswahlen.vergessen(ort, 0);
    return gemeldet;
}

QString PSGetippteZeiten::wo(const Eintrag& e)
{
    return wo(e.bild.bezeichnung, e.ort.lauf, e.ort.id == e.bild.id_teilnehmer1 ? e.bild.startnr1 : e.bild.startnr2);
}

QString PSGetippteZeiten::wo(const QString& heat, int lauf, const QString& startnr)
{
    return QStringLiteral("%1, Lauf %2, Startnummer %3").arg(heat).arg(lauf).arg(startnr);
}

PSGetippteZeiten::Abgabe PSGetippteZeiten::abgeben(const QWidget* fokus)
{
    if (const std::optional<PSZeitfeldort> f = getippteZelle(fokus))
        if (const std::optional<PSLaufort> ort = m_bild.laufort(f->rahmen, f->lauf, f->seite);
            ort && m_bild.eintrag(f->rahmen))
            uebernehmen(*ort, *m_bild.eintrag(f->rahmen),
                        *m_rahmen[static_cast<size_t>(f->rahmen - 1)].zellwidgets(f->lauf, f->seite).zeit);
    Abgabe a;
    a.zeiten = m_zeiten.abgeben([this](const Eintrag& e) {
        if (const std::optional<PSZeitfeldort> f = m_bild.feldVon(e.ort);
            f && e.text == m_bild.zelle(f->rahmen, f->lauf, f->seite).text)
            return QString();
        return wo(e);
    });
    a.auswahlen = offeneAuswahlen();
    return a;
}

QString PSGetippteZeiten::grund(bool gesperrt) const
{
    if (!gesperrt)
        return QStringLiteral("Der Läufer fährt in diesem Rennen nicht mehr.");
    // The other program's file has no next round: there only a run 1 without a time closes run 2.
    return m_bild.kandarel() ? QStringLiteral("Der Läufer ist inzwischen im 1. Lauf ausgeschieden und hat keinen "
                                              "2. Lauf.")
                             : QStringLiteral("Der Heat ist inzwischen gesperrt, ein Läufer hat schon ein Ergebnis "
                                              "in der nächsten Runde.");
}

void PSGetippteZeiten::aufRahmen(int rahmen)
{
    for (int n : {rahmen, 1})
        if (QWidget* r = m_rahmen[static_cast<size_t>(n - 1)].rahmen; r && r->isVisible()) {
            r->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void PSGetippteZeiten::laufzeitZeigen(const QString& feldname, const QString& text)
{
    const std::optional<PSZeitfeldort> ort = PSZeitfeldOrt(feldname);
    Zeitfeld* box = ort ? feld(*ort) : nullptr;
    // A time typed there stays as typed.
    if (!box || in(ort->rahmen, ort->lauf, ort->seite))
        return;
    const QScopedValueRollback<bool> zeichnend(zeichnen, true);
    // Cleared, the running time gives way to what is stored; a typed time stays.
    if (!text.isEmpty())
        box->setText(text);
    else if (laufzeitGezeigt(ort->rahmen, ort->lauf, ort->seite) || box->text().isEmpty())
        box->setText(m_bild.zelle(ort->rahmen, ort->lauf, ort->seite).text);
    m_bild.laufzeitSetzen(ort->rahmen, ort->lauf, ort->seite, text);
}

bool PSGetippteZeiten::laufzeitGezeigt(int n, int lauf, int s) const
{
    const QString& laufzeit = m_bild.laufzeit(n, lauf, s);
    const Zeitfeld* box = feld({n, lauf, s});
    return !laufzeit.isEmpty() && box && box->text() == laufzeit;
}

QString PSGetippteZeiten::zelltext(int n, int lauf, int s) const
{
    if (const PSGetippteZeiten::Eintrag* e = in(n, lauf, s); e && !e->nurGeoeffnet)
        return e->text;
    const Zeitfeld* box = feld({n, lauf, s});
    return box ? m_bild.zelltext(n, lauf, s, box->text()) : m_bild.zelle(n, lauf, s).text;
}

std::optional<std::pair<PSZeitfeldort, bool>> PSGetippteZeiten::zelleMit(const QWidget* w) const
{
    if (!w)
        return std::nullopt;
    for (int n = 1; n <= 4; ++n)
        for (int lauf = 1; lauf <= 2; ++lauf)
            for (int s = 0; s < 2; ++s) {
                const PSZellwidgets& c = m_rahmen[static_cast<size_t>(n - 1)].zellwidgets(lauf, s);
                const bool zeit = c.zeit && w == c.zeit;
                if (zeit || (c.auss && (w == c.auss || w == c.auss->lineEdit())))
                    return std::pair(PSZeitfeldort{n, lauf, s}, zeit);
            }
    return std::nullopt;
}

std::optional<PSGetippteZeiten::Fokusort> PSGetippteZeiten::fokusort() const
{
    const auto zelle = zelleMit(QApplication::focusWidget());
    if (!zelle)
        return std::nullopt;
    const auto& [f, zeit] = *zelle;
    const std::optional<PSLaufort> ort = m_bild.laufort(f.rahmen, f.lauf, f.seite);
    return ort ? std::optional<Fokusort>(Fokusort{*ort, zeit, f.rahmen}) : std::nullopt;
}

void PSGetippteZeiten::fokusFolgt(const std::optional<Fokusort>& f)
{
    if (!f)
        return;
    // The same heat in the frame: a box whose racers changed sides for run 2 keeps the cursor, so
    // that "time, Tab, time, Tab" goes on along the row (an outcome step takes its racer's box itself).
    const Heatrahmenbild& jetzt = m_bild.bilder[static_cast<size_t>(f->rahmen - 1)];
    if (m_bild.rahmenheats()[static_cast<size_t>(f->rahmen - 1)] >= 0 && jetzt.identitaet == f->ort.heat)
        return;
    QWidget* box = nullptr;
    if (const std::optional<PSZeitfeldort> feld = m_bild.feldVon(f->ort)) {
        const PSZellwidgets& c = m_rahmen[static_cast<size_t>(feld->rahmen - 1)].zellwidgets(feld->lauf, feld->seite);
        box = f->zeit ? static_cast<QWidget*>(c.zeit) : static_cast<QWidget*>(c.auss);
    }
    if (!box || !box->isEnabled() || !box->isVisible()) {
        aufRahmen(f->rahmen);
        return;
    }
    const QWidget* fokus = QApplication::focusWidget();
    const auto* auswahl = qobject_cast<const Auswahlbox*>(box);
    if (fokus != box && !(auswahl && fokus && fokus == auswahl->lineEdit()))
        box->setFocus(Qt::OtherFocusReason);
}

std::optional<PSZeitfeldort> PSGetippteZeiten::getippteZelle(const QWidget* fokus) const
{
    // Only the box with the cursor can hold typed text; the others show what is stored or a
    // running time.
    const auto zelle = zelleMit(fokus);
    if (!zelle || !zelle->second)
        return std::nullopt;
    const PSZeitfeldort& f = zelle->first;
    const Zeitfeld* box = feld(f);
    if (box->isReadOnly() || !box->isEnabled() || box->text() == m_bild.zelle(f.rahmen, f.lauf, f.seite).text
        || laufzeitGezeigt(f.rahmen, f.lauf, f.seite))
        return std::nullopt;
    return f;
}
