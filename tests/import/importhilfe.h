#pragma once
// Competition files and CSV texts for the import tests.
#include "import/spaltenzuordnung.h"
#include "import/textdatei.h"
#include "platform/cp1252.h"
#include "platform/datenbank.h"
#include "tests/hilfe/bewerbsdateien.h"
#include "tests/hilfe/qtausgabe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lines joined by CR LF, read back as the imports read a file saved in Windows-1252.
inline QStringList csv(const QStringList& zeilen)
{
    return ZeilenTrennen(TextDekodieren(Cp1252Schreiben(zeilen.join(QStringLiteral("\r\n")) + "\r\n"), true));
}

inline Spaltenzuordnung zuordnung(const QStringList& zeilen, const std::vector<Ziel>& ziele)
{
    std::optional<Spaltenzuordnung> z = ZuordnungAufbauen(zeilen.value(0), ziele);
    if (!z)
        throw std::runtime_error("keine Spalten");
    return *z;
}

// Queries on the competition file `v` of an import test.
struct Importabfragen {
    int anzahl(const QString& sql, const Werte& werte = {}) { return v->wert(sql, werte).alsInt(); }
    // Each row of the query as its cells joined by "|", null as "null".
    QStringList zeilenText(const QString& sql)
    {
        QStringList r;
        for (const Zeile& z : v->lesen(sql)) {
            QStringList zelle;
            for (int i = 0; i < z.spalten(); ++i)
                zelle << (z[i].istNull() ? QStringLiteral("null") : z[i].alsText());
            r << zelle.join(u'|');
        }
        return r;
    }
    QStringList spalte(const QString& sql)
    {
        QStringList r;
        for (const Zeile& z : v->lesen(sql))
            r << z[0].alsText();
        return r;
    }

    std::shared_ptr<Verbindung> v;
};

class Importtest : public ::testing::Test, protected Importabfragen {
protected:
    void ps() { v = Verbindung::oeffnen(PSDateiAnlegen(dir.path())); }
    void team() { v = Verbindung::oeffnen(TeamDateiAnlegen(dir.path())); }

    QTemporaryDir dir;
};
