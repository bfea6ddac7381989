#pragma once
// The main window with a program folder (holding the generated template) and a data folder, for
// driving the setup screens by key and mouse.
#include "app/bewerbsdatei.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "platform/maskenauswahlbox.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"
#include "tests/hilfe/bewerbsdateien.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class Einrichtung : public ::testing::Test {
protected:
    void SetUp() override
    {
        programm = QDir(ordner.path()).filePath(QStringLiteral("programm"));
        daten = QDir(ordner.path()).filePath(QStringLiteral("daten"));
        QDir().mkpath(programm);
        QDir().mkpath(daten);
        // The template the build generates beside the program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KANDAREL_BAUORDNER "/KandarelP.mdb"),
                                QDir(programm).filePath(QStringLiteral("KandarelP.mdb"))));
        f = std::make_unique<Torvida>(programm);
        f->zustand().Datenordner = daten + u'/';
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    void oeffnen(const QString& pfad)
    {
        DateiOeffnenMitAuswahl(*f, [pfad](Torvida&) { return pfad; });
    }

    template <typename T = QWidget>
    T* c(const char* name) const
    {
        return f->findChild<T*>(QString::fromLatin1(name));
    }

    // Typing into a text box: focus first, as the operator's click gives it.
    void tippen(const char* name, const QString& text, bool leeren = true)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
        if (leeren)
            e->selectAll();
        if (text.isEmpty() && leeren)
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }
    // Text that arrives without being typed, as pasting gives it.
    void einfuegen(const char* name, const QString& text)
    {
        auto* e = c<QLineEdit>(name);
        ASSERT_TRUE(e) << name;
        e->selectAll();
        e->insert(text);
    }
    // A click on the button's own face (its indicator, for options and check boxes).
    void klicken(const char* name)
    {
        auto* b = c<QAbstractButton>(name);
        ASSERT_TRUE(b) << name;
        const bool knopf = qobject_cast<QPushButton*>(b) != nullptr;
        QTest::mouseClick(b, Qt::LeftButton, {}, knopf ? b->rect().center() : QPoint(6, b->height() / 2));
    }
    // Typing a letter into a selection box's edit field.
    void auswaehlen(const char* name, const QString& buchstaben)
    {
        auto* a = c<Auswahlbox>(name);
        ASSERT_TRUE(a) << name;
        a->lineEdit()->setFocus();
        a->lineEdit()->selectAll();
        QTest::keyClicks(a->lineEdit(), buchstaben);
    }
    void taste(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.get(), k); }
    bool an(const char* name) const { return c<QAbstractButton>(name)->isChecked(); }
    bool aktiv(const char* name) const { return c<QWidget>(name)->isEnabled(); }
    QString text(const char* name) const { return c<QLineEdit>(name)->text(); }
    int index(const char* name) const { return c<QComboBox>(name)->currentIndex(); }

    // The messages shown so far, "titel|text", and forget them.
    QStringList meldungen()
    {
        QStringList l;
        for (const auto& m : abfang.meldungen())
            l << m.titel + u'|' + m.text;
        abfang.leeren();
        return l;
    }

    EigenerBenutzerordner benutzer;
    QTemporaryDir ordner;
    QString programm, daten;
    Meldungsabfang abfang;
    std::unique_ptr<Torvida> f;
};
