/*
 * Reads a group's heats from psheats and turns their fields into the texts of the pairing lists.
 * Only PSPaarungenLesen touches the database; the other functions work on their arguments alone.
 * The heats it returns supply round, place and race for the captions and lauf for Kurs, while
 * Rueckstand takes totals worked out elsewhere.
 */
#include "lists_ps/pspaarungen.h"

#include "app/zeittext.h"
#include "platform/datenbank.h"

namespace {
const QString Strich = QStringLiteral("  \u2013  ");
}

std::vector<PSPaarung> PSPaarungenLesen(Verbindung& v, int id_gruppe)
{
    std::vector<PSPaarung> liste;
    for (const Zeile& r :
         v.lesen(QStringLiteral("select rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,id_teilnehmer2,sieger "
                                "from psheats where id_gruppe=? and id_teilnehmer1>0 and id_teilnehmer2>0 "
                                "order by rundederletzten desc,umplatz desc,rennen"),
                 {id_gruppe}))
        liste.push_back({r["rundederletzten"].alsInt(), r["umplatz"].alsInt(), r["rennen"].alsInt(),
                         r["lauf"].alsText(), r["id_teilnehmer1"].alsInt(), r["id_teilnehmer2"].alsInt(),
                         r["sieger"].alsInt()});
    return liste;
}

QString Heatbezeichnung(const PSPaarung& p)
{
    // Half of rundederletzten is the number in the round's name: 8 gives 4 and "1/4 Finale", 2
    // gives 1 and so a final.
    const int g = p.rundederletzten / 2;
    if (g == 1)
        return p.umplatz == 1 ? QStringLiteral("Finale") : QStringLiteral("Finale um Platz %1").arg(p.umplatz);
    QString text = QStringLiteral("1/%1 Finale").arg(g) + Strich + QStringLiteral("Rennen %1").arg(p.rennen);
    if (p.umplatz != 1)
        text += QStringLiteral(" um Platz %1").arg(p.umplatz);
    return text;
}

QString Rundenueberschrift(const PSPaarung& p)
{
    const int r = p.rundederletzten / 2;
    if (r == 1)
        return p.umplatz == 1 ? QStringLiteral("Finale") : QStringLiteral("Finale um Platz %1").arg(p.umplatz);
    QString text = QStringLiteral("1/%1 Finale").arg(r);
    if (p.umplatz != 1)
        text += Strich + QStringLiteral("um Platz %1").arg(p.umplatz);
    return text;
}

QString Kurs(const QString& lauf, bool teilnehmer1, int durchgang)
{
    if (lauf != u"r" && lauf != u"b")
        return {};
    // Participant 1 runs run 1 on `lauf`; the racers swap courses for run 2.
    const bool aufLauf = teilnehmer1 == (durchgang == 1);
    // Equal flags put the racer on lauf: racer 2 in run 2 compares false with false and gets lauf
    // itself. With lauf "r", racer 1 in run 2 gets "b".
    if (aufLauf)
        return lauf;
    return lauf == u"r" ? QStringLiteral("b") : QStringLiteral("r");
}

QString Rueckstand(double gesamt, double andererGesamt)
{
    // Both totals become whole hundredths before the subtraction, so no floating-point remainder
    // decides the sign. 4135 against 4100 gives 35 and a text; the swapped call gives -35 and an
    // empty one.
    const std::int64_t d = Hundertstel(gesamt) - Hundertstel(andererGesamt);
    return d > 0 ? QStringLiteral("+ ") + ZeitAlsText(static_cast<double>(d) / 100.0, QStringLiteral("rnd"))
                 : QString();
}
