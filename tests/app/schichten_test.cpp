// Which folder may include which: platform/ knows no part of the program; the frame in app/ knows
// platform/ only; the folders of the screens and their logic never include each other both ways nor
// the top floor; the draw never knows the device road; only the top floor (program/: the table of
// screens, the main window's wiring, main()) may include every folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Per folder of the program: the folders its sources include, each with the files that do.
using Einbindungen = std::map<QString, std::map<QString, std::set<QString>>>;

Einbindungen einbindungenLesen()
{
    static const QRegularExpression zeile(QStringLiteral(R"(^\s*#\s*include\s*["<](\w+)/)"),
                                          QRegularExpression::MultilineOption);
    const QDir quelle(QStringLiteral(KANDAREL_QUELLORDNER));
    Einbindungen e;
    for (const QString& ordner : quelle.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Tests and tools may reach everywhere; a build folder holds generated files.
        if (ordner == u"tests" || ordner == u"tools"
            || QFile::exists(quelle.filePath(ordner + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QDirIterator it(quelle.filePath(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = zeile.globalMatch(text); m.hasNext();) {
                const QString nach = m.next().captured(1);
                if (nach != ordner && quelle.exists(nach))
                    e[ordner][nach].insert(quelle.relativeFilePath(f.fileName()));
            }
        }
    }
    return e;
}

std::string dateien(const std::set<QString>& d)
{
    QStringList l(d.begin(), d.end());
    return l.join(u", ").toStdString();
}

} // namespace

TEST(Schichten, OrdnerBindenEinanderNurInEinerRichtungEin)
{
    const Einbindungen e = einbindungenLesen();
    ASSERT_TRUE(e.count(QStringLiteral("timing_ps"))) << "no sources under " KANDAREL_QUELLORDNER;

    const QString oben = QStringLiteral("program");
    const QString rahmen = QStringLiteral("app");
    const QString grund = QStringLiteral("platform");
    EXPECT_TRUE(e.count(oben)) << "no top floor " << oben.toStdString() << "/ including the other folders";

    for (const auto& [von, ziele] : e)
        for (const auto& [nach, wo] : ziele) {
            const bool verboten = von == grund                                  // knows nothing above
                                  || (von == rahmen && nach != grund)           // the frame: platform/ only
                                  || (von != oben && nach == oben)              // nobody reaches the top
                                  || (von == u"bracket" && nach == u"devices"); // the draw, not the device road
            if (verboten)
                ADD_FAILURE() << von.toStdString() << "/ includes " << nach.toStdString() << "/: " << dateien(wo);
        }

    // Within the layer of the screens: one direction only. The frame, platform/ and the top floor are
    // ruled above.
    for (const auto& [von, ziele] : e)
        for (const auto& [nach, wo] : ziele) {
            if (von == oben || von == rahmen || von == grund || nach == oben || nach == rahmen || nach == grund
                || von > nach || !e.count(nach) || !e.at(nach).count(von))
                continue;
            ADD_FAILURE() << von.toStdString() << "/ and " << nach.toStdString()
                          << "/ include each other: " << dateien(wo) << " and " << dateien(e.at(nach).at(von));
        }
}
