// Which folder may include which: within a layer two folders never include each other (the frame in
// app/ aside, which knows every screen and holds the state every folder reads), the draw never knows
// the device road, and platform/ knows no part of the program.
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

    const struct {
        const char* von;
        const char* nach; // nullptr: any folder
    } verboten[] = {{"bracket", "devices"}, {"platform", nullptr}};
    for (const auto& v : verboten) {
        const auto von = e.find(QString::fromLatin1(v.von));
        if (von == e.end())
            continue;
        for (const auto& [nach, wo] : von->second)
            if (!v.nach || nach == QLatin1String(v.nach))
                ADD_FAILURE() << v.von << "/ includes " << nach.toStdString() << "/: " << dateien(wo);
    }

    for (const auto& [von, ziele] : e)
        for (const auto& [nach, wo] : ziele) {
            if (von == u"app" || nach == u"app" || von > nach || !e.count(nach) || !e.at(nach).count(von))
                continue;
            ADD_FAILURE() << von.toStdString() << "/ and " << nach.toStdString()
                          << "/ include each other: " << dateien(wo) << " and " << dateien(e.at(nach).at(von));
        }
}
