#include "platform/pdfbox.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <array>
#include <map>
#include <memory>

namespace {

// 254 dots per inch: one device unit is a tenth of a millimetre.
constexpr int Aufloesung = 254;

// One face (family, bold, italic) at the reference size, with the widths of the texts measured in it:
// lists measure and draw the same heads, times and names again and again.
struct Schnitt {
    explicit Schnitt(const QFont& f)
        : schrift(f), metrik(f), roh(QRawFont::fromFont(f)), oberlaenge(metrik.ascent()), hoehe(metrik.height())
    {
    }
    QFont schrift;
    QFontMetricsF metrik;
    QRawFont roh; // the same face at the reference size: glyphs and their design advances
    qreal oberlaenge;
    qreal hoehe;
    mutable QHash<QString, qreal> breiten;
    mutable std::map<int, QRawFont> groessen; // the face at each point size drawn

    const QRawFont& inGroesse(int punkte) const
    {
        auto it = groessen.find(punkte);
        if (it == groessen.end()) {
            QRawFont r = roh;
            r.setPixelSize(punkte * 254.0 / 72.0);
            it = groessen.emplace(punkte, std::move(r)).first;
        }
        return it->second;
    }

    qreal breite(const QString& text) const
    {
        auto it = breiten.constFind(text);
        if (it != breiten.cend())
            return *it;
        // Bounded, so a document of many different names does not hold them all.
        if (breiten.size() >= 8192)
            breiten.clear();
        const qreal w = metrik.horizontalAdvance(text);
        breiten.insert(text, w);
        return w;
    }
};

// Texts in one face, size and colour are gathered into one run of glyphs until anything else is
// drawn: the PDF engine writes a text object with its whole state for every run it is given.
struct Textlauf {
    const QRawFont* schrift = nullptr;
    QColor farbe;
    QList<quint32> glyphen;
    QList<QPointF> orte; // on the page
};

struct Box {
    // Properties
    QString dateiname;
    QString titel;
    QString schriftart = QStringLiteral("Arial");
    QColor fuellfarbe = Qt::white;
    bool fett = false;
    QColor textfarbe = Qt::black;
    bool kursiv = false;
    int groesse = 10;
    bool quer = false;
    QColor stiftfarbe = Qt::black;
    int stiftbreite = 1;
    int32_t kompatibel = 0;

    // Faces used so far, four per font name (plain, bold, italic, bold italic); `familie` is the current
    // name's, cleared when the name changes. Lists switch to bold and back for nearly every line.
    std::map<QString, std::array<std::unique_ptr<Schnitt>, 4>> familien;
    std::array<std::unique_ptr<Schnitt>, 4>* familie = nullptr;
    const Schnitt* malerSchnitt = nullptr; // the face set on the painter
    Textlauf lauf;                         // text not yet handed to the painter

    // Document
    enum class Stand { Neu, Offen, Beendet } stand = Stand::Neu;
    std::unique_ptr<QSaveFile> datei;
    std::unique_ptr<QPdfWriter> schreiber;
    QPainter maler;
    bool seiteQuer = false;
    QPointF punkt;
    // One image per file, so a logo on every page is embedded once.
    std::map<QString, QImage> bilder;

    ~Box() { verwerfen(); }

    void verwerfen()
    {
        if (datei)
            datei->cancelWriting();
        if (maler.isActive())
            maler.end();
        schreiber.reset();
        datei.reset(); // an uncommitted save file removes its temporary file
    }
};

// The library's own handle table, as the library it stands in for keeps one: UI thread only.
struct Bibliothek {
    std::map<PdfBox, std::unique_ptr<Box>> boxen;
    PdfBox naechste = 1;
    QString fehler;
};

Bibliothek& bibliothek()
{
    static Bibliothek b;
    return b;
}

int32_t fehlschlag(const QString& text)
{
    bibliothek().fehler = text.left(255);
    return -1;
}

Box* finden(PdfBox box)
{
    auto& b = bibliothek().boxen;
    auto it = b.find(box);
    return it == b.end() ? nullptr : it->second.get();
}

QString unbekannteBox(PdfBox box) { return QStringLiteral("Ungültiges PDF-Dokument (Nummer %1).").arg(box); }

// A box whose document is begun and not yet finished, or nullptr with the failure text set.
Box* offeneBox(PdfBox box)
{
    Box* b = finden(box);
    if (!b) {
        fehlschlag(unbekannteBox(box));
        return nullptr;
    }
    if (b->stand != Box::Stand::Offen) {
        fehlschlag(b->stand == Box::Stand::Neu ? QStringLiteral("Das PDF-Dokument ist noch nicht begonnen.")
                                               : QStringLiteral("Das PDF-Dokument ist bereits abgeschlossen."));
        return nullptr;
    }
    return b;
}

QColor farbe(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The metric twins are loaded from their files, so the offscreen platform finds them without fontconfig.
void schriftenLaden()
{
    static bool geladen = false;
    if (geladen)
        return;
    geladen = true;
    const QStringList ordner{QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                             QStringLiteral("/usr/share/fonts/truetype/liberation")};
    for (const QString& o : ordner) {
        const QDir d(o);
        for (const QString& f : d.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(d.filePath(f));
    }
}

// Arial and Times New Roman are drawn in their metric twins, so widths come out as with the originals.
QString schriftfamilie(const QString& schriftname)
{
    const QString n = schriftname.trimmed();
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return n;
}

// Fonts are laid out at 64 pixels to the em and scaled to the point size. FreeType keeps the glyphs of
// sizes up to 64 pixels in Qt's cache and reloads larger ones on every call; unhinted advances at 64
// pixels are exact 26.6 fixed-point values (1/4096 em), so widths are still the twins' design widths
// (units of 1/2048 em) at every size. A point size turned into whole device units would not be.
constexpr int Referenzgroesse = 64;

// Scale from the reference font to the point size in tenths of a millimetre.
qreal massstab(const Box& b) { return b.groesse * 254.0 / 72.0 / Referenzgroesse; }

QFont schrift(const Box& b)
{
    schriftenLaden();
    QFont f(schriftfamilie(b.schriftart));
    f.setPixelSize(Referenzgroesse);
    f.setBold(b.fett);
    f.setItalic(b.kursiv);
    // Widths as the twins' metrics give them: no kerning, no hinting.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Font measures in tenths of a millimetre, from the face's measures at the reference size.
struct Schriftmasse {
    const Schnitt& schnitt;
    qreal s;
    qreal breite(const QString& text) const { return schnitt.breite(text) * s; }
    qreal oberlaenge() const { return schnitt.oberlaenge * s; }
    qreal hoehe() const { return schnitt.hoehe * s; }
};

// The face of the box's current font, made on first use.
Schnitt& schnitt(Box& b)
{
    if (!b.familie)
        b.familie = &b.familien[b.schriftart];
    auto& s = (*b.familie)[(b.fett ? 1 : 0) + (b.kursiv ? 2 : 0)];
    if (!s)
        s = std::make_unique<Schnitt>(schrift(b));
    return *s;
}

Schriftmasse masse(Box& b) { return {schnitt(b), massstab(b)}; }

QPageLayout seitenformat(bool quer)
{
    return QPageLayout(QPageSize(QPageSize::A4), quer ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPen stift(const Box& b)
{
    QPen p(b.stiftfarbe);
    p.setWidthF(b.stiftbreite);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// Text in Qt's full layout sets its scale on the painter and leaves it there: a save and restore
// around every text made the PDF engine write out its whole graphics state twice. Everything else
// goes back to the page's own units first.
void seitenmass(Box& b)
{
    if (!b.maler.worldTransform().isIdentity())
        b.maler.resetTransform();
}

void textlaufAusgeben(Box& b)
{
    Textlauf& l = b.lauf;
    if (l.glyphen.isEmpty())
        return;
    seitenmass(b);
    QGlyphRun glyphlauf;
    glyphlauf.setRawFont(*l.schrift);
    glyphlauf.setGlyphIndexes(l.glyphen);
    glyphlauf.setPositions(l.orte);
    b.maler.setPen(l.farbe);
    b.maler.drawGlyphRun(QPointF(0, 0), glyphlauf);
    l.glyphen.clear();
    l.orte.clear();
}

// Before anything but text is drawn: the text before it first, then the page's own units.
void zeichnenVorbereiten(Box& b)
{
    textlaufAusgeben(b);
    seitenmass(b);
}

// The face's glyphs for a text that needs no layout beyond one glyph per character: Latin letters,
// digits and punctuation the face has. Empty for anything else (a character a fallback font must
// draw, combining marks, right-to-left text, controls), which goes through Qt's full text layout.
QList<quint32> einfacheGlyphen(const Schnitt& f, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool einfach = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x250 && u != 0xAD)
                             || (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x203A) || u == 0x20AC;
        if (!einfach)
            return {};
    }
    QList<quint32> glyphen = f.roh.glyphIndexesForString(text);
    if (glyphen.size() != text.size() || glyphen.contains(0u))
        return {};
    return glyphen;
}

void textZeichnen(Box& b, qreal x, qreal oben, const QString& text)
{
    if (text.isEmpty())
        return; // draws nothing either way
    const Schnitt& f = schnitt(b);
    const qreal s = massstab(b);
    const QList<quint32> glyphen = einfacheGlyphen(f, text);
    if (!glyphen.isEmpty()) {
        // Placed glyph by glyph at the design advances, in page units: Qt's text layout and a change
        // of the painter's scale for every text cost more than all the rest of a list.
        const QRawFont& groesse = f.inGroesse(b.groesse);
        Textlauf& l = b.lauf;
        if (l.schrift != &groesse || l.farbe != b.textfarbe) {
            textlaufAusgeben(b);
            l.schrift = &groesse;
            l.farbe = b.textfarbe;
        }
        const qreal grundlinie = oben + f.oberlaenge * s;
        qreal vorn = x;
        for (const QPointF& v : f.roh.advancesForGlyphIndexes(glyphen)) {
            l.orte.append(QPointF(vorn, grundlinie));
            vorn += v.x() * s;
        }
        l.glyphen.append(glyphen);
        return;
    }
    textlaufAusgeben(b);
    b.maler.setWorldTransform(QTransform(s, 0, 0, s, x, oben + f.oberlaenge * s));
    if (b.malerSchnitt != &f) {
        b.maler.setFont(f.schrift);
        b.malerSchnitt = &f;
    }
    b.maler.setPen(b.textfarbe);
    b.maler.drawText(QPointF(0, 0), text);
}

int32_t seiteBeginnen(Box& b, bool quer)
{
    textlaufAusgeben(b);
    if (quer != b.seiteQuer) {
        if (!b.schreiber->setPageLayout(seitenformat(quer)))
            return fehlschlag(QStringLiteral("Die Seitenausrichtung kann nicht gewechselt werden."));
        b.seiteQuer = quer;
    }
    if (!b.schreiber->newPage())
        return fehlschlag(QStringLiteral("Eine neue Seite kann nicht begonnen werden."));
    return 0;
}

bool vektorbild(const QString& datei)
{
    const QString endung = QFileInfo(datei).suffix().toLower();
    return endung == QLatin1String("wmf") || endung == QLatin1String("emf");
}

int32_t bildZeichnen(Box& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QImage& bild)
{
    zeichnenVorbereiten(b);
    b.maler.drawImage(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), bild);
    return 0;
}

} // namespace

PdfBox CreateBox(intptr_t, int32_t)
{
    auto& bib = bibliothek();
    const PdfBox h = bib.naechste++;
    bib.boxen.emplace(h, std::make_unique<Box>());
    return h;
}

int32_t SetNumProp(PdfBox box, int32_t eigenschaft, int32_t wert)
{
    Box* b = finden(box);
    if (!b)
        return fehlschlag(unbekannteBox(box));
    auto ungueltig = [&] {
        return fehlschlag(QStringLiteral("Ungültiger Wert %1 für die PDF-Eigenschaft %2.").arg(wert).arg(eigenschaft));
    };
    switch (eigenschaft) {
    case PdfFuellfarbe:
    case PdfTextfarbe:
    case PdfStiftfarbe:
        if (wert < 0 || wert > 0xFFFFFF)
            return ungueltig();
        (eigenschaft == PdfFuellfarbe  ? b->fuellfarbe
         : eigenschaft == PdfTextfarbe ? b->textfarbe
                                       : b->stiftfarbe) = farbe(wert);
        return 0;
    case PdfFett: b->fett = wert != 0; return 0;
    case PdfKursiv: b->kursiv = wert != 0; return 0;
    case PdfSchriftgroesse:
        if (wert < 1 || wert > 1000)
            return ungueltig();
        b->groesse = wert;
        return 0;
    case PdfAusrichtung:
        if (wert != 0 && wert != 1)
            return ungueltig();
        if (b->stand != Box::Stand::Neu)
            return fehlschlag(
                QStringLiteral("Die Seitenausrichtung kann nur vor Beginn des Dokuments gesetzt werden."));
        b->quer = wert == 1;
        return 0;
    case PdfStiftbreite:
        if (wert < 0 || wert > 1000)
            return ungueltig();
        b->stiftbreite = wert;
        return 0;
    case PdfKompatibel: b->kompatibel = wert; return 0;
    default: return fehlschlag(QStringLiteral("Unbekannte PDF-Eigenschaft %1.").arg(eigenschaft));
    }
}

int32_t SetStrProp(PdfBox box, int32_t eigenschaft, const QString& wert)
{
    Box* b = finden(box);
    if (!b)
        return fehlschlag(unbekannteBox(box));
    switch (eigenschaft) {
    case PdfDateiname:
    case PdfTitel:
        if (b->stand != Box::Stand::Neu)
            return fehlschlag(QStringLiteral("Die PDF-Eigenschaft %1 kann nur vor Beginn des Dokuments gesetzt werden.")
                                  .arg(eigenschaft));
        (eigenschaft == PdfDateiname ? b->dateiname : b->titel) = wert;
        return 0;
    case PdfSchriftart:
        if (wert.trimmed().isEmpty())
            return fehlschlag(QStringLiteral("Es ist keine Schriftart angegeben."));
        b->schriftart = wert;
        b->familie = nullptr;
        return 0;
    default: return fehlschlag(QStringLiteral("Unbekannte PDF-Eigenschaft %1.").arg(eigenschaft));
    }
}

int32_t BeginDoc(PdfBox box)
{
    Box* b = finden(box);
    if (!b)
        return fehlschlag(unbekannteBox(box));
    if (b->stand != Box::Stand::Neu)
        return fehlschlag(QStringLiteral("Das PDF-Dokument ist bereits begonnen."));
    if (b->dateiname.isEmpty())
        return fehlschlag(QStringLiteral("Für das PDF-Dokument ist kein Dateiname gesetzt."));

    auto datei = std::make_unique<QSaveFile>(b->dateiname);
    if (!datei->open(QIODevice::WriteOnly))
        return fehlschlag(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                              .arg(QDir::toNativeSeparators(b->dateiname), datei->errorString()));
    auto schreiber = std::make_unique<QPdfWriter>(datei.get());
    schreiber->setResolution(Aufloesung);
    schreiber->setPageLayout(seitenformat(b->quer));
    schreiber->setTitle(b->titel);
    b->datei = std::move(datei);
    b->schreiber = std::move(schreiber);
    if (!b->maler.begin(b->schreiber.get())) {
        b->verwerfen();
        return fehlschlag(QStringLiteral("Das PDF-Dokument kann nicht begonnen werden."));
    }
    b->seiteQuer = b->quer;
    b->punkt = QPointF();
    b->stand = Box::Stand::Offen;
    return 0;
}

int32_t NewPage(PdfBox box)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    return seiteBeginnen(*b, b->seiteQuer);
}

int32_t NewSection(PdfBox box, int32_t a, int32_t)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    if (a != 0 && a != PdfAusrichtung)
        return fehlschlag(QStringLiteral("Ungültige Angabe %1 für einen neuen Abschnitt.").arg(a));
    return seiteBeginnen(*b, a == PdfAusrichtung);
}

int32_t TextOut(PdfBox box, int32_t x, int32_t y, const QString& text)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    textZeichnen(*b, x, y, text);
    return 0;
}

int32_t DrawText(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ausrichtung, int32_t code,
                 const QString& text)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    if (ausrichtung < PdfLinks || ausrichtung > PdfZentriert)
        return fehlschlag(QStringLiteral("Ungültige Textausrichtung %1.").arg(ausrichtung));
    if (code != PdfZeileOben && code != PdfZeileImKasten)
        return fehlschlag(QStringLiteral("Ungültige Textangabe %1.").arg(code));

    const Schriftmasse m = masse(*b);
    const QStringList zeilen = code == PdfZeileOben ? text.split(QStringLiteral("\r\n")) : QStringList{text};
    qreal oben = y1;
    if (code == PdfZeileImKasten && y2 > y1)
        oben = y1 + (y2 - y1 - m.hoehe()) / 2;
    for (const QString& zeile : zeilen) {
        const qreal breite = m.breite(zeile);
        qreal x = x1;
        if (ausrichtung == PdfRechts)
            x = x2 - breite;
        else if (ausrichtung == PdfZentriert)
            x = (x1 + x2 - breite) / 2;
        textZeichnen(*b, x, oben, zeile);
        oben += m.hoehe();
    }
    return 0;
}

int32_t TextWidth(PdfBox box, const QString& text)
{
    Box* b = finden(box);
    if (!b)
        return 0;
    return qRound(masse(*b).breite(text));
}

int32_t MoveTo(PdfBox box, int32_t x, int32_t y)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    b->punkt = QPointF(x, y);
    return 0;
}

int32_t LineTo(PdfBox box, int32_t x, int32_t y)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    const QPointF ziel(x, y);
    zeichnenVorbereiten(*b);
    b->maler.setPen(stift(*b));
    b->maler.drawLine(b->punkt, ziel);
    b->punkt = ziel;
    return 0;
}

int32_t Rectangle(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    zeichnenVorbereiten(*b);
    b->maler.setPen(stift(*b));
    b->maler.setBrush(b->fuellfarbe);
    b->maler.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    b->maler.setBrush(Qt::NoBrush);
    return 0;
}

int32_t StretchDraw(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QImage& bild)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    if (bild.isNull())
        return fehlschlag(QStringLiteral("Das Bild ist leer."));
    return bildZeichnen(*b, x1, y1, x2, y2, bild);
}

int32_t StretchDrawFromFile(PdfBox box, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QString& datei)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    const QString name = QDir::toNativeSeparators(datei);
    const QFileInfo info(datei);
    if (!info.isFile())
        return fehlschlag(QStringLiteral("Die Bilddatei %1 wurde nicht gefunden.").arg(name));
    const QString schluessel = info.absoluteFilePath() + QLatin1Char('|')
                               + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
                               + QString::number(info.size());
    auto it = b->bilder.find(schluessel);
    if (it == b->bilder.end()) {
        if (vektorbild(datei))
            return fehlschlag(
                QStringLiteral("Bilddateien im Format WMF oder EMF können nicht ausgegeben werden: %1").arg(name));
        QImageReader leser(datei);
        leser.setAutoTransform(true);
        QImage bild = leser.read();
        if (bild.isNull())
            return fehlschlag(
                QStringLiteral("Die Bilddatei %1 kann nicht gelesen werden: %2").arg(name, leser.errorString()));
        it = b->bilder.emplace(schluessel, std::move(bild)).first;
    }
    return bildZeichnen(*b, x1, y1, x2, y2, it->second);
}

int32_t EndDoc(PdfBox box)
{
    Box* b = offeneBox(box);
    if (!b)
        return -1;
    textlaufAusgeben(*b);
    b->maler.end();
    b->schreiber.reset();
    const bool geschrieben = b->datei->commit();
    const QString grund = b->datei->errorString();
    b->datei.reset();
    b->stand = Box::Stand::Beendet;
    if (!geschrieben)
        return fehlschlag(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                              .arg(QDir::toNativeSeparators(b->dateiname), grund));
    return 0;
}

int32_t FreeBox(PdfBox box)
{
    auto& boxen = bibliothek().boxen;
    auto it = boxen.find(box);
    if (it == boxen.end())
        return fehlschlag(unbekannteBox(box));
    boxen.erase(it); // an unfinished document goes with it
    return 0;
}

QString GetErrorMsg() { return bibliothek().fehler; }
