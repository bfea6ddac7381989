#include "timing_team/teamrahmenmaske.h"

#include "app/maskenteile.h"
#include "app/zeitfeldmaske.h"
#include "app/zeittext.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

const QColor Rot(255, 0, 0);
const QColor Blau(0, 0, 255);
const QColor Hellrot(255, 219, 219);
const QColor Hellblau(219, 219, 255);
const QColor Siegergruen(0, 255, 0);

QColor fensterfarbe() { return QPalette().color(QPalette::Base); }
QColor eingabefarbe() { return QPalette().color(QPalette::ToolTipBase); }
QColor knopffarbe() { return QPalette().color(QPalette::Button); }

QPalette mitFarbe(QPalette p, const QColor& farbe, const QColor& schrift)
{
    for (auto rolle : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(rolle, farbe);
    if (schrift.isValid())
        for (auto rolle : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(rolle, schrift);
    return p;
}

// Set only where it changes: every redisplay paints every box, and a palette set costs more than
// all the rest of a box.
void paletteSetzen(QWidget* w, const QPalette& p)
{
    if (!(p == w->palette()) || !w->testAttribute(Qt::WA_SetPalette))
        w->setPalette(p);
    w->setAutoFillBackground(true);
}

void hintergrund(QWidget* w, const QColor& farbe, const QColor& schrift = QColor())
{
    paletteSetzen(w, mitFarbe(w->palette(), farbe, schrift));
}

// A time box's colour of state. Disabled, in a locked race, it looks like the outcome boxes
// beside it, whatever colour it had.
void zeitfeldHintergrund(QWidget* w, const QColor& farbe)
{
    QPalette p = mitFarbe(w->palette(), farbe, QColor());
    const QPalette system = QApplication::palette();
    for (auto rolle : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(QPalette::Disabled, rolle, system.color(QPalette::Disabled, rolle));
    paletteSetzen(w, p);
}

// The racer box's entries and selection; filled anew only where its entries changed, or where the
// operator typed over the entry shown.
void laeuferZeigen(Auswahlbox* box, const QStringList& eintraege, int index)
{
    const int jetzt = box->currentIndex();
    const QString gezeigt = jetzt >= 0 ? box->itemText(jetzt) : QString();
    if (box->eintraege() != eintraege || (box->lineEdit() && box->lineEdit()->text() != gezeigt)) {
        box->clear();
        box->addItems(eintraege);
    }
    box->auswahlSetzen(index);
}

QLabel* label(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe, const QFont& schrift,
              Qt::Alignment ausrichtung = Qt::AlignHCenter | Qt::AlignTop)
{
    QLabel* l = Beschriftung(eltern, name, QString(), links, oben, breite, hoehe);
    l->setFont(schrift);
    l->setAlignment(ausrichtung);
    return l;
}

Auswahlbox* combo(QWidget* eltern, const QString& name, int links, int oben, int breite, const QFont& schrift)
{
    Auswahlbox* c = Auswahl(eltern, name, {}, links, oben, breite, 330);
    c->setFont(schrift);
    EintragZuBuchstabeVerbinden(*c);
    // Racer and outcome are stored as chosen: an entry walked to counts once left, so that a key
    // pressed in passing changes no result.
    c->erstBeimVerlassenSetzen(true);
    return c;
}

// The course-swap picture: the two course colours crossed by a double arrow.
QPixmap wechselbild()
{
    QPixmap bild(19, 19);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.fillRect(1, 1, 8, 17, Rot);
    p.fillRect(10, 1, 8, 17, Blau);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 9, 14, 9);
    p.drawLine(4, 9, 7, 6);
    p.drawLine(4, 9, 7, 12);
    p.drawLine(14, 9, 11, 6);
    p.drawLine(14, 9, 11, 12);
    return bild;
}

QChar seitenbuchstabe(int s) { return s == 1 ? u'l' : u'r'; }

void kursfarbe(Auswahlbox* laeufer, QChar kurs) { hintergrund(laeufer, kurs == u'r' ? Rot : Blau, Qt::white); }

} // namespace

void TeamRahmen::bauen(QWidget* eltern, int f, int paare, QObject* filter, const TeamZellereignisse& ereignisse)
{
    m_paare = paare;
    const int y0 = paare == 5 ? 120 : 240;
    rahmen = Rahmen(eltern, QStringLiteral("FrameHeat%1").arg(f), QString(), 240, f == 1 ? 720 : 4820, 13695, 3855);
    hintergrund(rahmen, Qt::white);
    // A click on a locked box, a label or the bare frame takes the cursor out of the box that had
    // it, so that what is typed next changes no race.
    rahmen->setFocusPolicy(Qt::ClickFocus);
    m_rennen = label(rahmen, QStringLiteral("Heat%1Rennen").arg(f), 2280, y0, 9255, 375, Arial(14, true));
    wechsel = label(rahmen, QStringLiteral("Heat%1Color").arg(f), 70, 90, 0, 0, Arial(9));
    wechsel->resize(19, 19); // the picture's own size
    wechsel->setPixmap(wechselbild());
    wechsel->setCursor(Qt::PointingHandCursor);
    wechsel->installEventFilter(filter);
    for (int s = 1; s <= 2; ++s) {
        const auto i = static_cast<size_t>(s - 1);
        m_teamRahmen[i] = Rahmen(rahmen, QStringLiteral("FrameHeat%1Team%2").arg(f).arg(seitenbuchstabe(s)), QString(),
                                 s == 1 ? 360 : 7080, y0 + 480, 6255, 735);
        hintergrund(m_teamRahmen[i], knopffarbe());
        m_team[i] = label(m_teamRahmen[i], QStringLiteral("Heat%1Team%2").arg(f).arg(seitenbuchstabe(s)), 70, 70, 6115,
                          595, Arial(12, true), Qt::AlignCenter);
    }
    for (int k = 1; k <= paare; ++k) {
        const int t = y0 + 1320 + 360 * (k - 1);
        // Created from left to right, which is also the tab order: left racer, outcome, time, the
        // pair result, then the right time, outcome and racer. So Tab leads from time to time.
        auto zelleBauen = [&](int s, int laeuferLinks, int aussLinks, int zeitLinks) {
            TeamZelle& c = zelle(k, s);
            const QChar sb = seitenbuchstabe(s);
            auto laeufer = [&] {
                c.laeufer = combo(rahmen, QStringLiteral("Heat%1Teilnehmer%2%3").arg(f).arg(k).arg(sb), laeuferLinks, t,
                                  4080, Arial(9, true));
                c.laeufer->beiAuswahl = [e = ereignisse.laeuferGewaehlt, k, s] { e(k, s); };
                if (const auto gewandert = ereignisse.gewandert)
                    c.laeufer->beiWanderung = [gewandert, k, s] { gewandert(k, s, TeamFeld::Laeufer); };
            };
            auto auss = [&] {
                c.auss =
                    combo(rahmen, QStringLiteral("Heat%1Auss%2%3").arg(f).arg(k).arg(sb), aussLinks, t, 750, Arial(9));
                c.auss->setEnabled(false);
                // "1:0" typed key by key decides the pair once.
                c.auss->buchstabierenOhneNeuwahl(true);
                c.auss->beiAuswahl = [e = ereignisse.ergebnisGewaehlt, k, s] { e(k, s); };
                if (const auto gewandert = ereignisse.gewandert)
                    c.auss->beiWanderung = [gewandert, k, s] { gewandert(k, s, TeamFeld::Auss); };
            };
            auto zeit = [&] {
                c.zeit = new Zeitfeld(rahmen);
                Platzieren(c.zeit, Zeitfeldname(f, k, s), zeitLinks, t, 735, 285, Arial(9));
                c.zeit->setAlignment(Qt::AlignRight);
                // After the box has handled its own loss of focus, so that one sent back to it
                // (an unreadable time) gets a working cursor.
                c.zeit->beiVerlassen = [e = ereignisse.zeitVerlassen, k, s] { e(k, s); };
                QObject::connect(c.zeit, &QLineEdit::textEdited, rahmen,
                                 [e = ereignisse.zeitGetippt, k, s] { e(k, s); });
            };
            if (s == 1) {
                laeufer();
                auss();
                zeit();
            } else {
                zeit();
                auss();
                laeufer();
            }
        };
        zelleBauen(1, 360, 4545, 5400);
        m_erg[static_cast<size_t>(k - 1)] =
            label(rahmen, QStringLiteral("Heat%1Erg%2").arg(f).arg(k), 6360, t, 975, 285, Arial(10, true));
        zelleBauen(2, 9255, 8400, 7560);
    }
    const int T = y0 + 1320 + 360 * paare;
    m_teamzeit[0] = label(rahmen, QStringLiteral("Heat%1Zeitl").arg(f), 5160, T + 50, 975, 285, Arial(10));
    m_punkte = label(rahmen, QStringLiteral("Heat%1Erg").arg(f), 6360, T, 975, 375, Arial(14, true));
    m_teamzeit[1] = label(rahmen, QStringLiteral("Heat%1Zeitr").arg(f), 7560, T + 50, 975, 285, Arial(10));
}

void TeamRahmen::zeigen(Rennanzeige a)
{
    m_rennen->setText(a.titel);
    m_team[0]->setText(a.team1);
    m_team[1]->setText(a.team2);
    for (int k = 0; k < static_cast<int>(a.paare.size()); ++k) {
        const auto kk = static_cast<size_t>(k);
        for (int s = 0; s < 2; ++s) {
            const Laeuferfeld& lf = a.paare[kk][static_cast<size_t>(s)];
            TeamZelle& c = zellen[kk][static_cast<size_t>(s)];
            laeuferZeigen(c.laeufer, lf.laeufer, lf.laeuferIndex);
            kursfarbe(c.laeufer, a.kurs[kk][static_cast<size_t>(s)]);
            c.auss->auswahlSetzen(lf.ergcode);
            c.auss->setEnabled(a.paarAktiv[kk]);
            // Setting a text drops the selection and puts the caret at its end: a box the operator
            // is in keeps the text as he left it when it shows the same, and shows another time
            // whole and selected, as entering it does, so that the time typed next replaces it.
            if (c.zeit->text() != lf.zeittext) {
                c.zeit->setText(lf.zeittext);
                if (c.zeit->hasFocus())
                    c.zeit->ganzAuswaehlen();
            }
            c.zeit->setModified(false);
            c.laufzeit.clear();
            c.zeit->setReadOnly(lf.zeitGesperrt);
            c.zeit->setEnabled(a.paarAktiv[kk]);
            c.farbe = lf.eingabefarbe ? Zeitfeldfarbe::Andere : Zeitfeldfarbe::Normal;
            zeitfeldHintergrund(c.zeit, lf.eingabefarbe ? eingabefarbe() : fensterfarbe());
        }
        m_erg[kk]->setText(a.wertung.paare[kk].text);
    }
    m_teamzeit[0]->setText(ZeitAlsText(a.wertung.teamzeit1));
    m_teamzeit[1]->setText(ZeitAlsText(a.wertung.teamzeit2));
    m_punkte->setText(a.wertung.punktetext());
    wechsel->setVisible(a.wechselSichtbar);
    wechsel->setEnabled(a.wechselAktiv);
    for (int s = 0; s < 2; ++s)
        hintergrund(m_teamRahmen[static_cast<size_t>(s)], a.wertung.siegerSeite == s + 1 ? Siegergruen : knopffarbe());
    anzeige = std::move(a);
}

void TeamRahmen::kurseZeigen(const QString& lauf, int startreihenfolge)
{
    for (int k = 1; k <= static_cast<int>(anzeige.kurs.size()); ++k)
        for (int s = 1; s <= 2; ++s) {
            const QChar kurs = SlotKurs(lauf, startreihenfolge, s, k);
            anzeige.kurs[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)] = kurs;
            kursfarbe(zelle(k, s).laeufer, kurs);
        }
}

void TeamRahmen::zeitfeldFaerben(TeamZelle& c, Zeitfeldfarbe farbe)
{
    c.farbe = farbe;
    switch (farbe) {
    case Zeitfeldfarbe::Rot: zeitfeldHintergrund(c.zeit, Hellrot); break;
    case Zeitfeldfarbe::Blau: zeitfeldHintergrund(c.zeit, Hellblau); break;
    case Zeitfeldfarbe::Normal: zeitfeldHintergrund(c.zeit, fensterfarbe()); break;
    case Zeitfeldfarbe::Andere: break;
    }
}

void TeamRahmen::zeitfeldOeffnen(TeamZelle& c)
{
    c.zeit->setReadOnly(false);
    c.farbe = Zeitfeldfarbe::Andere;
    zeitfeldHintergrund(c.zeit, eingabefarbe());
}

QWidget* FeldVon(const TeamZelle& c, TeamFeld feld)
{
    switch (feld) {
    case TeamFeld::Laeufer: return c.laeufer;
    case TeamFeld::Auss: return c.auss;
    case TeamFeld::Zeit: break;
    }
    return c.zeit;
}

bool HatFokus(const QWidget* feld)
{
    const QWidget* w = QApplication::focusWidget();
    return feld && w && (w == feld || feld->isAncestorOf(w));
}

std::optional<std::pair<TeamLaeuferort, TeamFeld>> TeamRahmen::laeuferfokus() const
{
    for (int k = 1; k <= static_cast<int>(anzeige.paare.size()); ++k)
        for (int s = 1; s <= 2; ++s)
            for (const TeamFeld feld : {TeamFeld::Auss, TeamFeld::Zeit})
                if (HatFokus(FeldVon(zellen[static_cast<size_t>(k - 1)][static_cast<size_t>(s - 1)], feld)))
                    return std::pair{ortVon(k, s), feld};
    return std::nullopt;
}

TeamZelle* TeamRahmen::zelleVon(const TeamLaeuferort& ort)
{
    if (!HaeltLaeufer(anzeige.bild, ort) || ort.position < 1 || ort.position > static_cast<int>(anzeige.paare.size()))
        return nullptr;
    return &zelle(ort.position, ort.seite);
}
