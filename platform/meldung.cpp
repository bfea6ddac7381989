#include "platform/meldung.h"

#include <QDebug>

namespace {
// The installed interceptor (tests) and display (the main window): the program's only switches of
// this kind, set from above at start-up.
Meldungsabfang* g_abfang = nullptr;
Meldungsanzeige g_anzeige;

Antwort vorgabe(const Meldungsinhalt& m)
{
    switch (m.knoepfe) {
    case Meldungsknoepfe::Ok:
    case Meldungsknoepfe::OkAbbrechen: return Antwort::Ok;
    default: return Antwort::Ja;
    }
}
} // namespace

Meldungsabfang::Meldungsabfang(Beantworter antworten) : m_antworten(std::move(antworten)), m_vorher(g_abfang)
{
    g_abfang = this;
}

Meldungsabfang::~Meldungsabfang() { g_abfang = m_vorher; }

void Meldungsabfang::antwortenVormerken(std::vector<Antwort> antworten)
{
    m_vorgemerkt.insert(m_vorgemerkt.end(), antworten.begin(), antworten.end());
}

Antwort Meldungsabfang::beantworten(const Meldungsinhalt& m)
{
    m_meldungen.push_back(m);
    if (!m_vorgemerkt.empty()) {
        Antwort a = m_vorgemerkt.front();
        m_vorgemerkt.erase(m_vorgemerkt.begin());
        return a;
    }
    return m_antworten ? m_antworten(m) : vorgabe(m);
}

void MeldungsanzeigeSetzen(Meldungsanzeige anzeige) { g_anzeige = std::move(anzeige); }

Antwort Meldung(const QString& titel, const QString& text, Meldungssymbol symbol, Meldungsknoepfe knoepfe)
{
    const Meldungsinhalt inhalt{titel, text, symbol, knoepfe};
    if (g_abfang)
        return g_abfang->beantworten(inhalt);
    if (g_anzeige)
        return g_anzeige(inhalt);
    qWarning().noquote() << titel << "-" << text;
    return vorgabe(inhalt);
}
