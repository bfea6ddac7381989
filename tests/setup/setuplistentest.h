#pragma once
// The group and team screens on the shared screen-test fixture: a file of the kind with the test's
// rows, opened at the screen, and what the file holds after a save.
#include "tests/hilfe/maskentest.h"

#include <functional>
#include <vector>

class Setuplistentest : public Maskentest {
protected:
    // A new file of the kind at `pfad` with `anweisungen` run on it, opened, then `menuepunkt`.
    void dateiOeffnen(bool team, const std::vector<QString>& anweisungen, const char* menuepunkt)
    {
        pfad = team ? TeamDateiAnlegen(daten) : PSDateiAnlegen(daten);
        auto v = Verbindung::oeffnen(pfad);
        for (const QString& a : anweisungen)
            v->ausfuehren(a);
        v.reset();
        oeffnen(pfad);
        f->menuepunkt(menuepunkt);
    }
    // F2 that the file refuses: one message, beginning with `anfang`, and the screen stays.
    void speichernAbgelehnt(const char* anfang, const char* maske)
    {
        taste(Qt::Key_F2);
        const QStringList m = meldungen();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(QString::fromUtf8(anfang))) << m[0].toStdString();
        EXPECT_EQ(f->zustand().AktiveMaske, maske);
    }
    // The rows of `sql` as the file holds them, each its `felder` joined by '|'.
    QStringList gespeichert(const char* sql, const std::function<QStringList(const Zeile&)>& felder) const
    {
        QStringList l;
        auto v = Verbindung::oeffnen(pfad);
        for (const Zeile& z : v->lesen(QString::fromUtf8(sql)))
            l << felder(z).join('|');
        return l;
    }

    QString pfad;
};
