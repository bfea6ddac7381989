/*
 * Holds one list of entries in order of arrival and sorts them by what is set in them, not by a
 * stored kind: a count in `unlesbar`, the `auswahl` mark or a set `halteplatz`; an entry with none
 * of these is a time. New entries join at the end, while later news of a time (binden, vermerken,
 * gehaltenErledigt, gehaltenAufgegeben) changes its entry where it stands. The lists for the
 * notice and the closing box are filtered anew from these entries on each call, mostly through
 * gezeigt, so a changed mark shows at once.
 */
#include "devices/verworfenliste.h"

#include <algorithm>

void Verworfenliste::zeit(const QString& text, const Zeitplatz& platz, const Laufplatz& ungebunden)
{
    Eintrag e;
    e.text = text;
    e.platz = platz;
    e.ungebunden = ungebunden;
    m_eintraege.push_back(std::move(e));
}

// A place is listed once for each time given up there, so it can come twice; one call of binden
// settles all of them.
std::vector<Laufplatz> Verworfenliste::ungebundene() const
{
    std::vector<Laufplatz> l;
    for (const Eintrag& e : m_eintraege)
        if (istZeit(e) && e.ungebunden.gesetzt())
            l.push_back(e.ungebunden);
    return l;
}

// An unset `ort` changes nothing: without that test it would be compared with the empty
// `ungebunden` of times whose racer is known already.
int Verworfenliste::binden(const Laufplatz& ort, const QString& text, const Zeitplatz& platz)
{
    int n = 0;
    for (Eintrag& e : m_eintraege)
        if (istZeit(e) && ort.gesetzt() && e.ungebunden == ort) {
            e.text = text;
            e.platz = platz;
            // The old mark spoke of another run. Left as Eingetragen it would stick, since
            // vermerken passes such entries by.
            e.stand = {};
            e.ungebunden = {};
            ++n;
        }
    return n;
}

void Verworfenliste::gehalten(const QString& text, const Laufplatz& platz)
{
    Eintrag e;
    e.text = text;
    e.halteplatz = platz;
    m_eintraege.push_back(std::move(e));
}

// Takes all times waiting at this place, not just the first. `vermerk` must not be empty: an empty
// `erledigt` is what marks a time as still waiting.
int Verworfenliste::gehaltenErledigt(const Laufplatz& platz, const QString& kopf, const QString& vermerk,
                                     Ausgang ausgang)
{
    int n = 0;
    for (Eintrag& e : m_eintraege)
        if (haelt(e) && e.halteplatz == platz && e.erledigt.isEmpty()) {
            e.erledigt = vermerk;
            e.fundkopf = kopf;
            e.ausgang = ausgang;
            ++n;
        }
    return n;
}

void Verworfenliste::gehaltenAufgegeben(const Laufplatz& platz, const QString& text)
{
    const auto wartet = std::find_if(m_eintraege.begin(), m_eintraege.end(), [&](const Eintrag& e) {
        return haelt(e) && e.halteplatz == platz && e.erledigt.isEmpty();
    });
    if (wartet == m_eintraege.end()) {
        zeit(text);
        return;
    }
    // A fresh entry has no `halteplatz`, so istZeit takes it as a time to type. It has no `platz`
    // either: vermerken cannot mark it later.
    Eintrag e;
    e.text = text;
    *wartet = std::move(e);
}

void Verworfenliste::auswahl(const QString& text)
{
    Eintrag e;
    e.text = text;
    e.auswahl = true;
    m_eintraege.push_back(std::move(e));
}

void Verworfenliste::unlesbar(const QString& zeile)
{
    // Noise on the line: a run of unreadable lines counts on the entry of the last one.
    int lauf = 1;
    // Three unreadable lines in a row leave one entry with the third text and `unlesbar` 3; a time
    // between them ends the run, and the next such line starts again at 1.
    if (!m_eintraege.empty() && m_eintraege.back().unlesbar > 0) {
        lauf = m_eintraege.back().unlesbar + 1;
        m_eintraege.pop_back();
    }
    Eintrag e;
    e.text = zeile;
    e.unlesbar = lauf;
    m_eintraege.push_back(std::move(e));
    // Only noise makes room, never a time.
    const auto istUnlesbar = [](const Eintrag& x) { return x.unlesbar > 0; };
    // One call adds at most one such entry, so removing the oldest is enough to get back from 4 to
    // MaxUnlesbar.
    if (std::count_if(m_eintraege.begin(), m_eintraege.end(), istUnlesbar) > MaxUnlesbar)
        m_eintraege.erase(std::find_if(m_eintraege.begin(), m_eintraege.end(), istUnlesbar));
}

int Verworfenliste::vermerken(const Zeitplatz& platz, const Zeitplatzstand& stand)
{
    // By the run it was given up for, never by start number alone: the same racer's time of another
    // heat or run is not this one.
    if (!platz.gesetzt())
        return 0;
    // Only real changes count: the same `stand` given twice returns 0 the second time.
    int geaendert = 0;
    for (Eintrag& e : m_eintraege)
        if (istZeit(e) && e.platz == platz && !eingetragen(e) && e.stand != stand) {
            e.stand = stand;
            ++geaendert;
        }
    return geaendert;
}

// Times marked Verlassen are still asked about, as their run may yet get a time or its racer back.
// The order is that of first appearance.
std::vector<Zeitplatz> Verworfenliste::offenePlaetze() const
{
    std::vector<Zeitplatz> l;
    for (const Eintrag& e : m_eintraege)
        if (istZeit(e) && !eingetragen(e) && e.platz.gesetzt() && std::find(l.begin(), l.end(), e.platz) == l.end())
            l.push_back(e.platz);
    return l;
}

QString Verworfenliste::gezeigt(const Eintrag& e)
{
    if (e.unlesbar == 1)
        return QStringLiteral("Zeile nicht lesbar: %1").arg(e.text);
    // Both values go into one arg call, so a "%2" within the device's own text is not taken for a
    // placeholder.
    if (e.unlesbar > 1)
        return QStringLiteral("Zeile nicht lesbar: %1 (%2 Zeilen in Folge)").arg(e.text, QString::number(e.unlesbar));
    if (haelt(e))
        return e.erledigt.isEmpty()
                   ? e.text
                   : QStringLiteral("Zeit hat ihren Platz gefunden – %1 – %2").arg(e.fundkopf, e.erledigt);
    return e.stand.vermerk.isEmpty() ? e.text : e.text + QStringLiteral(" – ") + e.stand.vermerk;
}

QStringList Verworfenliste::zeilen() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        l << gezeigt(e);
    return l;
}

// Gives the texts without the marks gezeigt adds, and held times whether they still wait or not.
QStringList Verworfenliste::zeiten() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (istZeit(e) || haelt(e))
            l << e.text;
    return l;
}

QStringList Verworfenliste::gehalteneZeiten() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (haelt(e) && e.erledigt.isEmpty())
            l << gezeigt(e);
    return l;
}

QStringList Verworfenliste::gehaltenErledigteZeiten(Ausgang ausgang) const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (haelt(e) && !e.erledigt.isEmpty() && e.ausgang == ausgang)
            l << gezeigt(e);
    return l;
}

QStringList Verworfenliste::offeneZeiten() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (istZeit(e) && !eingetragen(e))
            l << gezeigt(e);
    return l;
}

QStringList Verworfenliste::vonHandZeiten() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (istZeit(e) && eingetragen(e))
            l << gezeigt(e);
    return l;
}

QStringList Verworfenliste::auswahlen() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (e.auswahl)
            l << e.text;
    return l;
}

Verworfenliste::Schliesstext Verworfenliste::schliesstext() const
{
    // In this order: what is still to do comes first, and the first kind listed names the box.
    const struct {
        QStringList zeilen;
        QString eine, mehrere, titel;
    } teile[] = {
        {offeneZeiten(), QStringLiteral("Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:"),
         QStringLiteral("Diese Zeiten wurden nicht gespeichert, bitte von Hand eintragen:"),
         QStringLiteral("Zeiten nicht gespeichert")},
        {auswahlen(), QStringLiteral("Diese Auswahl wurde nicht übernommen:"),
         QStringLiteral("Diese Auswahlen wurden nicht übernommen:"), QStringLiteral("Auswahl nicht übernommen")},
        {gehalteneZeiten(),
         QStringLiteral("Diese Zeit wartet auf ihren Platz und wird gespeichert, sobald er feststeht:"),
         QStringLiteral("Diese Zeiten warten auf ihren Platz und werden gespeichert, sobald er feststeht:"),
         QStringLiteral("Zeiten warten auf ihren Platz")},
        {vonHandZeiten(), QStringLiteral("Diese Zeit wurde inzwischen von Hand eingetragen:"),
         QStringLiteral("Diese Zeiten wurden inzwischen von Hand eingetragen:"),
         QStringLiteral("Zeiten inzwischen eingetragen")},
        {gehaltenErledigteZeiten(Ausgang::NichtGespeichert),
         QStringLiteral("Diese wartende Zeit hat ihren Platz gefunden und wurde nicht gespeichert:"),
         QStringLiteral("Diese wartenden Zeiten haben ihren Platz gefunden und wurden nicht gespeichert:"),
         QStringLiteral("Wartende Zeiten nicht gespeichert")},
        {gehaltenErledigteZeiten(Ausgang::Unbekannt), QStringLiteral("Diese wartende Zeit wartet nicht mehr:"),
         QStringLiteral("Diese wartenden Zeiten warten nicht mehr:"), QStringLiteral("Wartende Zeiten erledigt")},
        {gehaltenErledigteZeiten(Ausgang::Gespeichert), QStringLiteral("Diese wartende Zeit hat ihren Platz gefunden:"),
         QStringLiteral("Diese wartenden Zeiten haben ihren Platz gefunden:"),
         QStringLiteral("Wartende Zeiten gespeichert")},
    };
    // With two open times and one entry walked to, the title is that of the open times; their
    // plural heading comes first, then the singular one of the other. Unreadable lines have no
    // part here, so the text can be empty while leer() is false.
    Schliesstext s;
    QStringList text;
    for (const auto& t : teile) {
        if (t.zeilen.isEmpty())
            continue;
        if (s.titel.isEmpty())
            s.titel = t.titel;
        text << (t.zeilen.size() == 1 ? t.eine : t.mehrere) + QStringLiteral("\n\n") + t.zeilen.join(u'\n');
    }
    s.text = text.join(QStringLiteral("\n\n"));
    return s;
}

void Verworfenliste::zeitenGesehen()
{
    // Held times go too, even those still waiting: a later gehaltenErledigt finds none of them and
    // returns 0.
    std::erase_if(m_eintraege, [](const Eintrag& e) { return e.unlesbar == 0; });
}
