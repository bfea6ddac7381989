#include "app/torvidafenster.h"

#include "app/einstellungsdatei.h"
#include "platform/maskenauswahlbox.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/meldungsfenster.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

namespace {

const QColor Infofarbe(216, 228, 248);
const QColor Titelbandfarbe(227, 227, 227); // the system's 3D light

void hintergrund(QWidget* w, const QColor& farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

Torvida::Torvida(std::unique_ptr<Fensterteile> teile, const QString& programmordner, QWidget* eltern)
    : QMainWindow(eltern), m_teile(std::move(teile))
{
    // Initialisation
    setObjectName(QStringLiteral("Torvida"));
    // What logic must tell the user is shown in the program's own box from here on.
    MeldungsanzeigeSetzen(&MeldungsfensterZeigen);
    m_z.Programmordner = programmordner.isEmpty() ? QCoreApplication::applicationDirPath() : programmordner;
    m_z.DBVersionSoll = DBVersionSollWert;
    setWindowTitle(Programmtitel + Fenstertitelzusatz);
    m_z.Listenfusszeile = Programmtitel + QStringLiteral(" - ") + Versionstext;

    m_zentrale = new QWidget(this);
    setCentralWidget(m_zentrale);

    m_oben = Rahmen(m_zentrale, QStringLiteral("FrameOben"), QString(), 0, 0, 15015, 495);
    hintergrund(m_oben, Titelbandfarbe);
    m_titel = Beschriftung(m_oben, QStringLiteral("FrameTitel"), QString(), 0, 120, 13815, 375);
    m_titel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titel->setFont(Arial(11.25));
    Textfarbe(m_titel, QColor(0, 128, 0));

    m_flaeche = new QWidget(m_zentrale);
    m_flaeche->setObjectName(QStringLiteral("Maskenflaeche"));
    m_flaeche->setGeometry(TwipsRect(0, 480, Maskenbreite, Maskenhoehe));

    m_info = Rahmen(m_zentrale, QStringLiteral("FrameInfo"), QString(), 7440, 6360, 4095, 2535);
    Beschriftung(m_info, QStringLiteral("InfoProgramm"), Programmtitel + Fenstertitelzusatz, 120, 240, 3975, 255)
        ->setFont(Arial(9.75, true));
    Beschriftung(m_info, QStringLiteral("InfoVersion"), Versionstext, 120, 600, 1815, 255)->setFont(MsSansSerif());
    auto* ok = Knopf(m_info, QStringLiteral("Info_ok"), QStringLiteral("ok"), 2880, 2040, 975, 255);
    ok->setFont(QFont()); // unlike the screens' buttons, in the window's own font
    // To the operator the about box is a message box: a click on its "ok" takes the keys from no
    // control, so it leaves no box and takes nothing typed over.
    ok->setFocusPolicy(Qt::TabFocus);
    connect(ok, &QPushButton::clicked, this, [this] { infoSchliessen(); });
    m_info->hide();
    // The control of this window that last had the keys, for the about box to give them back.
    m_fokusVerfolgung = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        if (jetzt && jetzt->window() == this && !qobject_cast<QMenuBar*>(jetzt) && !m_info->isAncestorOf(jetzt))
            m_vorInfo = jetzt;
    });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_lf_Zeit"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Torvida::laufzeitTakt);
    m_timer->start();
    m_teile->anschliessen(*this);

    menueleisteAufbauen();
    // The window sees the screen's keys before the focused control does.
    qApp->installEventFilter(this);

    setMinimumSize(Twips(15150), Twips(10650));
    resize(Twips(15150), Twips(10650));

    // Loading
    EinstellungenLesen(m_z);
    dateiOffenSetzen(false);
    alleMaskenSchliessen();
    infoZeigen();
    titelSetzen(QString());
    m_teile->gestartet(*this);
}

Torvida::~Torvida()
{
    disconnect(m_fokusVerfolgung);
    qApp->removeEventFilter(this);
    MeldungsanzeigeSetzen({});
    for (const QPointer<Maske>& m : m_entfernt)
        delete m.data();
    delete m_maske;
}

QAction* Torvida::punkt(QWidget* menue, const QString& name, const QString& text)
{
    QAction* a = menue->addAction(text);
    a->setObjectName(name);
    m_aktionen.insert(name, a);
    connect(a, &QAction::triggered, this, [this, name] { menuepunkt(name); });
    return a;
}

QMenu* Torvida::untermenue(QMenu* menue, const QString& name, const QString& text)
{
    QMenu* u = menue ? menue->addMenu(text) : menuBar()->addMenu(text);
    u->setObjectName(name);
    u->menuAction()->setObjectName(name);
    m_aktionen.insert(name, u->menuAction());
    return u;
}

void Torvida::menueleisteAufbauen()
{
    QMenu* datei = untermenue(nullptr, "Datei", "Datei");
    QMenu* neu = untermenue(datei, "DateiNeu", "Neu");
    punkt(neu, "DateiNeuTeam", "Team-Bewerb");
    punkt(neu, "DateiNeuPS", "Parallel-Slalom");
    punkt(datei, "DateiOeffnen", "Öffnen");
    QMenu* import = untermenue(datei, "DateiImportieren", "Importieren");
    punkt(import, "DateiImportierenPunkteliste", "Namen-/Punkteliste aus CSV-Datei");
    punkt(import, "DateiImportierenDSV", "DSV-Punkteliste");
    punkt(import, "DateiImportierenFIS", "FIS-Punkteliste")->setEnabled(false);
    punkt(import, "DateiImportierenCSV", "Teilnehmer aus CSV-Datei");
    punkt(import, "DateiImportierenKandarel", "Teilnehmer aus Kandarel-Bewerb");
    punkt(datei, "DateiSchliessen", "Schließen");
    punkt(datei, "DateiBeenden", "Beenden");

    QMenu* bearbeiten = untermenue(nullptr, "Bearbeiten", "Bearbeiten");
    punkt(bearbeiten, "BearbeitenParameter", "Parameter");
    punkt(bearbeiten, "BearbeitenListenkopf", "Listenkopf");
    punkt(bearbeiten, "BearbeitenGruppen", "Gruppen");
    punkt(bearbeiten, "BearbeitenTeams", "Teams");
    punkt(bearbeiten, "BearbeitenTeammitglieder", "Teammitglieder");
    punkt(bearbeiten, "BearbeitenStartnummern", "Startnummern");

    punkt(menuBar(), "Zeiterfassung", "Zeiterfassung");
    punkt(menuBar(), "Baumansicht", "Baumansicht");

    QMenu* listen = untermenue(nullptr, "Listen", "Listen");
    punkt(listen, "ListenTeamliste", "Teamliste");
    punkt(listen, "ListenPaarungsliste", "Paarungsliste");
    punkt(listen, "ListenRangliste", "Rangliste");
    punkt(listen, "ListenGesamtliste", "Gesamtliste");

    QMenu* urkunden = untermenue(nullptr, "Urkunden", "Urkunden");
    punkt(urkunden, "UrkundenBearbeiten", "Bearbeiten");
    punkt(urkunden, "UrkundenDruck", "Druck");

    QMenu* optionen = untermenue(nullptr, "Optionen", "Optionen");
    punkt(optionen, "OptionenEinstellungen", "Einstellungen");
    punkt(optionen, "AlleTeilnehmerLoeschen", "alle Teilnehmer löschen");
    punkt(optionen, "COM_Protokoll_anzeigen", "COM Protokoll");

    QMenu* hilfe = untermenue(nullptr, "Hilfe", "?");
    punkt(hilfe, "Info", "Info");
}

QAction* Torvida::aktion(const QString& name) const { return m_aktionen.value(name, nullptr); }

void Torvida::menuepunkt(const QString& name)
{
    if (const Maskenzeile* zeile = m_teile->masken().zeileZumMenuepunkt(name, m_z.Bewerbsart))
        zeile->bauen(*this);
    else if (const Maskenbauer handler = m_teile->masken().handlerFuer(name))
        handler(*this);
}

void Torvida::titelSetzen(const QString& titel)
{
    // A long title (what the device road has to say about the file) keeps its words: the type gets
    // smaller until it fits, and only past that the end gives way, the whole in the tooltip.
    m_volltitel = titel;
    QFont schrift = Arial(11.25);
    const int breite = m_titel->width();
    while (schrift.pointSizeF() > 8.0 && QFontMetrics(schrift).horizontalAdvance(titel) > breite)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.75);
    m_titel->setFont(schrift);
    const QString gezeigt = QFontMetrics(schrift).elidedText(titel, Qt::ElideRight, breite);
    m_titel->setText(gezeigt);
    const QString vorher = m_titel->toolTip();
    const QString tipp = gezeigt == titel ? QString() : titel;
    m_titel->setToolTip(tipp);
    // The title's tooltip on show changes with it (the device road rewrites it within a second), or goes.
    if (!vorher.isEmpty() && QToolTip::isVisible() && QToolTip::text() == vorher) {
        if (tipp.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), tipp, m_titel);
    }
}

QString Torvida::titel() const { return m_volltitel; }

void Torvida::alleMaskenSchliessen()
{
    if (m_maske)
        m_maske->vorAllesSchliessen();
    infoSchliessen();
    for (const QString& handler : m_teile->masken().verwerfenreihenfolge())
        verwerfenHandler(handler);
    menuesFreigeben();
}

void Torvida::verwerfenHandler(const QString& name)
{
    titelSetzen(QString());
    if (!m_maske)
        return;
    const Maskenzeile* zeile = m_teile->masken().zeileFuer(m_z.AktiveMaske);
    if (zeile && zeile->verwerfen == name)
        m_maske->verwerfen();
}

void Torvida::maskeAnzeigen(const QString& schluessel)
{
    if (const Maskenbauer bauen = m_teile->masken().bauerFuer(schluessel))
        bauen(*this);
}

Maske* Torvida::maskeEinsetzen(std::unique_ptr<Maske> maske, const QString& schluessel, const QString& titel)
{
    Maske* m = maske.release();
    m_maske = m;
    m_z.AktiveMaske = schluessel;
    titelSetzen(titel);
    m->setParent(m_flaeche);
    m->setObjectName(QStringLiteral("Frame") + schluessel);
    m->setGeometry(0, 0, m_flaeche->width(), m_flaeche->height());
    m->aufbauen();
    m->show();
    // Whatever screen was open before, the cursor starts in this one's first field, unless the
    // screen has put it into one of its controls itself.
    QWidget* erster = m->ersterFokus();
    QWidget* fokus = QApplication::focusWidget() ? QApplication::focusWidget() : focusWidget();
    if (erster && (!fokus || (fokus != erster && !m->isAncestorOf(fokus))))
        erster->setFocus(Qt::OtherFocusReason);
    return m;
}

Maske* Torvida::maskeEinsetzen(std::unique_ptr<Maske> maske, const QString& schluessel)
{
    const Maskenzeile* zeile = m_teile->masken().zeileFuer(schluessel);
    return maskeEinsetzen(std::move(maske), schluessel, zeile ? zeile->titel : QString());
}

void Torvida::maskeEntfernen(Maske* maske)
{
    titelSetzen(QString());
    if (!maske || maske != m_maske)
        return;
    const Maskenzeile* zeile = m_teile->masken().zeileFuer(m_z.AktiveMaske);
    m_maske = nullptr;
    maske->hide();
    maske->setParent(nullptr);
    maske->deleteLater();
    std::erase_if(m_entfernt, [](const QPointer<Maske>& m) { return m.isNull(); });
    m_entfernt.emplace_back(maske);
    m_z.AktiveMaske.clear();
    if (zeile)
        menuesAuffrischen(zeile->menue);
}

void Torvida::menuesFreigeben() { MenuesNachArt(m_z, *this); }

void Torvida::menuesAuffrischen(Menueauffrischung art)
{
    switch (art) {
    case Menueauffrischung::Keine: break;
    case Menueauffrischung::Team: TeamMenuesFreigeben(m_z, *this); break;
    case Menueauffrischung::PS: PSMenuesFreigeben(m_z, *this); break;
    case Menueauffrischung::NachArt:
        if (m_z.Bewerbsart == u"Team")
            TeamMenuesFreigeben(m_z, *this);
        else
            PSMenuesFreigeben(m_z, *this);
        break;
    }
}

void Torvida::dateiOffenSetzen(bool offen)
{
    m_z.DateiOffen = offen;
    aktivSetzen(QStringLiteral("DateiSchliessen"), offen);
}

void Torvida::aktivSetzen(const QString& name, bool aktiv)
{
    if (QAction* a = aktion(name))
        a->setEnabled(aktiv);
}

bool Torvida::istAktiv(const QString& name) const
{
    const QAction* a = aktion(name);
    return a && a->isEnabled();
}

void Torvida::sichtbarSetzen(const QString& name, bool sichtbar)
{
    if (QAction* a = aktion(name))
        a->setVisible(sichtbar);
}

void Torvida::textSetzen(const QString& name, const QString& text)
{
    if (QAction* a = aktion(name))
        a->setText(text);
}

void Torvida::infoZeigen()
{
    hintergrund(m_info, Infofarbe);
    m_info->show();
    m_info->raise();
    // As a message box it takes the keys (Return, Enter, Space and Esc close it) and gives them
    // back as they were when it goes: for the control that had them neither is its operator
    // leaving it, so nothing typed is taken over and the cursor stays where it was.
    if (auto* ok = m_info->findChild<QPushButton*>(QStringLiteral("Info_ok")); ok && isVisible()) {
        ok->setFocus(Qt::PopupFocusReason);
        m_infoTasten = true;
    }
}

void Torvida::infoSchliessen()
{
    m_infoTasten = false;
    QWidget* fokus = QApplication::focusWidget();
    // The keys first: hidden with them, the box would hand them on along the tab order.
    if (fokus && m_info->isAncestorOf(fokus)) {
        if (m_vorInfo && m_vorInfo->isVisible() && m_vorInfo->isEnabled())
            m_vorInfo->setFocus(Qt::PopupFocusReason);
        else
            fokus->clearFocus();
    }
    m_info->hide();
}

bool Torvida::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Before a key press goes to the focused control, Qt asks that control once whether it takes
    // the key itself rather than as a shortcut. The screen's keys act on that question and answer
    // it, so it goes no further up; the press then reaches the control as usual.
    if (ereignis->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(ziel);
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        // Esc in the menu bar that has the keys (Alt, a menu left) gives them back to the control
        // that had them; it does not close the screen.
        const bool menueleiste = taste == Qt::Key_Escape && qobject_cast<QMenuBar*>(w);
        if (w && w->window() == this && !menueleiste && tasteVerarbeiten(taste)) {
            ereignis->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(ziel, ereignis);
}

bool Torvida::tasteVerarbeiten(int taste)
{
    // The about box that took the keys: Esc, Return and Enter close it, as they close a message box.
    if (m_infoTasten && (taste == Qt::Key_Escape || taste == Qt::Key_Return || taste == Qt::Key_Enter))
        if (const QWidget* w = QApplication::focusWidget(); w && m_info->isVisible() && m_info->isAncestorOf(w)) {
            infoSchliessen();
            return true;
        }
    if (taste != Qt::Key_F2 && taste != Qt::Key_F3 && taste != Qt::Key_F4 && taste != Qt::Key_Escape)
        return false;
    const Maskenzeile* zeile = m_teile->masken().zeileFuer(m_z.AktiveMaske);
    QPointer<Maske> maske = m_maske;
    if (!zeile || !maske)
        return false;
    switch (taste) {
    case Qt::Key_F2:
        if (zeile->tasten != Tasten::Esc)
            maske->speichern();
        break;
    case Qt::Key_F3:
        if (zeile->tasten == Tasten::F2F3F4 && maske->neuMoeglich())
            maske->neu();
        break;
    case Qt::Key_F4:
        if (zeile->tasten == Tasten::F2F3F4 && maske->entfernenMoeglich())
            maske->entfernen();
        break;
    case Qt::Key_Escape:
        // In a box showing an entry walked to and not taken over, Esc only puts the stored one back.
        if (Auswahlbox* box = AuswahlboxImFokus(); box && box->window() == this && box->offeneZuruecknehmen())
            break;
        maske->verwerfen();
        break;
    }
    return true;
}

void Torvida::resizeEvent(QResizeEvent* ereignis)
{
    QMainWindow::resizeEvent(ereignis);
    if (isMinimized())
        return;
    m_oben->resize(width(), m_oben->height());
}

void Torvida::closeEvent(QCloseEvent* ereignis)
{
    // The screens go as by "Beenden": a time typed and not stored on a timing screen is named, not
    // stored and not dropped unseen.
    if (m_maske)
        alleMaskenSchliessen();
    m_teile->schliessen(*this);
    ereignis->accept();
}
