#include "app/pdfrahmen.h"

#include "app/listengruppen.h"
#include "app/programm.h"
#include "app/verbandslogo.h"
#include "app/zustand.h"
#include "platform/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Page geometry of the two orientations.
struct Seitenmasse {
    int rechts;       // right end of rules and right-aligned footer texts
    int titelRechts;  // title and subtitle are centred between 130 and here
    int bandFuss;     // foot of the picture band
    int fussOhneBand; // top of the footer without the band
};

Seitenmasse masse(bool querformat)
{
    return querformat ? Seitenmasse{2890, 2840, 2000, 1800} : Seitenmasse{2020, 1970, 2870, 2670};
}

// Can the file be written without touching what it holds now? A file held by another program, a
// read-only file, a folder of that name or a folder we may not write into all say no.
bool beschreibbar(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (info.exists()) {
        if (!info.isFile())
            return false;
        QFile vorhanden(pfad);
        if (!vorhanden.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    // The document is written beside its target and moved into place, so the folder must take a new file.
    QSaveFile probe(pfad);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.cancelWriting();
    return true;
}

bool linie(PdfBox box, int x1, int y1, int x2, int y2)
{
    return PdfFehlerPruefen(MoveTo(box, x1, y1)) && PdfFehlerPruefen(LineTo(box, x2, y2));
}

// Two rules of pen width 1, at y and y + 5, across the page.
bool doppellinie(PdfBox box, int y, int rechts)
{
    return PdfZahlSetzen(box, PdfStiftbreite, 1) && linie(box, 100, y, rechts, y)
           && PdfZahlSetzen(box, PdfStiftbreite, 1) && linie(box, 100, y + 5, rechts, y + 5);
}

// The title's lines, centred on the middle of its space (130 to the title's right end) and kept clear
// of the logos on either side, so the band it may use is twice the smaller distance to them.
constexpr int LogoLinksRechts = 480;
constexpr int LogoAbstand = 20;
constexpr int TitelOben = 110;
constexpr int UntertitelOben = 245;

int titelbandbreite(const Seitenmasse& m)
{
    const int mitte = (130 + m.titelRechts) / 2;
    const int rechtesBild = m.rechts - 210;
    return 2 * std::min(mitte - LogoLinksRechts - LogoAbstand, rechtesBild - LogoAbstand - mitte);
}

// The words of `text` in lines no wider than `breite` at the box's current type; a word wider than
// that is broken where it must be.
QStringList zeilenumbruch(PdfBox box, const QString& text, int breite)
{
    QStringList zeilen;
    QString zeile;
    for (QString wort : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString laenger = zeile.isEmpty() ? wort : zeile + QLatin1Char(' ') + wort;
        if (TextWidth(box, laenger) <= breite) {
            zeile = laenger;
            continue;
        }
        if (!zeile.isEmpty())
            zeilen << zeile;
        zeile.clear();
        while (TextWidth(box, wort) > breite && wort.size() > 1) {
            qsizetype n = wort.size() - 1;
            while (n > 1 && TextWidth(box, wort.left(n)) > breite)
                --n;
            zeilen << wort.left(n);
            wort = wort.mid(n);
        }
        zeile = wort;
    }
    if (!zeile.isEmpty())
        zeilen << zeile;
    return zeilen;
}

// The competition title in Arial bold: 16 pt on one line when it fits between the logos; else the
// largest type that keeps it on one line down to 12 pt, then on two lines, then on three, always
// above the subtitle. Leaves the type at 16 pt.
bool titelZeichnen(PdfBox box, const Seitenmasse& m, const QString& titel)
{
    const int breite = titelbandbreite(m);
    // Line height of Arial: about 1.15 em, a point being 3.53 tenths of a millimetre.
    const auto unterhalb = [](int zeilen, int punkt) { return TitelOben + zeilen * punkt * 406 / 100; };
    struct Versuch {
        int zeilen;
        int kleinste;
    };
    if (!PdfZahlSetzen(box, PdfSchriftgroesse, 16))
        return false;
    if (TextWidth(box, titel) <= breite)
        return PdfFehlerPruefen(DrawText(box, 130, TitelOben, m.titelRechts, 0, PdfZentriert, 0, titel));
    QStringList teile;
    int punkt = 8;
    for (const Versuch v : {Versuch{1, 12}, Versuch{2, 9}, Versuch{3, 8}}) {
        for (int p = 16; p >= v.kleinste; --p) {
            if (unterhalb(v.zeilen, p) > UntertitelOben - 10)
                continue;
            if (!PdfZahlSetzen(box, PdfSchriftgroesse, p))
                return false;
            teile = zeilenumbruch(box, titel, breite);
            if (teile.size() <= v.zeilen) {
                punkt = p;
                break;
            }
        }
        if (teile.size() <= v.zeilen)
            break;
    }
    // Longer than three lines of the smallest type (the box takes 160 characters): the rest is cut.
    if (teile.size() > 3) {
        teile = teile.mid(0, 3);
        teile.last() += QStringLiteral(" …");
    }
    return PdfZahlSetzen(box, PdfSchriftgroesse, punkt)
           && PdfFehlerPruefen(
               DrawText(box, 130, TitelOben, m.titelRechts, 0, PdfZentriert, 0, teile.join(QStringLiteral("\r\n"))))
           && PdfZahlSetzen(box, PdfSchriftgroesse, 16);
}

} // namespace

QString PdfBildImOrdner(const QString& ordner, const QString& name)
{
    const QDir d(ordner);
    if (QFileInfo(d.filePath(name)).isFile())
        return d.filePath(name);
    const QStringList treffer = d.entryList({name}, QDir::Files | QDir::Hidden | QDir::System);
    return treffer.isEmpty() ? QString() : d.filePath(treffer.first());
}

bool PdfFehlerPruefen(int32_t ergebnis)
{
    if (ergebnis != -1)
        return true;
    Meldung(QStringLiteral("PDF In-The-Box"),
            GetErrorMsg() + QStringLiteral("\n\nDas PDF-Dokument wurde nicht erstellt."), Meldungssymbol::Fehler);
    return false;
}

bool PdfZahlSetzen(PdfBox box, int32_t eigenschaft, int32_t wert)
{
    return PdfFehlerPruefen(SetNumProp(box, eigenschaft, wert));
}

bool PdfTextSetzen(PdfBox box, int32_t eigenschaft, const QString& text)
{
    return PdfFehlerPruefen(SetStrProp(box, eigenschaft, text));
}

QString PdfDateinameErmitteln(const Torvidazustand& z, const QString& listenname)
{
    const QDir ordner(z.Bewerbsverzeichnis);
    const QString stamm = z.Bewerbsdateiname + QLatin1Char('-') + listenname;
    const QString pfad = ordner.filePath(stamm + QStringLiteral(".pdf"));
    if (beschreibbar(pfad))
        return pfad;
    for (int n = 1; n <= PdfNamensgrenze; ++n) {
        const QString nummeriert = ordner.filePath(stamm + QStringLiteral("(%1).pdf").arg(n));
        if (beschreibbar(nummeriert))
            return nummeriert;
    }
    Meldung(QStringLiteral("PDF-Ausgabe nicht möglich"),
            QStringLiteral(
                "Die PDF-Datei\n%1\nkann nicht geschrieben werden, auch nicht unter den Namen mit (1) bis (%2).\n\n"
                "Bitte die Dateien in anderen Programmen schließen oder den Ordner freigeben.")
                .arg(QDir::toNativeSeparators(pfad))
                .arg(PdfNamensgrenze),
            Meldungssymbol::Ausrufezeichen);
    return {};
}

PdfBox PdfDokumentErzeugen(const Torvidazustand& z, const QString& listenname, const QString& titel,
                           std::optional<bool> querformat, QString* pfadAus)
{
    const QString pfad = PdfDateinameErmitteln(z, listenname);
    if (pfad.isEmpty())
        return 0;
    if (pfadAus)
        *pfadAus = pfad;
    const PdfBox box = CreateBox(0, 0);
    bool gut = PdfZahlSetzen(box, PdfKompatibel, 1) && PdfTextSetzen(box, PdfTitel, titel);
    if (gut) {
        // The name was tested just now; a failure would show at BeginDoc.
        SetStrProp(box, PdfDateiname, pfad);
        gut =
            (!querformat || PdfZahlSetzen(box, PdfAusrichtung, *querformat ? 1 : 0)) && PdfFehlerPruefen(BeginDoc(box));
    }
    if (!gut) {
        FreeBox(box);
        return 0;
    }
    return box;
}

int PdfBandhoehe(const Torvidazustand& z, bool bandErlaubt)
{
    return z.Logo3Ausgeben && bandErlaubt ? 10 * z.Logo3Hoehe : 0;
}

bool PdfSeitenrahmen(PdfBox box, const Torvidazustand& z, const QString& untertitel, int32_t seite, bool querformat,
                     bool bandErlaubt, const PdfUhr& uhr, int verbandslogoOben)
{
    const Seitenmasse m = masse(querformat);

    // Pictures. One that can't be read leaves its place empty; the page is drawn all the same.
    if (!PdfFehlerPruefen(StretchDraw(box, 100, verbandslogoOben, 480, 340, Verbandslogo())))
        return false;
    const QString logo2 = PdfBildImOrdner(z.Bewerbsverzeichnis, QStringLiteral("logo2.bmp"));
    if (!logo2.isEmpty())
        StretchDrawFromFile(box, m.rechts - 210, 90, m.rechts, 300, logo2);
    const int band = PdfBandhoehe(z, bandErlaubt);
    bool bandGezeigt = false;
    if (z.Logo3Ausgeben && bandErlaubt) {
        const QString logo3 = PdfBildImOrdner(z.Bewerbsverzeichnis, QStringLiteral("logo3.bmp"));
        if (!logo3.isEmpty())
            bandGezeigt = StretchDrawFromFile(box, 100, m.bandFuss - band, m.rechts, m.bandFuss, logo3) == 0;
    }

    // Title, subtitle and the double rule.
    if (!(PdfTextSetzen(box, PdfSchriftart, QStringLiteral("Arial")) && PdfZahlSetzen(box, PdfSchriftgroesse, 16)
          && PdfZahlSetzen(box, PdfFett, 1) && PdfZahlSetzen(box, PdfStiftfarbe, 0)
          && titelZeichnen(box, m, z.Bewerbsbezeichnung)
          && PdfFehlerPruefen(DrawText(box, 130, UntertitelOben, m.titelRechts, 0, PdfZentriert, 0, untertitel))
          && doppellinie(box, 315, m.rechts) && PdfZahlSetzen(box, PdfSchriftgroesse, 10)))
        return false;

    // Footer, moved up over the band where the band is shown.
    const int a = bandGezeigt ? m.fussOhneBand - band : m.fussOhneBand;
    const QDateTime jetzt = uhr ? uhr() : QDateTime::currentDateTime();
    return PdfZahlSetzen(box, PdfSchriftgroesse, 10)
           && PdfFehlerPruefen(
               TextOut(box, 100, a, z.Veranstaltungsort + QStringLiteral(" / ") + z.Veranstaltungsdatum))
           && PdfFehlerPruefen(DrawText(box, 150, a, m.rechts, 0, PdfRechts, 0, QStringLiteral("Seite %1").arg(seite)))
           && doppellinie(box, a + 45, m.rechts) && PdfZahlSetzen(box, PdfFett, 0)
           && PdfZahlSetzen(box, PdfSchriftgroesse, 8)
           && PdfFehlerPruefen(DrawText(box, 100, a + 65, m.rechts, 0, PdfZentriert, 0, z.Listenfusszeile))
           && doppellinie(box, a + 110, m.rechts) && PdfZahlSetzen(box, PdfFett, 1)
           && PdfZahlSetzen(box, PdfSchriftgroesse, 10)
           && PdfFehlerPruefen(TextOut(box, 100, a + 130,
                                       QStringLiteral("Ausdruck: ") + jetzt.toString(QStringLiteral("dd.MM.yyyy"))
                                           + QStringLiteral(" / ") + jetzt.toString(QStringLiteral("hh:mm"))));
}

bool PdfDruck::querformat() const { return baumansicht && !z.Hochformat; }

bool PdfDruckBeginnen(PdfDruck& d, const QString& listenname, const QString& titel)
{
    if (d.v.abgebrochen)
        return false;
    if (d.v.anhaengen) {
        d.box = d.v.dokument;
        return true;
    }
    d.box =
        PdfDokumentErzeugen(d.z, listenname, titel, d.baumansicht ? std::optional<bool>(d.querformat()) : std::nullopt);
    return d.box != 0;
}

bool PdfNeueSeiteNoetig(const PdfDruck& d, int gruppe)
{
    const int band = PdfBandhoehe(d.z, d.bandErlaubt);
    return d.y > 2610 - d.reserve - band || (gruppe != d.letzteGruppe && d.y > 2420 - d.reserve - band);
}

bool PdfSeiteBeginnen(PdfDruck& d)
{
    ++d.v.seite;
    bool gut = true;
    if (d.baumansicht) {
        if (d.v.seite > 1)
            gut =
                PdfFehlerPruefen(d.v.anhaengen && d.ersteSeite && d.querformat() ? NewSection(d.box, PdfAusrichtung, 0)
                                                                                 : NewPage(d.box));
    } else if (d.v.anhaengen && d.ersteSeite && !d.z.Hochformat) {
        // A landscape bracket chart came before: this list begins a portrait section.
        gut = PdfFehlerPruefen(NewSection(d.box, 0, 0));
    } else if (d.v.seite > 1) {
        gut = PdfFehlerPruefen(NewPage(d.box));
    }
    if (!gut)
        return false;
    d.ersteSeite = false;
    if (!PdfSeitenrahmen(d.box, d.z, d.untertitel, d.v.seite, d.querformat(), d.bandErlaubt, d.v.uhr,
                         d.verbandslogoOben))
        return false;
    for (const PdfSpaltenkopf& k : d.spaltenkoepfe) {
        const int32_t r = k.ausrichtung == PdfLinks ? TextOut(d.box, k.x1, 370, k.text)
                                                    : DrawText(d.box, k.x1, 370, k.x2, 0, k.ausrichtung, 0, k.text);
        if (!PdfFehlerPruefen(r))
            return false;
    }
    d.y = d.baumansicht ? 370 : 455;
    return true;
}

bool PdfGruppenueberschrift(PdfDruck& d, int gruppe, const QString& gruppenname)
{
    if (d.baumansicht) {
        const int rechts = masse(d.querformat()).titelRechts;
        if (d.letzteGruppe != 0)
            d.y += 50;
        if (!(PdfZahlSetzen(d.box, PdfFett, 1) && PdfZahlSetzen(d.box, PdfSchriftgroesse, 10)
              && PdfZahlSetzen(d.box, PdfTextfarbe, 0)
              && PdfFehlerPruefen(DrawText(d.box, 100, d.y, rechts, 0, PdfRechts, 0, gruppenname))
              && PdfZahlSetzen(d.box, PdfStiftbreite, 3) && PdfZahlSetzen(d.box, PdfStiftfarbe, 0)
              && linie(d.box, rechts - TextWidth(d.box, gruppenname), d.y + 38, rechts, d.y + 38)))
            return false;
        // The chart's boxes begin beside the heading, at the same height.
        d.letzteGruppe = gruppe;
        return true;
    }
    if (d.letzteGruppe != 0)
        d.y += 30;
    if (!(PdfZahlSetzen(d.box, PdfFett, 1) && PdfZahlSetzen(d.box, PdfSchriftgroesse, 10)
          && PdfFehlerPruefen(TextOut(d.box, d.gruppenX, d.y, gruppenname)) && PdfZahlSetzen(d.box, PdfStiftbreite, 3)
          && linie(d.box, d.gruppenX, d.y + 38, d.gruppenX + TextWidth(d.box, gruppenname), d.y + 38)))
        return false;
    d.letzteGruppe = gruppe;
    d.y += 53;
    return true;
}

bool PdfZeileVorbereiten(PdfDruck& d, int gruppe, const QString& gruppenname, bool umbruch)
{
    if (umbruch || PdfNeueSeiteNoetig(d, gruppe)) {
        // A group that begins on the new page gets its heading at the top, without the gap.
        if (gruppe != d.letzteGruppe)
            d.letzteGruppe = 0;
        if (!PdfSeiteBeginnen(d))
            return false;
    }
    if (gruppe != 0 && gruppe != d.letzteGruppe)
        return PdfGruppenueberschrift(d, gruppe, gruppenname);
    return true;
}

int32_t PdfDruckBeenden(PdfDruck& d)
{
    if (d.v.anhaengen)
        return d.v.seite;
    const bool gut = PdfFehlerPruefen(EndDoc(d.box));
    FreeBox(d.box);
    d.box = 0;
    if (!gut)
        d.v.abgebrochen = true;
    return 0;
}

int32_t PdfDrucken(PdfDruck& d, const QString& listenname, const QString& titel, const std::function<bool()>& inhalt)
{
    if (!PdfDruckBeginnen(d, listenname, titel))
        return PdfDruckAbbrechen(d);
    try {
        if (!inhalt())
            return PdfDruckAbbrechen(d);
    } catch (...) {
        PdfDruckAbbrechen(d);
        throw;
    }
    return PdfDruckBeenden(d);
}

int32_t PdfGruppenweiseDrucken(PdfDruck& d, const QString& listenname, int anzahl,
                               const std::function<bool(const Gruppeneintrag& g)>& gruppe)
{
    return PdfDrucken(d, listenname, d.untertitel + QLatin1Char(' ') + d.z.Bewerbsdateiname, [&] {
        for (const Gruppeneintrag& g : Druckgruppen(d.z, anzahl))
            if (!gruppe(g))
                return false;
        return true;
    });
}

int32_t PdfDruckAbbrechen(PdfDruck& d)
{
    d.v.abgebrochen = true;
    if (!d.v.anhaengen && d.box != 0) {
        FreeBox(d.box);
        d.box = 0;
    }
    return d.v.anhaengen ? d.v.seite : 0;
}
