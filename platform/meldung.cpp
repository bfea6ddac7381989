/*
 * Routes a message to whoever answers it: an installed interceptor first, then the display, and
 * with neither the text goes to the log and the standard answer is returned. Interceptors nest, as
 * each remembers the one before it and puts it back when destroyed, so they must go in the reverse
 * order of their making.
 */
#include "platform/meldung.h"

#include <QDebug>

namespace {
// The installed interceptor (tests) and display (the main window): the program's only switches of
// this kind, set from above at start-up.
Meldungsabfang* g_abfang = nullptr;
Meldungsanzeige g_anzeige;

// A test's operator confirms whatever is asked unless told otherwise, whichever button Enter presses.
Antwort bestaetigen(const Meldungsinhalt& m)
{
    return m.knoepfe == Meldungsknoepfe::Ok || m.knoepfe == Meldungsknoepfe::OkAbbrechen ? Antwort::Ok : Antwort::Ja;
}
} // namespace

Antwort Standardantwort(const Meldungsinhalt& m)
{
    if (m.standard)
        return *m.standard;
    switch (m.knoepfe) {
    case Meldungsknoepfe::Ok:
    case Meldungsknoepfe::OkAbbrechen: return Antwort::Ok;
    default: return Antwort::Ja;
    }
}

Meldungsabfang::Meldungsabfang(Beantworter antworten) : m_antworten(std::move(antworten)), m_vorher(g_abfang)
{
    g_abfang = this;
}

Meldungsabfang::~Meldungsabfang() { g_abfang = m_vorher; }

void Meldungsabfang::antwortenVormerken(std::vector<Antwort> antworten)
{
    m_vorgemerkt.insert(m_vorgemerkt.end(), antworten.begin(), antworten.end());
}

// Queued answers are used up first, one per message: with Nein and Ja queued, the third message
// goes to m_antworten or, if that is empty, to bestaetigen.
Antwort Meldungsabfang::beantworten(const Meldungsinhalt& m)
{
    m_meldungen.push_back(m);
    if (!m_vorgemerkt.empty()) {
        Antwort a = m_vorgemerkt.front();
        m_vorgemerkt.erase(m_vorgemerkt.begin());
        return a;
    }
    return m_antworten ? m_antworten(m) : bestaetigen(m);
}

void MeldungsanzeigeSetzen(Meldungsanzeige anzeige) { g_anzeige = std::move(anzeige); }

Antwort Meldung(const QString& titel, const QString& text, Meldungssymbol symbol, Meldungsknoepfe knoepfe,
                std::optional<Antwort> standard)
{
    const Meldungsinhalt inhalt{titel, text, symbol, knoepfe, standard};
    if (g_abfang)
        return g_abfang->beantworten(inhalt);
    if (g_anzeige)
        return g_anzeige(inhalt);
    qWarning().noquote() << titel << "-" << text;
    return Standardantwort(inhalt);
}

Antwort Sicherheitsfrage(const QString& titel, const QString& text)
{
    // Nein is the standard, so with neither interceptor nor display the question counts as
    // refused; bestaetigen ignores the standard and answers Ja.
    return Meldung(titel, text, Meldungssymbol::Keins, Meldungsknoepfe::JaNein, Antwort::Nein);
}
