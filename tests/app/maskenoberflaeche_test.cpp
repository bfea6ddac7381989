// What a first user meets on every screen: captions that fit at the fonts the program really uses,
// the cursor in the first field, German standard dialogs. The screens come from the screen table
// (program/maskenbau.cpp), so a screen added there is checked here without further ado.
#include "app/bewerbsschema.h"
#include "app/maske.h"
#include "platform/dateiauswahlfenster.h"
#include "platform/maskenoberflaeche.h"
#include "program/maskenbau.h"
#include "tests/hilfe/maskentest.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

// The caption as drawn: "&&" is an ampersand, a single "&" marks the shortcut letter.
QString gezeigt(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int breitesteZeile(const QFontMetrics& fm, const QString& text)
{
    int breite = 0;
    for (const QString& zeile : text.split(u'\n'))
        breite = std::max(breite, fm.horizontalAdvance(zeile));
    return breite;
}

// Width the caption needs and width its control gives it; nothing for controls without a caption.
std::optional<std::pair<int, int>> bedarf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
            return std::nullopt;
        int platz = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            platz -= l->indent();
        else if (l->frameWidth() > 0)
            platz -= l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        const QString text = l->textFormat() == Qt::PlainText ? l->text() : gezeigt(l->text());
        return std::make_pair(breitesteZeile(l->fontMetrics(), text), platz);
    }
    auto* k = qobject_cast<QAbstractButton*>(w);
    if (!k || k->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(k);
    opt.rect = k->rect();
    opt.text = k->text();
    QStyle::SubElement inhalt = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(k))
        inhalt = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(k))
        inhalt = QStyle::SE_RadioButtonContents;
    const int platz = k->style()->subElementRect(inhalt, &opt, k).width();
    return std::make_pair(breitesteZeile(k->fontMetrics(), gezeigt(k->text())), platz);
}

class Oberflaeche : public Maskentest {
protected:
    // Captions cut on the window as it stands, one line each.
    QStringList abgeschnitten(const QString& wo)
    {
        QStringList fehler;
        for (QWidget* w : f->centralWidget()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(f.get()))
                continue;
            if (const auto b = bedarf(w); b && b->first > b->second)
                fehler << QStringLiteral("%1: %2 \"%3\" braucht %4 px, hat %5 px")
                              .arg(wo, w->objectName(), w->property("text").toString())
                              .arg(b->first)
                              .arg(b->second);
        }
        return fehler;
    }

    // Builds the screen through its row of the screen table, as its menu item does.
    QStringList maskePruefen(const QString& schluessel, const QString& wo)
    {
        // A screen that asks something on opening gets its question answered "no"; a modal dialog
        // of its own is closed, so the check never waits.
        QTimer wegklicken;
        QObject::connect(&wegklicken, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        wegklicken.start(50);
        f->maskeAnzeigen(schluessel);
        wegklicken.stop();
        QStringList fehler;
        if (f->zustand().AktiveMaske == schluessel)
            fehler = abgeschnitten(wo + u' ' + schluessel);
        f->alleMaskenSchliessen();
        return fehler;
    }

    // The screens that belong to the open file's kind (or to every kind).
    QStringList alleMaskenPruefen(const QString& zustandstext)
    {
        const bool team = f->zustand().Bewerbsart == BewerbsartTeam;
        QStringList fehler;
        for (const Maskenzeile& zeile : Programmmasken().zeilen) {
            const QString& s = zeile.schluessel;
            if (!Programmmasken().bauerFuer(s) || s.startsWith(QStringLiteral("DateiNeu")))
                continue;
            if ((s.startsWith(QStringLiteral("Team")) && !team) || (s.startsWith(QStringLiteral("PS")) && team)
                || (s == u"DateiImportierenKandarel" && team))
                continue;
            fehler << maskePruefen(s, zustandstext);
        }
        return fehler;
    }

    QString teamDatei(const QString& name = QStringLiteral("Mannschaften"))
    {
        const QString pfad = TeamDateiAnlegen(daten, name);
        auto v = Verbindung::oeffnen(pfad);
        SkriptAusfuehren(
            *v,
            "insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Allgemeine Klasse', 1), (2, 'Jugend', 2);"
            "insert into teams (id_gruppe, id_team, teamname, aktplatz) values (1, 1, 'Skiclub Oberstdorf', 0), "
            "(1, 2, 'WSV Garmisch-Partenkirchen', 0), (2, 3, 'SC Berchtesgaden', 0), (2, 4, 'TSV Ruhpolding', 0);");
        Befehl mitglied(*v, QStringLiteral("insert into teilnehmer (id_team, nachname, vorname, geschlecht, jahrgang, "
                                           "verein, verband, punkte) values (?, ?, ?, ?, 1990, ?, 'BSV', ?)"));
        for (int team = 1; team <= 4; ++team)
            for (int i = 0; i < 4; ++i)
                mitglied.ausfuehren({team, QStringLiteral("Oberhauser-Wimmer%1").arg(i), QStringLiteral("Maximiliane"),
                                     i % 2 ? "M" : "W", QStringLiteral("Skiclub %1").arg(team), 10.0 * team + i});
        return pfad;
    }

    QString psDatei()
    {
        const QString pfad = PSDateiAnlegen(daten, QStringLiteral("Parallel"));
        auto v = Verbindung::oeffnen(pfad);
        SkriptAusfuehren(
            *v, "insert into gruppen (id_gruppe, gruppenname, sort) values (1, 'Damen', 1), (2, 'Herren', 2);");
        Befehl teilnehmer(*v,
                          QStringLiteral("insert into teilnehmer (id_gruppe, nachname, vorname, geschlecht, jahrgang, "
                                         "verein, verband, punkte) values (?, ?, ?, ?, 1990, 'SC Partenkirchen', "
                                         "'BSV', ?)"));
        for (int gruppe = 1; gruppe <= 2; ++gruppe)
            for (int i = 0; i < 6; ++i)
                teilnehmer.ausfuehren({gruppe, QStringLiteral("Oberhauser-Wimmer%1").arg(i),
                                       QStringLiteral("Maximiliane"), gruppe == 1 ? "W" : "M", 5.0 + i});
        return pfad;
    }

    // Both states of a file: before and after the start numbers.
    QStringList dateiPruefen(const QString& pfad, const QString& art)
    {
        oeffnen(pfad);
        EXPECT_TRUE(f->zustand().DateiOffen) << art.toStdString();
        QStringList fehler = alleMaskenPruefen(art + QStringLiteral(" ohne Startnummern"));
        f->menuepunkt(QStringLiteral("BearbeitenStartnummern"));
        taste(Qt::Key_F2);
        EXPECT_TRUE(f->zustand().StartnummernVorhanden) << art.toStdString();
        f->alleMaskenSchliessen();
        fehler << alleMaskenPruefen(art + QStringLiteral(" mit Startnummern"));
        return fehler;
    }
};

TEST(ErsterStart, DerBauLegtDenDatenordnerNebenDasProgramm)
{
    // Without a settings file the data folder is "Data" beside the program; the build makes it, so
    // the first new competition can be saved on a fresh installation.
    const QDir programmordner(QStringLiteral(KANDAREL_BAUORDNER));
    EXPECT_TRUE(QFileInfo::exists(programmordner.filePath(QStringLiteral("KandarelP"))));
    EXPECT_TRUE(QFileInfo(programmordner.filePath(QStringLiteral("Data"))).isDir());
}

TEST_F(Oberflaeche, OberflaechenschriftenSindAbsichtlichZugeordnet)
{
    for (const char* schrift : {"MS Sans Serif", "Arial"}) {
        QFont f{QString::fromLatin1(schrift)};
        EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans") << schrift;
        EXPECT_EQ(Schriftersatz(QString::fromLatin1(schrift)), "Liberation Sans");
    }
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), "Liberation Mono");
}

TEST_F(Oberflaeche, KeineBeschriftungIstBreiterAlsIhrSteuerelement)
{
    QStringList fehler = dateiPruefen(teamDatei(), QStringLiteral("Team-Bewerb"));
    fehler << dateiPruefen(psDatei(), QStringLiteral("Parallel-Slalom"));
    // The new-file screens, on a closed file.
    for (const char* neu : {"DateiNeuTeam", "DateiNeuPS"}) {
        f->menuepunkt(QString::fromLatin1(neu));
        fehler << abgeschnitten(QString::fromLatin1(neu));
        f->alleMaskenSchliessen();
    }
    // The main window's own controls (about box).
    f->infoZeigen();
    fehler << abgeschnitten(QStringLiteral("Hauptfenster"));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'\n').toStdString();
}

TEST_F(Oberflaeche, NachSpeichernEinesAnderenSchirmsStehtDerCursorImErstenFeld)
{
    // Open a file, Bearbeiten > Parameter, F2, then Datei > Neu > Team-Bewerb.
    oeffnen(teamDatei());
    f->menuepunkt(QStringLiteral("BearbeitenParameter"));
    ASSERT_EQ(f->zustand().AktiveMaske, "TeamParameter");
    EXPECT_EQ(QApplication::focusWidget(), c("Bewerbsbez"));
    taste(Qt::Key_F2);
    EXPECT_TRUE(f->zustand().AktiveMaske.isEmpty());
    f->menuepunkt(QStringLiteral("DateiNeuTeam"));
    EXPECT_EQ(QApplication::focusWidget(), c("Datei_neu"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Neu"));
    EXPECT_EQ(text("Datei_neu"), "Neu");
    f->alleMaskenSchliessen();

    // Every screen of the table, after another screen was saved, starts in its first field.
    oeffnen(teamDatei(QStringLiteral("Zweite")));
    for (const Maskenzeile& zeile : Programmmasken().zeilen) {
        const QString& s = zeile.schluessel;
        if (!Programmmasken().bauerFuer(s) || !s.startsWith(QStringLiteral("Team")) || s == u"TeamParameter")
            continue;
        SCOPED_TRACE(s.toStdString());
        f->menuepunkt(QStringLiteral("BearbeitenParameter"));
        taste(Qt::Key_F2);
        f->maskeAnzeigen(s);
        if (f->zustand().AktiveMaske != s)
            continue;
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        EXPECT_TRUE(f->aktiveMaske()->isAncestorOf(fokus)) << fokus->objectName().toStdString();
        f->alleMaskenSchliessen();
    }
}

TEST_F(Oberflaeche, OeffnenDialogDeutschMitLesbarenSpalten)
{
    TextdateiAnlegen(daten + QStringLiteral("/Bewerb.mdb"), QByteArray(80 * 1024 + 17, 'x'));
    std::unique_ptr<QFileDialog> d(
        OeffnenDialogErzeugen(f.get(), QStringLiteral("Öffnen"), daten, QStringLiteral("Bewerbsdatei (*.mdb)")));
    d->show();
    auto* liste = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(liste);
    QTRY_COMPARE(liste->model()->rowCount(liste->rootIndex()), 1);
    QTest::qWait(50);

    QStringList texte;
    for (auto* l : d->findChildren<QLabel*>())
        texte << gezeigt(l->text());
    for (auto* k : d->findChild<QDialogButtonBox*>()->buttons())
        texte << gezeigt(k->text());
    for (const char* deutsch : {"Suchen in:", "Dateiname:", "Dateien des Typs:", "Öffnen", "Abbrechen"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(deutsch))) << deutsch << " in " << texte.join(" | ").toStdString();

    // The date in German form, too.
    const QString datum = liste->model()->data(liste->model()->index(0, 3, liste->rootIndex())).toString();
    EXPECT_EQ(datum.toStdString(),
              QLocale(QLocale::German, QLocale::Germany)
                  .toString(QFileInfo(daten + QStringLiteral("/Bewerb.mdb")).lastModified(), QLocale::ShortFormat)
                  .toStdString());

    // Size, kind and date as wide as what they show.
    const QModelIndex zeile = liste->model()->index(0, 0, liste->rootIndex());
    for (int spalte = 0; spalte < 4; ++spalte) {
        const QString inhalt = liste->model()->data(zeile.siblingAtColumn(spalte)).toString();
        EXPECT_GE(liste->header()->sectionSize(spalte), liste->fontMetrics().horizontalAdvance(inhalt))
            << inhalt.toStdString();
    }
}

} // namespace
