#include "devices/geraete.h"

#include "app/torvida.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

Geraetesteuerung::Geraetesteuerung(Torvida& fenster) : QObject(&fenster), m_fenster(fenster)
{
    SPort_r.setObjectName(QStringLiteral("SPort_r"));
    SPort_b.setObjectName(QStringLiteral("SPort_b"));
    TimyUSB_r.setObjectName(QStringLiteral("TimyUSB_r"));
    TimyUSB_b.setObjectName(QStringLiteral("TimyUSB_b"));
    connect(&fenster, &Torvida::laufzeitTakt, this, &Geraetesteuerung::laufzeitTakt);
}

void Geraetesteuerung::laufzeitTakt()
{
    QWidget* flaeche = m_fenster.maskenflaeche();
    LaufzeitTakt(m_fenster.zustand(), uhren, [flaeche](const QString& name, const QString& text) {
        if (auto* feld = flaeche->findChild<QLineEdit*>(name))
            feld->setText(text);
    });
}

void StreckeBelegtSetzen(Torvida& fenster, const QString& strecke, bool wert)
{
    Torvidazustand& z = fenster.zustand();
    const QString vorsatz = z.Bewerbsart == u"Team" ? QString() : QStringLiteral("PS");
    QWidget* flaeche = fenster.maskenflaeche();
    auto* auswahl = flaeche->findChild<QComboBox*>(vorsatz + QStringLiteral("HeatRennen"));
    auto* hoch = flaeche->findChild<QWidget*>(vorsatz + QStringLiteral("Heatnachoben"));
    auto* runter = flaeche->findChild<QWidget*>(vorsatz + QStringLiteral("Heatnachunten"));

    const auto freigabe = StreckeBelegtSetzen(z, strecke, wert, auswahl ? auswahl->currentIndex() : 0);
    if (!freigabe)
        return;
    if (hoch)
        hoch->setEnabled(freigabe->hoch);
    if (runter)
        runter->setEnabled(freigabe->runter);
    if (auswahl)
        auswahl->setEnabled(freigabe->auswahl);
}
