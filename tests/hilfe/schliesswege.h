#pragma once
// The ways out of a timing screen, as the operator takes them: Esc, the close button, menu items by
// the mouse (a click on the menu bar and, for an item of a menu, one on the item in the list that
// opens, which takes the window's focus as a popup), the window's close box.
#include "app/torvidafenster.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline void MenueKlicken(Torvida& f, const QString& name)
{
    QAction* punkt = f.aktion(name);
    ASSERT_TRUE(punkt) << name.toStdString();
    QMenuBar* leiste = f.menuBar();
    for (QAction* oben : leiste->actions()) {
        if (oben == punkt) {
            QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(oben).center());
            return;
        }
        QMenu* menue = oben->menu();
        if (!menue || !menue->actions().contains(punkt))
            continue;
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(oben).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menue->isVisible(); })) << name.toStdString();
        QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(punkt).center());
        return;
    }
    FAIL() << name.toStdString() << " is no item of the menu bar or of a menu on it";
}

struct Schliessweg {
    const char* weg;
    QString getippt; // what is half typed before
    std::function<void()> gehen;
    bool benannt = true; // the box of closing names what was typed
};

// Every way out of the timing screen whose close button is `knopf`, in the window `f` holds then.
inline std::vector<Schliessweg> Schliesswege(std::unique_ptr<Torvida>& f, const QString& knopf)
{
    const auto esc = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    return {
        {"Esc", "1", esc},
        {"Esc, unlesbar", "1:2:3", esc},
        {"Schließen-Knopf", "1",
         [&f, knopf] { QTest::mouseClick(f->aktiveMaske()->findChild<QWidget*>(knopf), Qt::LeftButton); }},
        {"Menü Baumansicht", "1", [&f] { MenueKlicken(*f, "Baumansicht"); }},
        {"Menü Zeiterfassung", "1", [&f] { MenueKlicken(*f, "Zeiterfassung"); }},
        {"Menü Datei schließen", "1", [&f] { MenueKlicken(*f, "DateiSchliessen"); }},
        {"Menü Beenden", "1", [&f] { MenueKlicken(*f, "DateiBeenden"); }},
        {"Schließfeld des Fensters", "1", [&f] { f->close(); }},
    };
}

// The box of closing that names one typed time, `wo` its race or heat, run or pair and start number.
inline QString GetipptGenannt(const QString& wo, const QString& getippt)
{
    return "Zeiten nicht gespeichert|Diese Zeit wurde nicht gespeichert, bitte von Hand eintragen:\n\nGetippte Zeit "
           "nicht gespeichert – "
           + wo + ", Eingabe „" + getippt
           + "“: Die Zeiterfassung wurde geschlossen, ohne dass die Zeit übernommen "
             "wurde.";
}
