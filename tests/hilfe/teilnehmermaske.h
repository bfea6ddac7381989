#pragma once
// Driving the two participant editors offscreen: a competition file of the kind, the main window
// with that file open, typing, leaving fields, clicking rows and column heads, keys.
#include "app/torvidafenster.h"
#include "participants/teilnehmermaske.h"
#include "platform/maskenauswahlbox.h"
#include "platform/datenbank.h"
#include "platform/maskenberichtsliste.h"
#include "platform/meldung.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l.at(i).toStdString() << '"';
    *os << '}';
}

// Key by key; characters beyond ASCII arrive as the keyboard sends them, as text without a key code.
inline void zeichenTippen(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128) {
            QTest::keyClick(w, ch.toLatin1());
            continue;
        }
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &los);
    }
}

class Teilnehmermaskentest : public ::testing::Test {
protected:
    // A file of the kind ("PS" or "Team"), open in `db`; rows go in before `starten`.
    void dateiAnlegen(const QString& art)
    {
        m_art = art;
        const QString pfad = art == u"Team" ? TeamDateiAnlegen(dir.path()) : PSDateiAnlegen(dir.path());
        db = Verbindung::oeffnen(pfad);
    }
    void sql(const QString& anweisungen) { db->skriptAusfuehren(anweisungen); }

    // The main window with the file open and its parameters, then the editing screen.
    void starten(int auslosungnach = 1, int startnummernvergabe = 1)
    {
        f = std::make_unique<Torvida>(dir.path());
        Torvidazustand& z = f->zustand();
        z.BewerbVerbindung = db;
        z.Bewerbsart = m_art;
        z.Auslosungnach = auslosungnach;
        z.Startnummernvergabe = startnummernvergabe;
        f->dateiOffenSetzen(true);
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        oeffnen();
    }
    void oeffnen() { f->menuepunkt(QStringLiteral("BearbeitenTeammitglieder")); }

    Teilnehmereditor* maske() const { return qobject_cast<Teilnehmereditor*>(f->aktiveMaske()); }
    template <typename T = QWidget>
    T* c(const char* name) const
    {
        T* w = f->aktiveMaske() ? f->aktiveMaske()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit* feld(const char* name) const { return c<QLineEdit>(name); }
    Auswahlbox* box(const char* name) const { return c<Auswahlbox>(name); }
    Berichtsliste* liste() const { return c<Berichtsliste>("TmgTabelle"); }
    Berichtsliste* treffer() const { return c<Berichtsliste>("PktTabelle"); }

    // One column of the list, row by row.
    QStringList spalte(const QString& schluessel, Berichtsliste* l = nullptr) const
    {
        l = l ? l : liste();
        QStringList r;
        for (int i = 0; i < l->anzahl(); ++i)
            r << l->text(l->zeilenschluessel(i), schluessel);
        return r;
    }
    QString zelle(const QString& zeile, const QString& spalte) const { return liste()->text(zeile, spalte); }

    // The operator puts the cursor into a field (leaving the one before) and types.
    void tippen(const char* name, const QString& text)
    {
        QWidget* w = c(name);
        if (auto* b = qobject_cast<Auswahlbox*>(w)) {
            b->lineEdit()->setFocus(Qt::TabFocusReason);
            b->lineEdit()->selectAll();
            zeichenTippen(b->lineEdit(), text);
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(w);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        if (!e->text().isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        zeichenTippen(e, text);
    }
    // The cursor moves on to another field.
    void verlassen(const char* nach = "Code")
    {
        c(nach)->setFocus(Qt::TabFocusReason);
    }
    void taste(Qt::Key k)
    {
        QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
        QTest::keyClick(ziel, k);
    }
    void zeileKlicken(int position, Berichtsliste* l = nullptr)
    {
        l = l ? l : liste();
        QTreeWidgetItem* e = l->topLevelItem(position);
        ASSERT_TRUE(e);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(e).center());
    }
    void kopfKlicken(int spalte, Berichtsliste* l = nullptr)
    {
        l = l ? l : liste();
        QHeaderView* h = l->header();
        const QPoint p(h->sectionViewportPosition(spalte) + h->sectionSize(spalte) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    QStringList meldungen() const
    {
        QStringList r;
        for (const auto& m : abfang.meldungen())
            r << m.text;
        return r;
    }
    int zaehlen(const QString& sql) { return db->wert(sql).alsInt(); }

    QTemporaryDir dir;
    Meldungsabfang abfang;
    std::shared_ptr<Verbindung> db;
    std::unique_ptr<Torvida> f;

private:
    QString m_art;
};
