#include "platform/maskenbausteine.h"

#include "platform/maskenauswahlbox.h"
#include "platform/maskenberichtsliste.h"
#include "platform/twips.h"
#include "setup/gruppen.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

QFont Arial(double punkte, bool fett)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

QFont MsSansSerif(bool fett)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(fett);
    return f;
}

Textfeld::Textfeld(QWidget* eltern, int hoechstlaenge, const QString& erlaubt)
    : QLineEdit(eltern), m_laenge(hoechstlaenge), m_erlaubt(erlaubt)
{
    setMaxLength(m_laenge);
    // Once the operator has shortened a longer text set by the program, the limit holds again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() <= m_laenge && maxLength() != m_laenge)
            setMaxLength(m_laenge);
    });
}

void Textfeld::setzen(const QString& text)
{
    setMaxLength(std::max<int>(m_laenge, static_cast<int>(text.size())));
    setText(text);
}

void Textfeld::keyPressEvent(QKeyEvent* ereignis)
{
    const QString t = ereignis->text();
    const bool zeichen = t.size() == 1 && t.at(0).isPrint() &&
                         !(ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (zeichen) {
        if (!m_erlaubt.isEmpty() && !m_erlaubt.contains(t.at(0)))
            return;
        if (text().size() - selectedText().size() + 1 > m_laenge)
            return;
    }
    QLineEdit::keyPressEvent(ereignis);
}

QLabel* Beschriftung(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite,
                     int hoehe)
{
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipsRect(links, oben, breite, hoehe));
    l->setFont(Arial(9));
    return l;
}

Textfeld* Eingabe(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe, int hoechstlaenge,
                  const QString& erlaubt)
{
    auto* e = new Textfeld(eltern, hoechstlaenge, erlaubt);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(TwipsRect(links, oben, breite, hoehe));
    e->setFont(Arial(9));
    return e;
}

QRadioButton* Option(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite,
                     int hoehe)
{
    auto* o = new QRadioButton(text, eltern);
    o->setObjectName(QString::fromLatin1(name));
    o->setGeometry(TwipsRect(links, oben, breite, hoehe));
    o->setFont(Arial(9));
    return o;
}

Auswahlbox* Auswahl(QWidget* eltern, const char* name, const QStringList& eintraege, int links, int oben, int breite)
{
    auto* a = new Auswahlbox(eltern);
    a->setObjectName(QString::fromLatin1(name));
    a->setEditable(true);
    a->setFont(Arial(9));
    a->addItems(eintraege);
    {
        // No entry is selected until the program or the operator chooses one.
        const QSignalBlocker sperre(a);
        a->setCurrentIndex(-1);
    }
    a->setGeometry(Twips(links), Twips(oben), Twips(breite), Twips(315));
    return a;
}

QCheckBox* Haken(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite, int hoehe)
{
    auto* h = new QCheckBox(text, eltern);
    h->setObjectName(QString::fromLatin1(name));
    h->setGeometry(TwipsRect(links, oben, breite, hoehe));
    h->setFont(Arial(9));
    return h;
}

QPushButton* Knopf(QWidget* eltern, const char* name, const QString& text, int links, int oben, int breite, int hoehe,
                   bool fett)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    k->setGeometry(TwipsRect(links, oben, breite, hoehe));
    k->setFont(MsSansSerif(fett));
    k->setAutoDefault(false);
    return k;
}

Berichtsliste* Liste(QWidget* eltern, const char* name, int links, int oben, int breite, int hoehe)
{
    auto* l = new Berichtsliste(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(TwipsRect(links, oben, breite, hoehe));
    l->setFont(Arial(8.25));
    return l;
}

QFrame* Rahmen(QWidget* eltern, const char* name, const QString& titel, int links, int oben, int breite, int hoehe)
{
    QFrame* r = new QFrame(eltern);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(TwipsRect(links, oben, breite, hoehe));
    if (!titel.isEmpty()) {
        r->setFrameShape(QFrame::Box);
        r->setFrameShadow(QFrame::Sunken);
        auto* kopf = new QLabel(titel, r);
        kopf->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Titel"));
        kopf->setFont(Arial(8));
        kopf->move(Twips(120), 0);
        kopf->adjustSize();
    }
    return r;
}

bool ListeSpeichern(const std::optional<Ablehnung>& ablehnung, const std::function<void()>& schreiben,
                    const QString& fehlertext)
{
    if (ablehnung) {
        Meldung(ablehnung->titel, ablehnung->text, ablehnung->symbol);
        return false;
    }
    try {
        schreiben();
    } catch (const Datenbankfehler& e) {
        Meldung(TitelSpeichernNichtMoeglich, fehlertext + e.text(), Meldungssymbol::Ausrufezeichen);
        return false;
    }
    return true;
}
