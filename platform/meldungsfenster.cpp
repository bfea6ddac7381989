#include "platform/meldungsfenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

Antwort MeldungsfensterZeigen(const Meldungsinhalt& inhalt)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(inhalt.titel);
    box.setText(inhalt.text);
    switch (inhalt.symbol) {
    case Meldungssymbol::Keins: box.setIcon(QMessageBox::NoIcon); break;
    case Meldungssymbol::Information: box.setIcon(QMessageBox::Information); break;
    case Meldungssymbol::Warnung:
    case Meldungssymbol::Ausrufezeichen: box.setIcon(QMessageBox::Warning); break;
    case Meldungssymbol::Frage: box.setIcon(QMessageBox::Question); break;
    case Meldungssymbol::Fehler: box.setIcon(QMessageBox::Critical); break;
    }
    switch (inhalt.knoepfe) {
    case Meldungsknoepfe::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Meldungsknoepfe::JaNein: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Meldungsknoepfe::OkAbbrechen: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Meldungsknoepfe::JaNeinAbbrechen:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (auto* ja = box.button(QMessageBox::Yes))
        ja->setText(QStringLiteral("&Ja"));
    if (auto* nein = box.button(QMessageBox::No))
        nein->setText(QStringLiteral("&Nein"));
    if (auto* abbr = box.button(QMessageBox::Cancel))
        abbr->setText(QStringLiteral("Abbrechen"));
    switch (box.exec()) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    case QMessageBox::Cancel: return Antwort::Abbrechen;
    default: return Antwort::Ok;
    }
}
