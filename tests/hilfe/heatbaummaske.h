#pragma once
// Whole parallel-slalom brackets on the timing screen for device-road tests: the heats as the file
// holds them round by round, the ALGE lines of the one device for both courses, and the frame and
// side that show a racer, brought on screen through the heat picker.
#include "bracket/baummodell.h"
#include "platform/maskenauswahlbox.h"
#include "tests/hilfe/geraetesimulator.h"
#include "tests/hilfe/maskentest.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// ALGE lines on the red port, the one device of both courses. "C0" starts red, "C3" blue.
namespace alge {

inline QString nummer(int nr) { return Geraetesimulator::nullgefuellt(nr, 4); }
inline QChar kurszeichen(char kurs) { return kurs == 'r' ? u' ' : u'b'; }
inline QString sekunden(double s) { return QStringLiteral("00:00:") + QString::asprintf("%05.2f", s); }

inline QString ansage(char kurs, int nr) { return QStringLiteral("n") + nummer(nr) + kurszeichen(kurs); }
inline QString start(char kurs, int nr)
{
    return QStringLiteral(" ") + nummer(nr) + (kurs == 'r' ? QStringLiteral(" C0  ") : QStringLiteral(" C3  "))
           + QStringLiteral("12:00:00.00 00");
}
inline QString abbruch(char kurs, int nr) { return QStringLiteral("c") + nummer(nr) + kurszeichen(kurs); }
inline QString laufzeit(char kurs, int nr, double s)
{
    return QStringLiteral(" ") + nummer(nr) + kurszeichen(kurs) + QStringLiteral("RT  ") + sekunden(s);
}
// Mode "D": the finish difference of the racer on `verlierer`'s course, who lost the run.
inline QString differenz(char verlierer, double s)
{
    return QStringLiteral(" 0000 ") + (verlierer == 'b' ? QStringLiteral("r   ") : QStringLiteral("b   "))
           + sekunden(s);
}

} // namespace alge

// A heat as the file holds it; slot 0 is racer 1, who rides `lauf` in run 1 and the other course
// in run 2.
struct Heat {
    int runde = 0, umplatz = 0, rennen = 0;
    QString lauf;
    int id[2] = {0, 0};
    int nr[2] = {0, 0};

    int rotIn(int durchgang) const { return (lauf == u"r") == (durchgang == 1) ? 0 : 1; }
    int schnell() const { return nr[0] < nr[1] ? 0 : 1; } // the lower start number is faster
    std::string name() const { return QStringLiteral("(%1,%2,%3)").arg(runde).arg(umplatz).arg(rennen).toStdString(); }
};

class Heatbaum : public Maskentest {
protected:
    Heat heatLesen(const Zeile& r)
    {
        Heat h;
        h.runde = r["rundederletzten"].alsInt();
        h.umplatz = r["umplatz"].alsInt();
        h.rennen = r["rennen"].alsInt();
        h.lauf = r["lauf"].alsText();
        for (int s = 0; s < 2; ++s) {
            h.id[s] = r[s == 0 ? "id_teilnehmer1" : "id_teilnehmer2"].alsInt();
            h.nr[s] = db().wert("select startnr from teilnehmer where id_teilnehmer=?", {h.id[s]}).alsInt();
        }
        return h;
    }

    // The heats of a round whose racers are both known, in the order of the heat list.
    std::vector<Heat> heatsDerRunde(int runde)
    {
        std::vector<Heat> heats;
        for (const Zeile& r :
             db().lesen("select rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,id_teilnehmer2 from psheats where "
                        "rundederletzten=? and id_teilnehmer1>0 and id_teilnehmer2>0 order by umplatz desc,rennen",
                        {runde}))
            heats.push_back(heatLesen(r));
        return heats;
    }

    Heat heat(int runde, int umplatz, int rennen)
    {
        const Ergebnis e = db().lesen("select rundederletzten,umplatz,rennen,lauf,id_teilnehmer1,id_teilnehmer2 from "
                                      "psheats where rundederletzten=? and umplatz=? and rennen=?",
                                      {runde, umplatz, rennen});
        return e.anzahl() == 0 ? Heat{} : heatLesen(e.erste());
    }

    int sieger(const Heat& h)
    {
        return db()
            .wert("select coalesce(sieger,0) from psheats where rundederletzten=? and umplatz=? and rennen=?",
                  {h.runde, h.umplatz, h.rennen})
            .alsInt();
    }

    // What the file holds of a heat, for failure messages.
    std::string inhalt(const Heat& h)
    {
        std::string s = h.name() + " " + std::to_string(h.id[0]) + "/" + std::to_string(h.id[1]) + ":";
        for (const Zeile& r :
             db().lesen("select durchgang,id_teilnehmer,ergcode,zeit from pszeiten where "
                        "rundederletzten=? and umplatz=? and rennen=? order by durchgang,id_teilnehmer",
                        {h.runde, h.umplatz, h.rennen}))
            s += " [" + r["durchgang"].alsText().toStdString() + " " + r["id_teilnehmer"].alsText().toStdString() + " "
                 + r["ergcode"].alsText().toStdString() + " " + r["zeit"].alsText().toStdString() + "]";
        return s;
    }

    std::string unentschieden()
    {
        std::string s;
        for (const Zeile& r :
             db().lesen("select rundederletzten,umplatz,rennen from psheats where id_teilnehmer1>0 and "
                        "id_teilnehmer2>0 and coalesce(sieger,0)=0 order by rundederletzten desc,umplatz desc,rennen"))
            s += QStringLiteral(" (%1,%2,%3)")
                     .arg(r["rundederletzten"].alsInt())
                     .arg(r["umplatz"].alsInt())
                     .arg(r["rennen"].alsInt())
                     .toStdString();
        return s.empty() ? " keiner" : s;
    }

    // What the heat picker and the frames call a heat.
    static QStringList heatnamen(const Heat& h)
    {
        QStringList namen;
        for (Strichform s : {Strichform::Gedankenstrich, Strichform::Bindestrich})
            namen << Heatbezeichnung(QString(), h.runde, h.umplatz, h.rennen, s);
        namen.removeDuplicates();
        return namen;
    }

    // The frame that shows heat `h`, brought on screen through the heat picker if need be; 0 for none.
    int rahmenMit(const Heat& h)
    {
        const QStringList namen = heatnamen(h);
        const auto suchen = [&] {
            for (int n = 1; n <= 4; ++n) {
                auto* l = c<QLabel>(QStringLiteral("PSHeat%1Rennen").arg(n));
                if (l && l->isVisibleTo(f.get()) && namen.contains(l->text()))
                    return n;
            }
            return 0;
        };
        if (const int n = suchen())
            return n;
        auto* auswahl = c<Auswahlbox>("PSHeatRennen");
        if (!auswahl)
            return 0;
        for (const QString& name : namen)
            if (auswahl->findText(name) >= 0) {
                ausListeWaehlen("PSHeatRennen", name);
                break;
            }
        return suchen();
    }

    // The side ("l" or "r") on which frame `n` shows start number `nr`; empty when it does not.
    QString seiteVon(int n, int nr)
    {
        for (const char* s : {"l", "r"})
            if (text(QStringLiteral("PSHeat%1Startnummer%2").arg(n).arg(QLatin1String(s))).trimmed().toInt() == nr)
                return QString::fromLatin1(s);
        return {};
    }
};
