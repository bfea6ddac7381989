/*
 * Builds the widgets of a screen from positions and sizes in twips. The factories create a widget
 * under `eltern`, and nearly all pass it through `platzieren`, which gives it name, geometry and
 * font in one go; `Rahmen` does its own placing and leaves the font alone. Qt's parent owns the
 * result, so the returned pointer is for wiring up, not for deleting. A widget made under a parent
 * already on screen stays hidden until it is shown.
 */
#include "platform/maskenbausteine.h"

#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Hands the widget back with its own type, so that a factory can create, place and return it in
// one expression.
template <typename W>
W* platzieren(W* w, const QString& name, int links, int oben, int breite, int hoehe, const QFont& schrift)
{
    Platzieren(w, name, links, oben, breite, hoehe, schrift);
    return w;
}

} // namespace

void Platzieren(QWidget* w, const QString& name, int links, int oben, int breite, int hoehe, const QFont& schrift)
{
    w->setObjectName(name);
    w->setGeometry(TwipsRect(links, oben, breite, hoehe));
    w->setFont(schrift);
}

// `punkte` may be a fraction but must be above zero: Qt refuses other sizes and keeps the font's
// own.
QFont Schrift(const QString& name, double punkte, bool fett)
{
    QFont f(name);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

QFont Arial(double punkte, bool fett) { return Schrift(QStringLiteral("Arial"), punkte, fett); }

QFont MsSansSerif(bool fett, double punkte) { return Schrift(QStringLiteral("MS Sans Serif"), punkte, fett); }

// Changes one colour role for all states, disabled included. Labels, check boxes and radio buttons
// draw their text with it; push buttons and edit fields use other roles and keep their colour.
void Textfarbe(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, farbe);
    w->setPalette(p);
}

QLabel* Beschriftung(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                     int hoehe)
{
    return platzieren(new QLabel(text, eltern), name, links, oben, breite, hoehe, Arial(9));
}

Textfeld* Eingabe(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe, int hoechstlaenge,
                  Zeichenfilter filter)
{
    return platzieren(new Textfeld(eltern, hoechstlaenge, filter), name, links, oben, breite, hoehe, Arial(9));
}

QRadioButton* Option(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                     int hoehe)
{
    return platzieren(new QRadioButton(text, eltern), name, links, oben, breite, hoehe, Arial(9));
}

Auswahlbox* Auswahl(QWidget* eltern, const QString& name, const QStringList& eintraege, int links, int oben, int breite,
                    int hoehe, bool editierbar)
{
    auto* a = new Auswahlbox(eltern);
    a->setEditable(editierbar);
    platzieren(a, name, links, oben, breite, hoehe, Arial(9));
    // A height of 0 or less asks for the box's natural height. The hint depends on font and
    // editability, so both are set before this.
    if (hoehe <= 0)
        a->resize(a->width(), a->sizeHint().height());
    a->addItems(eintraege);
    {
        // Filling an empty box makes Qt select entry 0; the box is to start with none, and without
        // signalling the change.
        const QSignalBlocker sperre(a);
        a->setCurrentIndex(-1);
    }
    return a;
}

QCheckBox* Haken(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite, int hoehe)
{
    return platzieren(new QCheckBox(text, eltern), name, links, oben, breite, hoehe, Arial(9));
}

QPushButton* Knopf(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                   int hoehe, bool fett)
{
    return Knopf(eltern, name, text, links, oben, breite, hoehe, MsSansSerif(fett));
}

QPushButton* Knopf(QWidget* eltern, const QString& name, const QString& text, int links, int oben, int breite,
                   int hoehe, const QFont& schrift)
{
    auto* k = platzieren(new QPushButton(text, eltern), name, links, oben, breite, hoehe, schrift);
    // In a dialog, Enter would otherwise press a button that merely has the focus or comes first.
    k->setAutoDefault(false);
    return k;
}

Berichtsliste* Liste(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe, double punkte)
{
    return platzieren(new Berichtsliste(eltern), name, links, oben, breite, hoehe, Arial(punkte));
}

QFrame* Rahmen(QWidget* eltern, const QString& name, const QString& titel, int links, int oben, int breite, int hoehe)
{
    auto* r = new QFrame(eltern);
    r->setObjectName(name);
    r->setGeometry(TwipsRect(links, oben, breite, hoehe));
    // Without a title the frame draws no border and only groups its children.
    if (!titel.isEmpty()) {
        r->setFrameShape(QFrame::Box);
        r->setFrameShadow(QFrame::Sunken);
        auto* kopf = new QLabel(titel, r);
        kopf->setObjectName(name + QStringLiteral("_Titel"));
        kopf->setFont(Arial(8));
        kopf->move(Twips(120), 0);
        // Measured after the font is set, as the text's size depends on it.
        kopf->adjustSize();
    }
    return r;
}

QGroupBox* Gruppenrahmen(QWidget* eltern, const QString& name, const QString& titel, int links, int oben, int breite,
                         int hoehe)
{
    return platzieren(new QGroupBox(titel, eltern), name, links, oben, breite, hoehe, Arial(8));
}
