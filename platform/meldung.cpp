#include "platform/meldung.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
// The installed interceptor: the program's only switch of this kind, set by tests alone.
Meldungsabfang* g_abfang = nullptr;

Antwort vorgabe(const Meldungsinhalt& m)
{
    switch (m.knoepfe) {
    case Meldungsknoepfe::Ok:
    case Meldungsknoepfe::OkAbbrechen:
        return Antwort::Ok;
    default:
        return Antwort::Ja;
    }
}
} // namespace

Meldungsabfang::Meldungsabfang(Beantworter antworten)
    : m_antworten(std::move(antworten)), m_vorher(g_abfang)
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

Antwort Meldung(const QString& titel, const QString& text, Meldungssymbol symbol, Meldungsknoepfe knoepfe)
{
    Meldungsinhalt inhalt{titel, text, symbol, knoepfe};
    if (g_abfang)
        return g_abfang->beantworten(inhalt);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titel);
    box.setText(text);
    switch (symbol) {
    case Meldungssymbol::Keins: box.setIcon(QMessageBox::NoIcon); break;
    case Meldungssymbol::Information: box.setIcon(QMessageBox::Information); break;
    case Meldungssymbol::Warnung:
    case Meldungssymbol::Ausrufezeichen: box.setIcon(QMessageBox::Warning); break;
    case Meldungssymbol::Frage: box.setIcon(QMessageBox::Question); break;
    case Meldungssymbol::Fehler: box.setIcon(QMessageBox::Critical); break;
    }
    switch (knoepfe) {
    case Meldungsknoepfe::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Meldungsknoepfe::JaNein: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Meldungsknoepfe::OkAbbrechen: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Meldungsknoepfe::JaNeinAbbrechen:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (auto* ja = box.button(QMessageBox::Yes)) ja->setText(QStringLiteral("&Ja"));
    if (auto* nein = box.button(QMessageBox::No)) nein->setText(QStringLiteral("&Nein"));
    if (auto* abbr = box.button(QMessageBox::Cancel)) abbr->setText(QStringLiteral("Abbrechen"));
    switch (box.exec()) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    case QMessageBox::Cancel: return Antwort::Abbrechen;
    default: return Antwort::Ok;
    }
}
