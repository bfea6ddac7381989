#include "bracket/startnummernmaske.h"

#include "app/torvidafenster.h"
#include "bracket/teamauslosung.h"
#include "platform/datenbank.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString Unumkehrbar = QStringLiteral("\n\nAchtung: Diese Aktion kann nicht rückgängig gemacht werden!");

QFont schrift(const char* name, double groesse, bool fett = false)
{
    QFont f(QString::fromLatin1(name));
    f.setPointSizeF(groesse);
    f.setBold(fett);
    return f;
}

// Every button of the screen: named, placed, in MS Sans Serif 8.25.
QPushButton* knopf(QWidget* maske, const QString& text, const QString& name, const QRect& ort, bool fett = false)
{
    auto* k = new QPushButton(text, maske);
    k->setObjectName(name);
    k->setGeometry(ort);
    k->setFont(schrift("MS Sans Serif", 8.25, fett));
    return k;
}

bool nachfragen(const QString& titel, const QString& frage)
{
    return Meldung(titel, frage + Unumkehrbar, Meldungssymbol::Keins, Meldungsknoepfe::JaNein) == Antwort::Ja;
}

} // namespace

Startnummernmaske::Startnummernmaske(Torvida& fenster, Startnummernart art) : Maske(fenster), m_art(std::move(art)) { }

void Startnummernmaske::aufbauen()
{
    const Torvidazustand& z = zustand();
    const QString p = m_art.praefix + QStringLiteral("Startnummern_");
    const bool mitZeiten = z.AnzahlZeiten >= 1;

    if (z.StartnummernVorhanden) {
        auto* warnung =
            new QLabel(mitZeiten ? QStringLiteral("Achtung: es sind bereits Zeiten und Startnummern vorhanden!")
                                 : QStringLiteral("Achtung: es sind bereits Startnummern vorhanden!"),
                       this);
        warnung->setObjectName(QStringLiteral("Label001"));
        warnung->setGeometry(TwipsRect(480, 2600, 7000, 255));
        warnung->setFont(schrift("Arial", 9, true));
        QPalette farbe = warnung->palette();
        farbe.setColor(QPalette::WindowText, Qt::red);
        warnung->setPalette(farbe);

        auto* entfernen = knopf(this,
                                mitZeiten ? QStringLiteral("Zeiten + Startnummern entfernen")
                                          : QStringLiteral("Startnummern entfernen"),
                                p + QStringLiteral("entfernen"), TwipsRect(480, 3100, 3000, 375));
        connect(entfernen, &QPushButton::clicked, this, &Startnummernmaske::startnummernEntfernen);
    }

    m_behalten = new QCheckBox(QStringLiteral("Startnummern vom Import beibehalten"), this);
    m_behalten->setObjectName(p + QStringLiteral("behalten"));
    m_behalten->setGeometry(TwipsRect(480, 4600, 4500, 255));
    m_behalten->setFont(schrift("Arial", 9));
    m_behalten->setChecked(false);
    m_behalten->setVisible(z.ImportStartnummernVorhanden);

    auto* speichernKnopf = knopf(this,
                                 z.StartnummernVorhanden ? QStringLiteral("Startnummern neu vergeben (F2)")
                                                         : QStringLiteral("Startnummern vergeben (F2)"),
                                 p + QStringLiteral("speichern"), TwipsRect(480, 5200, 3000, 375), true);
    connect(speichernKnopf, &QPushButton::clicked, this, &Startnummernmaske::speichern);

    auto* schliessenKnopf = knopf(this, QStringLiteral("Schließen (Esc)"), p + QStringLiteral("verwerfen"),
                                  TwipsRect(5545, 5200, 1455, 375));
    connect(schliessenKnopf, &QPushButton::clicked, this, &Startnummernmaske::verwerfen);
}

void Startnummernmaske::speichern()
{
    Torvidazustand& z = zustand();
    try {
        if (m_art.zeitenZaehlen(*z.BewerbVerbindung) > 0
            && !nachfragen(QStringLiteral("Startnummern neu vergeben"),
                           QStringLiteral("Wollen Sie wirklich die Zeiten löschen und die Startnummern neu vergeben?")))
            return;
        if (const auto ablehnung = m_art.vergeben(z, m_behalten->isChecked())) {
            Meldung(TitelStartnummervergabe, *ablehnung, Meldungssymbol::Ausrufezeichen);
            return;
        }
    } catch (const Datenbankfehler& fehler) {
        // Nothing was kept: the whole assignment runs in one transaction.
        Meldung(TitelStartnummervergabe, fehler.text(), Meldungssymbol::Fehler);
        return;
    }
    verwerfen();
}

void Startnummernmaske::startnummernEntfernen()
{
    Torvidazustand& z = zustand();
    try {
        if (m_art.zeitenZaehlen(*z.BewerbVerbindung) > 0
            && !nachfragen(QStringLiteral("Startnummer entfernen"),
                           QStringLiteral("Wollen Sie wirklich die vorhandenen Zeiten und die Startnummern löschen?")))
            return;
        m_art.entfernen(z);
    } catch (const Datenbankfehler& fehler) {
        Meldung(QStringLiteral("Startnummer entfernen"), fehler.text(), Meldungssymbol::Fehler);
        return;
    }
    Torvida& f = fenster();
    f.menuesAuffrischen(m_art.menue);
    // Closes this screen and builds it again from the refreshed state.
    f.menuepunkt(QStringLiteral("BearbeitenStartnummern"));
}
