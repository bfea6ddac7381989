/*
 * Runs the poppler command-line tools on a finished PDF and turns their text output, or a rendered
 * page, into values a test can compare. Every tool call goes through Aufruf, which marks the
 * running test as failed and hands back an empty string when the tool fails, so the parsers above
 * it must cope with empty input. Word boxes and page sizes are scaled from points to tenths of a
 * millimetre, the same unit as one pixel of SeitenBild, so coordinates from the text side can be
 * used directly in the pixel measurements. Dokument keeps the parsed words, while the free
 * functions start their tools again on each call.
 */
#include "tests/hilfe/pdfpruefung.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace pdfpruefung {

namespace {

// An inch has 254 tenths of a millimetre and 72 points, so one point is about 3.53 units; a page
// 595 points wide comes out as about 2099.
constexpr double ZehntelmmJePunkt = 254.0 / 72.0;

QString entschluesseln(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // The ampersand has to come last: "&amp;lt;" stands for the literal text "&lt;", and decoding
    // it earlier would turn that into "<".
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

} // namespace

QString Aufruf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    // The wait also returns false when the program could not be started, so a missing tool ends
    // here as well as a crash, a nonzero exit code or a run longer than 60 seconds. ADD_FAILURE
    // does not stop the test; the caller carries on with the empty result.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programm.toStdString() << " " << argumente.join(QLatin1Char(' ')).toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Text(const QString& pdf)
{
    return Aufruf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

QString SeitenText(const QString& pdf, int seite)
{
    const QString n = QString::number(seite);
    return Aufruf(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), n,
                   QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

std::vector<Wort> Woerter(const QString& pdf)
{
    const QString html = Aufruf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                              QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // The first alternative matches page tags and has no groups. Matching both kinds in one pass
    // keeps them in document order, so counting the page tags seen so far gives the page of each
    // word.
    static const QRegularExpression ausdruck(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*?)</word>"));
    std::vector<Wort> woerter;
    int seite = 0;
    for (auto it = ausdruck.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++seite;
            continue;
        }
        Wort w;
        w.seite = seite;
        w.links = m.captured(1).toDouble() * ZehntelmmJePunkt;
        w.oben = m.captured(2).toDouble() * ZehntelmmJePunkt;
        w.rechts = m.captured(3).toDouble() * ZehntelmmJePunkt;
        w.unten = m.captured(4).toDouble() * ZehntelmmJePunkt;
        w.text = entschluesseln(m.captured(5));
        woerter.push_back(w);
    }
    return woerter;
}

Dokument::Dokument(const QString& pdf) : m_woerter(Woerter(pdf)) {}

std::vector<Wort> Dokument::Zeilenstuecke(int seite) const
{
    std::vector<Wort> w;
    for (const Wort& x : m_woerter)
        if (x.seite == seite)
            w.push_back(x);
    std::stable_sort(w.begin(), w.end(), [](const Wort& a, const Wort& b) {
        if (std::abs(a.oben - b.oben) > 1.0)
            return a.oben < b.oben;
        return a.links < b.links;
    });
    // Words of one font size on one line are a little over a blank apart; a wider gap begins a new run.
    std::vector<Wort> stuecke;
    for (const Wort& x : w) {
        if (!stuecke.empty()) {
            Wort& s = stuecke.back();
            const double hoehe = s.unten - s.oben;
            // Both limits are measured against the run built so far. With a box 40 high, a word
            // starting 19 to the right of the run's end is joined and one starting 20 to the right
            // begins a new run, as does one that overlaps the end.
            if (std::abs(s.oben - x.oben) <= 1.0 && x.links - s.rechts >= 0 && x.links - s.rechts < 0.5 * hoehe) {
                s.text += QLatin1Char(' ') + x.text;
                // Only the right end moves; top and bottom stay those of the first word, so the
                // line and gap tests for later words keep using its box.
                s.rechts = x.rechts;
                continue;
            }
        }
        stuecke.push_back(x);
    }
    return stuecke;
}

Wort Dokument::Finden(int seite, const QString& text) const
{
    // The whole run must match, not a part of it: "Seite 2" is not found where a close neighbour
    // made the run "Seite 2 von 3".
    for (const Wort& s : Zeilenstuecke(seite))
        if (s.text == text)
            return s;
    return {};
}

std::vector<Wort> Zeilenstuecke(const QString& pdf, int seite) { return Dokument(pdf).Zeilenstuecke(seite); }

Wort Finden(const QString& pdf, int seite, const QString& text) { return Dokument(pdf).Finden(seite, text); }

QMap<QString, QString> Info(const QString& pdf)
{
    QMap<QString, QString> felder;
    const QString ausgabe = Aufruf(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    for (const QString& zeile : ausgabe.split(QLatin1Char('\n'))) {
        // Splitting at the first colon only keeps values that contain colons themselves, such as
        // times of day, in one piece. Lines without a colon, or with nothing before it, are
        // skipped.
        const int p = zeile.indexOf(QLatin1Char(':'));
        if (p > 0)
            felder.insert(zeile.left(p).trimmed(), zeile.mid(p + 1).trimmed());
    }
    return felder;
}

// Without a "Pages" field, as after a failed pdfinfo run, the empty value converts to 0.
int Seitenzahl(const QString& pdf) { return Info(pdf).value(QStringLiteral("Pages")).toInt(); }

std::vector<Seitenformat> Seitenformate(const QString& pdf)
{
    const int n = Seitenzahl(pdf);
    std::vector<Seitenformat> formate(n);
    if (n == 0)
        return formate;
    // Given a page range, pdfinfo prints one numbered size and rotation line per page, which the
    // two patterns below rely on; without it there is a single unnumbered size line.
    const QString ausgabe = Aufruf(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QString::number(n), pdf});
    static const QRegularExpression groesse(QStringLiteral("^Page\\s+(\\d+) size:\\s+([\\d.]+) x ([\\d.]+)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression drehung(QStringLiteral("^Page\\s+(\\d+) rot:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption);
    for (auto it = groesse.globalMatch(ausgabe); it.hasNext();) {
        const auto m = it.next();
        const int i = m.captured(1).toInt() - 1;
        // Page numbers count from 1 and the vector from 0. A page whose line is missing keeps its
        // zero sizes.
        if (i >= 0 && i < n) {
            formate[i].breite = m.captured(2).toDouble() * ZehntelmmJePunkt;
            formate[i].hoehe = m.captured(3).toDouble() * ZehntelmmJePunkt;
        }
    }
    for (auto it = drehung.globalMatch(ausgabe); it.hasNext();) {
        const auto m = it.next();
        const int i = m.captured(1).toInt() - 1;
        if (i >= 0 && i < n)
            formate[i].drehung = m.captured(2).toInt();
    }
    // A page turned by 90 or 270 degrees shows its sides the other way round.
    for (Seitenformat& f : formate)
        if (f.drehung % 180 == 90)
            std::swap(f.breite, f.hoehe);
    return formate;
}

std::vector<Schrift> Schriften(const QString& pdf)
{
    const QStringList zeilen = Aufruf(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    std::vector<Schrift> schriften;
    // Columns are as wide as the dashes under the heading.
    int strich = -1;
    for (int i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].startsWith(QLatin1String("---"))) {
            strich = i;
            break;
        }
    if (strich < 0)
        return schriften;
    QList<std::pair<int, int>> spalten;
    static const QRegularExpression striche(QStringLiteral("-+"));
    for (auto it = striche.globalMatch(zeilen[strich]); it.hasNext();) {
        const auto m = it.next();
        // Start and length of each group of dashes are kept, so a cell is cut out by position and
        // a type containing a blank, such as "CID TrueType", stays whole.
        spalten.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    for (int i = strich + 1; i < zeilen.size(); ++i) {
        const QString& z = zeilen[i];
        // The fourth column is read below, so a heading with fewer columns must not get that far.
        if (z.trimmed().isEmpty() || spalten.size() < 4)
            continue;
        auto feld = [&](int k) { return z.mid(spalten[k].first, spalten[k].second).trimmed(); };
        // Column 3, counted from 0, is pdffonts' "emb" column; column 2, the encoding, is left
        // out.
        schriften.push_back({feld(0), feld(1), feld(3) == QLatin1String("yes")});
    }
    return schriften;
}

QImage SeitenBild(const QString& pdf, int seite)
{
    QTemporaryDir ordner;
    const QString n = QString::number(seite);
    const QString ziel = ordner.filePath(QStringLiteral("seite"));
    // With -singlefile the tool adds no page number to the output name, so the picture is found as
    // "seite.pgm".
    Aufruf(QStringLiteral("pdftoppm"),
           {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"), n,
            QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, ziel});
    // The picture is loaded into memory here, before the temporary folder is deleted on return. If
    // rendering failed the image is null, and both measuring functions then give 0.
    QImage bild(ziel + QStringLiteral(".pgm"));
    return bild.convertToFormat(QImage::Format_Grayscale8);
}

// Right and bottom edges are exclusive and the rectangle is clipped to the image, so the share
// refers to the part inside the page. From (0, 0) to (10, 10) there are 100 pixels; 25 dark ones
// give 0.25, and an empty rectangle gives 0.
double DunkelAnteil(const QImage& bild, int x1, int y1, int x2, int y2)
{
    int dunkel = 0, alle = 0;
    for (int y = std::max(0, y1); y < std::min(bild.height(), y2); ++y) {
        // Reading one byte per pixel requires the 8-bit grey format that SeitenBild returns.
        const uchar* zeile = bild.constScanLine(y);
        for (int x = std::max(0, x1); x < std::min(bild.width(), x2); ++x) {
            ++alle;
            if (zeile[x] < 128)
                ++dunkel;
        }
    }
    return alle ? double(dunkel) / alle : 0.0;
}

double Waagrechte(const QImage& bild, int y, int x1, int x2)
{
    double beste = 0;
    for (int zeile = std::max(0, y - 2); zeile <= std::min(bild.height() - 1, y + 2); ++zeile) {
        const uchar* p = bild.constScanLine(zeile);
        int dunkel = 0, alle = 0;
        for (int x = std::max(0, x1); x < std::min(bild.width(), x2); ++x, ++alle)
            if (p[x] < 192)
                ++dunkel;
        // Taking the best row instead of an average lets a rule one pixel thick count in full: for
        // y = 100, rows 98 to 102 are tried, and a complete rule in row 101 alone gives 1.0, where
        // an average would give 0.2.
        if (alle)
            beste = std::max(beste, double(dunkel) / alle);
    }
    return beste;
}

} // namespace pdfpruefung
