#include "devices/verworfenliste.h"

#include <algorithm>

void Verworfenliste::zeit(const QString& text) { m_eintraege.push_back({text, 0}); }

void Verworfenliste::unlesbar(const QString& zeile)
{
    // Noise on the line: a run of unreadable lines counts on the entry of the last one.
    int lauf = 1;
    if (!m_eintraege.empty() && m_eintraege.back().unlesbar > 0) {
        lauf = m_eintraege.back().unlesbar + 1;
        m_eintraege.pop_back();
    }
    m_eintraege.push_back({zeile, lauf});
    // Only noise makes room, never a time.
    const auto istUnlesbar = [](const Eintrag& e) { return e.unlesbar > 0; };
    if (std::count_if(m_eintraege.begin(), m_eintraege.end(), istUnlesbar) > MaxUnlesbar)
        m_eintraege.erase(std::find_if(m_eintraege.begin(), m_eintraege.end(), istUnlesbar));
}

QStringList Verworfenliste::zeilen() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        l << (e.unlesbar == 0   ? e.text
              : e.unlesbar == 1 ? QStringLiteral("Zeile nicht lesbar: %1").arg(e.text)
                                : QStringLiteral("Zeile nicht lesbar: %1 (%2 Zeilen in Folge)")
                                      .arg(e.text, QString::number(e.unlesbar)));
    return l;
}

QStringList Verworfenliste::zeiten() const
{
    QStringList l;
    for (const Eintrag& e : m_eintraege)
        if (e.unlesbar == 0)
            l << e.text;
    return l;
}

void Verworfenliste::zeitenGesehen()
{
    std::erase_if(m_eintraege, [](const Eintrag& e) { return e.unlesbar == 0; });
}
