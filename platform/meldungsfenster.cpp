/*
 * Turns a Meldungsinhalt into a QMessageBox, runs it and translates the pressed button back into
 * an Antwort. The text is first cut to fit the box's screen; a non-empty `ganz` in the result
 * tells the display to add the details pane. Captions and the default button are set after the
 * buttons themselves, because both refer to buttons that must already be in the box.
 */
#include "platform/meldungsfenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

namespace {

// Short enough to wrap within the box on any screen.
constexpr int HoechstensZeichen = 1500;

} // namespace

Meldungskuerzung MeldungKuerzen(const QString& text, const QScreen* bildschirm)
{
    // Without a screen the limits are worked out for 800 x 600.
    const QRect flaeche = bildschirm ? bildschirm->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics schrift(QApplication::font("QMessageBox"));
    // The lines take at most a quarter of the screen's height; the rest is left for the details,
    // the buttons and the frame.
    const int zeilenPlatz = std::max(5, flaeche.height() / 4 / std::max(1, schrift.lineSpacing()));
    QString normal = text;
    // CR LF goes first; replacing single CRs before it would turn each CR LF into two line breaks.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList zeilen = normal.split(u'\n');
    // Trailing blank lines count neither towards the limit nor as further lines.
    while (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    if (text.size() <= HoechstensZeichen && zeilen.size() <= zeilenPlatz)
        return {text, {}};

    const int breite = std::clamp(flaeche.width() / 2, 200, 600);
    // One line is kept free for the count below: with room for 15 lines, a text of 40 shows 14 and
    // "… und 26 weitere Zeilen".
    const int gezeigt = std::min<int>(zeilenPlatz - 1, static_cast<int>(zeilen.size()));
    QStringList kopf;
    int zeichen = 0;
    // The character limit is tested before each line, so the last one taken may run past it.
    for (int i = 0; i < gezeigt && zeichen < HoechstensZeichen; ++i) {
        kopf << schrift.elidedText(zeilen.at(i), Qt::ElideRight, breite);
        zeichen += static_cast<int>(kopf.last().size());
    }
    const qsizetype weitere = zeilen.size() - kopf.size();
    if (weitere > 0)
        kopf << (weitere == 1 ? QStringLiteral("… und 1 weitere Zeile")
                              : QStringLiteral("… und %1 weitere Zeilen").arg(weitere));
    // A single line of 2000 characters also ends here: elided, without a count, but whole in
    // `ganz`.
    return {kopf.join(u'\n'), text};
}

Antwort MeldungsfensterZeigen(const Meldungsinhalt& inhalt)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(inhalt.titel);
    const Meldungskuerzung gezeigt = MeldungKuerzen(inhalt.text, box.screen());
    box.setText(gezeigt.text);
    // The whole of a long text scrolls in the details; the box keeps its size.
    if (!gezeigt.ganz.isEmpty()) {
        box.setDetailedText(gezeigt.ganz);
        // The text field exists only once the detailed text is set.
        if (auto* feld = box.findChild<QTextEdit*>())
            feld->setFixedHeight(std::max(100, box.screen()->availableGeometry().height() / 5));
    }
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
    // button() gives nullptr for a button the box does not have.
    if (auto* ja = box.button(QMessageBox::Yes))
        ja->setText(QStringLiteral("&Ja"));
    if (auto* nein = box.button(QMessageBox::No))
        nein->setText(QStringLiteral("&Nein"));
    if (auto* abbr = box.button(QMessageBox::Cancel))
        abbr->setText(QStringLiteral("Abbrechen"));
    switch (Standardantwort(inhalt)) {
    case Antwort::Ok: box.setDefaultButton(QMessageBox::Ok); break;
    case Antwort::Ja: box.setDefaultButton(QMessageBox::Yes); break;
    case Antwort::Nein: box.setDefaultButton(QMessageBox::No); break;
    case Antwort::Abbrechen: box.setDefaultButton(QMessageBox::Cancel); break;
    }
    // Escape or closing the window counts as Cancel where there is one, and as No in a Ja/Nein
    // box.
    switch (box.exec()) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    case QMessageBox::Cancel: return Antwort::Abbrechen;
    default: return Antwort::Ok;
    }
}
