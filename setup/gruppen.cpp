/*
 * Moves the groups of a competition between the database and a list of rows, and checks that list
 * in between. The flag ps chooses parallel slalom, where groups count participants and may carry a
 * first start number, or the team competition, where they count teams. GruppenSchreiben does not
 * check anything itself, so GruppenPruefen has to have passed the same rows before. Both read the
 * start number text through StartnrAbWert.
 */
#include "setup/gruppen.h"

#include "app/zustand.h"

#include <QRegularExpression>

std::vector<Gruppenzeile> GruppenLesen(Verbindung& v, bool ps)
{
    std::vector<Gruppenzeile> zeilen;
    const QString zaehlen = ps ? QStringLiteral("select count(*) as anz from teilnehmer where id_gruppe = ?")
                               : QStringLiteral("select count(*) as anz from teams where id_gruppe = ?");
    const Ergebnis gruppen = v.lesen(
        QStringLiteral("select id_gruppe, gruppenname, sort, startnr_ab from gruppen order by sort, id_gruppe"));
    for (const Zeile& g : gruppen) {
        Gruppenzeile z;
        z.id = g["id_gruppe"].alsInt();
        z.name = g["gruppenname"].alsText().trimmed();
        // Null, 0 and negative numbers all leave the text empty, which StartnrAbWert later turns
        // into nullopt.
        if (ps && !g["startnr_ab"].istNull() && g["startnr_ab"].alsInt() > 0)
            z.startnrAb = QString::number(g["startnr_ab"].alsInt());
        // One count query per group, so a group without members still appears, with 0.
        z.anzahl = v.wert(zaehlen, {z.id}).alsInt();
        zeilen.push_back(z);
    }
    return zeilen;
}

// Keeps "nothing entered" apart from "not usable": "" gives nullopt, "120" gives 120, while "12a"
// and "40000" give -1. The pattern allows at most five digits, so toInt() cannot overflow before
// the comparison with 32767.
std::optional<int> StartnrAbWert(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Start numbers are 16-bit whole numbers everywhere else; the box admits three digits.
    static const QRegularExpression ziffern(QStringLiteral("^\\d{1,5}$"));
    if (!ziffern.match(text).hasMatch() || text.toInt() > 32767)
        return -1;
    return text.toInt();
}

std::optional<Ablehnung> GruppenPruefen(const std::vector<Gruppenzeile>& zeilen, bool ps)
{
    int letzteStartnr = 0;
    int benannt = 0;
    for (size_t k = 0; k < zeilen.size(); ++k) {
        const Gruppenzeile& z = zeilen[k];
        // The position counts from 0 for the caller, while the message text counts from 1.
        const int pos = static_cast<int>(k);
        if (z.name.isEmpty()) {
            // A group that still holds participants or teams would vanish and leave them without it.
            if (z.anzahl > 0)
                return Ablehnung{TitelSpeichernNichtMoeglich,
                                 QStringLiteral("Die %1. Gruppe hat noch %2 und braucht einen Gruppennamen")
                                     .arg(k + 1)
                                     .arg(ps ? QStringLiteral("Teilnehmer") : QStringLiteral("Teams")),
                                 Meldungssymbol::Ausrufezeichen, pos};
            // An unnamed row without members is no error; GruppenSchreiben leaves it out.
            continue;
        }
        ++benannt;
        // Compares with all other rows, before and after, so the first of two equal names is the
        // one reported. The comparison is exact: "Herren" and "herren" count as different.
        for (size_t j = 0; j < zeilen.size(); ++j)
            if (j != k && zeilen[j].name == z.name)
                return Ablehnung{TitelSpeichernNichtMoeglich,
                                 QStringLiteral("Der Gruppenname ") + z.name + QStringLiteral(" ist doppelt vorhanden"),
                                 Meldungssymbol::Ausrufezeichen, pos};
        if (!ps)
            continue;
        const std::optional<int> startnr = StartnrAbWert(z.startnrAb);
        // A group without a start number leaves letzteStartnr alone, so the next one is measured
        // against the last number given. 100, empty, 100 passes, since equal numbers are allowed;
        // 100, empty, 50 is refused at the third row.
        if (!startnr)
            continue;
        if (*startnr < 0)
            return Ablehnung{TitelSpeichernNichtMoeglich,
                             QStringLiteral("Bitte für die Gruppe ") + z.name
                                 + QStringLiteral(" die Start-Nr ab als ganze Zahl eingeben"),
                             Meldungssymbol::Ausrufezeichen, pos};
        if (*startnr < letzteStartnr)
            return Ablehnung{TitelSpeichernNichtMoeglich,
                             QStringLiteral("Die zu vergebenen Start-Nrn für die Gruppe ") + z.name
                                 + QStringLiteral(" ist kleiner als die der Gruppe davor"),
                             Meldungssymbol::Ausrufezeichen, pos};
        letzteStartnr = *startnr;
    }
    // The rest of the program holds at most this many groups.
    if (benannt > MaxGruppen)
        return Ablehnung{TitelSpeichernNichtMoeglich,
                         QStringLiteral("Es können maximal %1 Gruppen erfasst werden").arg(MaxGruppen),
                         Meldungssymbol::Ausrufezeichen, -1};
    return std::nullopt;
}

void GruppenSchreiben(Verbindung& v, const std::vector<Gruppenzeile>& zeilen, bool ps)
{
    Transaktion t(v);
    // The rows go back in with the ids they were read with, so id_gruppe in teilnehmer and teams
    // still points to the right group.
    v.ausfuehren(QStringLiteral("delete from gruppen"));
    Befehl einfuegen(v, ps ? QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort, startnr_ab) "
                                            "values (?, ?, ?, ?)")
                           : QStringLiteral("insert into gruppen (id_gruppe, gruppenname, sort) values (?, ?, ?)"));
    int sort = 0;
    for (const Gruppenzeile& z : zeilen) {
        if (z.name.isEmpty())
            continue;
        // Counted only for named rows, so the order has no gaps: "A", "", "B" get 1 and 2.
        ++sort;
        if (ps)
            einfuegen.ausfuehren({z.id, z.name, sort, StartnrAbWert(z.startnrAb)});
        else
            einfuegen.ausfuehren({z.id, z.name, sort});
    }
    // Has to come last: until here nothing is final, and an exception on the way keeps the old
    // groups.
    t.bestaetigen();
}
