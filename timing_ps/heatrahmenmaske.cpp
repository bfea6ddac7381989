#include "timing_ps/heatrahmenmaske.h"

#include "app/maskenteile.h"
#include "devices/laufordnung.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

void Bildknopf::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && beiKlick)
        beiKlick();
}

namespace {

const int RahmenOben[4] = {720, 2755, 4790, 6825};

// Picture 102: red half left, blue right; 105 the other way round. Two white arrows chase each other
// across the halves on a raised face.
QPixmap Wechselbild(int nummer)
{
    QPixmap bild(19, 19);
    bild.fill(QColor(192, 192, 192));
    QPainter p(&bild);
    const QColor rot(255, 0, 0), blau(0, 0, 255);
    p.fillRect(2, 2, 8, 15, nummer == 105 ? blau : rot);
    p.fillRect(10, 2, 7, 15, nummer == 105 ? rot : blau);
    p.setPen(Qt::white);
    p.drawLine(0, 0, 18, 0);
    p.drawLine(0, 0, 0, 18);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, 18, 18, 18);
    p.drawLine(18, 1, 18, 18);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pfeil(Qt::white, 1.6);
    p.setPen(pfeil);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 4, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(4, 4, 11, 11), 210 * 16, 150 * 16);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(15.5, 5.5), QPointF(15.5, 10), QPointF(11.5, 8)}));
    p.drawPolygon(QPolygonF({QPointF(3.5, 13.5), QPointF(3.5, 9), QPointF(7.5, 11)}));
    return bild;
}

QFrame* rahmen(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe)
{
    QFrame* f = Rahmen(eltern, name, QString(), links, oben, breite, hoehe);
    f->setAutoFillBackground(true);
    return f;
}

// A colour of state; a disabled control keeps the look of a disabled one.
void hintergrund(QWidget* w, const QColor& farbe, QPalette::ColorRole rolle = QPalette::Window)
{
    QPalette p = w->palette();
    if (p.color(QPalette::Active, rolle) == farbe && p.color(QPalette::Inactive, rolle) == farbe)
        return;
    p.setColor(QPalette::Active, rolle, farbe);
    p.setColor(QPalette::Inactive, rolle, farbe);
    w->setPalette(p);
}

QColor farbe(Rahmenfarbe f, const QPalette& system)
{
    switch (f) {
    case Rahmenfarbe::Rot: return QColor(255, 0, 0);
    case Rahmenfarbe::Blau: return QColor(0, 0, 255);
    case Rahmenfarbe::Knopfflaeche: return system.color(QPalette::Button);
    case Rahmenfarbe::Gruen: return QColor(0, 255, 0);
    case Rahmenfarbe::Fenster: return system.color(QPalette::Base);
    case Rahmenfarbe::Tooltip: return system.color(QPalette::ToolTipBase);
    case Rahmenfarbe::HellRot: return QColor(255, 219, 219);
    case Rahmenfarbe::HellBlau: return QColor(219, 219, 255);
    }
    return {};
}

QString seitenbuchstabe(int seite) { return seite == 0 ? QStringLiteral("l") : QStringLiteral("r"); }

constexpr int StartnummerBreite = 705; // twips: 47 pixels, four digits of 11
QFont StartnummerSchrift() { return Arial(15, true); }

// Up to four digits in the screen's size; a longer number (kept from an import, or another
// program's file) is drawn smaller until it fits whole, never cut.
void startnummerZeigen(QLabel* l, const QString& nummer)
{
    QFont schrift = StartnummerSchrift();
    const int platz = l->contentsRect().width();
    while (schrift.pointSizeF() > 6 && QFontMetrics(schrift, l).horizontalAdvance(nummer) > platz)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    if (l->font() != schrift)
        l->setFont(schrift);
    l->setText(nummer);
}

} // namespace

QLabel* PSBeschriftung(QWidget* eltern, const QString& name, int links, int oben, int breite, int hoehe,
                       const QFont& schrift, Qt::Alignment ausrichtung)
{
    QLabel* l = Beschriftung(eltern, name, QString(), links, oben, breite, hoehe);
    l->setFont(schrift);
    l->setAlignment(ausrichtung);
    return l;
}

PSRahmenwidgets PSRahmenBauen(QWidget* maske, int n, const Torvidazustand& z, const PSRahmenereignisse& ereignisse)
{
    PSRahmenwidgets r;
    const QString h = QStringLiteral("PSHeat%1").arg(n);
    r.rahmen = rahmen(maske, QStringLiteral("FramePSHeat%1").arg(n), 240, RahmenOben[n - 1], 13695, 1850);
    hintergrund(r.rahmen, Qt::white);
    // A click on a greyed box, a label or the bare frame takes the cursor out of the box that had
    // it, so that what is typed next changes no heat.
    r.rahmen->setFocusPolicy(Qt::ClickFocus);
    r.rennen = PSBeschriftung(r.rahmen, h + QStringLiteral("Rennen"), 2280, 120, 9255, 375, Arial(14, true),
                              Qt::AlignHCenter | Qt::AlignTop);
    r.color = new Bildknopf(r.rahmen);
    r.color->setObjectName(h + QStringLiteral("Color"));
    r.wechselBild = z.AnzeigeLaeufer == u"b" ? 105 : 102;
    r.color->setPixmap(Wechselbild(r.wechselBild));
    r.color->setGeometry(Twips(70), Twips(90), 19, 19);
    r.color->setToolTip(QStringLiteral("Kurse tauschen"));
    r.color->beiKlick = [knopf = r.color, tauschen = ereignisse.tauschen] {
        if (knopf->isEnabled() && tauschen)
            tauschen();
    };
    for (int s = 0; s < 2; ++s) {
        const QString b = seitenbuchstabe(s);
        r.haelfte[s] = rahmen(r.rahmen, QStringLiteral("FramePSHeat%1Teilnehmera").arg(n) + b, s == 0 ? 360 : 8655, 600,
                              4680, 985);
        QFrame* innen = rahmen(r.haelfte[s], QStringLiteral("FramePSHeat%1Teilnehmeri").arg(n) + b, 70, 70, 4540, 845);
        innen->setAutoFillBackground(false);
        hintergrund(innen, maske->palette().color(QPalette::Button));
        innen->setAutoFillBackground(true);
        // Wide enough for a four-digit start number (the fifty-first group of 32 has 1632); name
        // and club start a little further right and end at the frame's edge as before.
        r.startnr[s] = PSBeschriftung(innen, h + QStringLiteral("Startnummer") + b, 30, 240, StartnummerBreite, 345,
                                      StartnummerSchrift(), Qt::AlignHCenter | Qt::AlignTop);
        r.name[s] = PSBeschriftung(innen, h + QStringLiteral("Teilnehmer") + b, 800, 170, 3740, 255, Arial(11, true));
        r.verein[s] = PSBeschriftung(innen, h + QStringLiteral("Verein") + b, 800, 470, 3740, 255, Arial(10));
    }
    const int laeufe = !KandarelDatei(z) ? z.Durchgaenge : 2;
    QStringList liste{" ", "NaS", "NiZ", "Dis"};
    if (!KandarelDatei(z))
        liste << "1:0"
              << "1:1"
              << "0:1";
    liste << "Zeit" << QStringLiteral("LöZt");
    int oben = laeufe == 1 ? 800 : 600;
    // Left to right across the row, which is also the tab order: time, Tab, time fills a pair.
    for (int lauf = 1; lauf <= laeufe; ++lauf, oben += 400) {
        auto& zellen = r.zelle[static_cast<size_t>(lauf - 1)];
        const auto auss = [&](int s) {
            PSZellwidgets& c = zellen[static_cast<size_t>(s)];
            const QString name = QStringLiteral("%1Auss%2").arg(h).arg(lauf) + seitenbuchstabe(s);
            c.auss = Auswahl(r.rahmen, name, liste, s == 0 ? 5145 : 7800, oben, 750);
            c.auss->setEnabled(false);
            EintragZuBuchstabeVerbinden(*c.auss);
            // A key pressed in passing decides no heat: an entry walked to counts once left, and
            // "1:0" typed key by key decides it once.
            c.auss->erstBeimVerlassenSetzen(true);
            c.auss->buchstabierenOhneNeuwahl(true);
            c.auss->beiAuswahl = [gewaehlt = ereignisse.gewaehlt, lauf, s] { gewaehlt(lauf, s); };
            if (const auto gewandert = ereignisse.gewandert)
                c.auss->beiWanderung = [gewandert, lauf, s] { gewandert(lauf, s); };
        };
        const auto zeit = [&](int s) {
            PSZellwidgets& c = zellen[static_cast<size_t>(s)];
            c.zeit = new Zeitfeld(r.rahmen);
            Platzieren(c.zeit, QStringLiteral("%1Zeit%2").arg(h).arg(lauf) + seitenbuchstabe(s), s == 0 ? 6000 : 6960,
                       oben, 735, 285, Arial(9));
            c.zeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            c.zeit->beiVerlassen = [verlassen = ereignisse.verlassen, lauf, s] { verlassen(lauf, s); };
            if (const auto bearbeitet = ereignisse.bearbeitet) {
                QObject::connect(c.zeit, &QLineEdit::textEdited, c.zeit,
                                 [bearbeitet, lauf, s] { bearbeitet(lauf, s, true); });
                QObject::connect(c.zeit, &QLineEdit::cursorPositionChanged, c.zeit,
                                 [bearbeitet, lauf, s] { bearbeitet(lauf, s, false); });
                QObject::connect(c.zeit, &QLineEdit::selectionChanged, c.zeit,
                                 [bearbeitet, lauf, s] { bearbeitet(lauf, s, false); });
            }
        };
        auss(0);
        zeit(0);
        zeit(1);
        auss(1);
    }
    if (laeufe == 2) {
        oben = 1410;
        for (int s : {0, 1}) {
            const QString b = seitenbuchstabe(s);
            r.diff[s] = PSBeschriftung(r.rahmen, h + QStringLiteral("Diff") + b, s == 0 ? 4725 : 7995, oben, 975, 285,
                                       Arial(10), (s == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            r.summe[s] = PSBeschriftung(r.rahmen, h + QStringLiteral("Zeit") + b, s == 0 ? 5760 : 6960, oben, 975, 285,
                                        Arial(10), Qt::AlignCenter);
        }
        // The left difference lies over the corner of the left racer's half.
        r.diff[0]->raise();
    }
    r.hinweis = PSBeschriftung(r.rahmen, h + QStringLiteral("Hinweis"), 9720, 150, 3855, 300, Arial(9, true),
                               Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

void PSBildZeichnen(PSRahmenwidgets& r, const Heatrahmenbild& b)
{
    const QPalette& system = r.rahmen->parentWidget()->palette();
    r.rennen->setText(b.rennen);
    r.hinweis->setText(b.hinweis);
    // Drawn only when it changes: a device time redisplays its frame while the next may be waiting.
    if (std::exchange(r.wechselBild, b.wechselBild) != b.wechselBild)
        r.color->setPixmap(Wechselbild(b.wechselBild));
    r.color->setVisible(b.wechselSichtbar);
    r.color->setEnabled(b.wechselAktiv);
    for (int s = 0; s < 2; ++s) {
        const PSSeite& seite = b.seite[static_cast<size_t>(s)];
        hintergrund(r.haelfte[s], farbe(seite.haelfte, system));
        startnummerZeigen(r.startnr[s], seite.startnr);
        r.name[s]->setText(seite.name);
        r.verein[s]->setText(seite.verein);
        if (r.summe[s]) {
            r.summe[s]->setText(seite.summe);
            r.diff[s]->setText(seite.diff);
        }
    }
    for (int lauf = 0; lauf < 2; ++lauf)
        for (int s = 0; s < 2; ++s) {
            PSZellwidgets& c = r.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)];
            if (!c.auss)
                continue;
            const PSZelle& zelle = b.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)];
            c.auss->setEnabled(zelle.aktiv);
            c.auss->auswahlSetzen(zelle.index);
            // Setting a text drops the selection and puts the caret at its end: a box the operator
            // is in keeps the text as he left it when it shows the same, and shows another time
            // whole and selected, as entering it does, so that the time typed next replaces it.
            if (c.zeit->text() != zelle.text) {
                c.zeit->setText(zelle.text);
                if (c.zeit->hasFocus())
                    c.zeit->ganzAuswaehlen();
            }
            // It shows what the file holds; a time typed and not stored comes back marked as typed.
            c.zeit->setModified(false);
            c.zeit->setReadOnly(zelle.gesperrt);
            c.zeit->setEnabled(zelle.aktiv);
            hintergrund(c.zeit, farbe(zelle.hintergrund, system), QPalette::Base);
            hintergrund(c.zeit, farbe(zelle.schrift, system), QPalette::Text);
        }
}

void PSAuswahlenSetzen(PSRahmenwidgets& r, int index)
{
    for (auto& lauf : r.zelle)
        for (PSZellwidgets& c : lauf)
            if (c.auss)
                c.auss->auswahlSetzen(index);
}

void PSMarkierungZeichnen(PSRahmenwidgets& r, const Heatrahmenbild& b)
{
    const QPalette& system = r.rahmen->parentWidget()->palette();
    for (int lauf = 0; lauf < 2; ++lauf)
        for (int s = 0; s < 2; ++s)
            if (Zeitfeld* feld = r.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)].zeit)
                hintergrund(feld, farbe(b.zelle[static_cast<size_t>(lauf)][static_cast<size_t>(s)].hintergrund, system),
                            QPalette::Base);
}
