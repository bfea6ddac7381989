#include "devices/geraeteziel.h"

#include "app/bewerbsschema.h"
#include "app/zeittext.h"
#include "devices/zeitvermerk.h"
#include "platform/datenbank.h"

#include <algorithm>
#include <optional>

bool Automatisch(const Torvidazustand& z) { return z.UebernahmeModus == UebernahmeAutomatisch; }

bool KursUnterwegs(Unterwegs u, const QString& kurs)
{
    return kurs == u"r" ? u.rot : kurs == u"b" ? u.blau : u.rot || u.blau;
}

bool ListeVeraltet(const Torvidazustand& z, std::int64_t gelesenBei)
{
    if (!z.ZeiterfassungOnline || !z.BewerbVerbindung)
        return false;
    try {
        return gelesenBei < 0 || z.BewerbVerbindung->dateistand().fremd != gelesenBei;
    } catch (const Datenbankfehler&) {
        return false;
    }
}

bool ZielNeuWaehlen(const Torvidazustand& z, const Geraetezeit& t, Unterwegs u, std::int64_t gelesenBei)
{
    if (t.kurs != u"r" && t.kurs != u"b" && t.startnr != 0)
        return false; // no course for it at all
    if (Automatisch(z) && KursUnterwegs(u, t.kurs))
        return false;
    return ListeVeraltet(z, gelesenBei);
}

Zielstand::Zielstand(const Torvidazustand& z)
    : m_rot(z.ZielRot), m_blau(z.ZielBlau), m_teamRot(z.TeamZielRot), m_teamBlau(z.TeamZielBlau),
      m_feldRot(z.ZielfeldRot), m_feldBlau(z.ZielfeldBlau), m_rennen(z.AutoRennen), m_lauf(z.AutoLauf),
      m_rennenRot(z.AutoRennenRot), m_rennenBlau(z.AutoRennenBlau)
{
}

void Zielstand::zuruecksetzen(Torvidazustand& z) const
{
    z.ZielRot = m_rot;
    z.ZielBlau = m_blau;
    z.TeamZielRot = m_teamRot;
    z.TeamZielBlau = m_teamBlau;
    z.ZielfeldRot = m_feldRot;
    z.ZielfeldBlau = m_feldBlau;
    z.AutoRennen = m_rennen;
    z.AutoLauf = m_lauf;
    z.AutoRennenRot = m_rennenRot;
    z.AutoRennenBlau = m_rennenBlau;
}

bool ZielBleibt(const Torvidazustand& z, bool belegt, bool verbraucht, bool imZiel)
{
    return belegt && !verbraucht && (Automatisch(z) || imZiel);
}

namespace {

QString dateiVon(const Torvidazustand& z) { return ZeitvermerkDatei(z); }

bool gleich(const Kursziel& a, const Kursziel& b)
{
    // The heat by its place in the bracket: the list may have been read again and sorted anew.
    return a.lauf == b.lauf && a.teilnehmer == b.teilnehmer && a.id_gruppe == b.id_gruppe
           && a.rundederletzten == b.rundederletzten && a.umplatz == b.umplatz && a.rennen == b.rennen
           && (a.rennen != 0 || a.heat == b.heat);
}

bool gleich(const TeamKursziel& a, const TeamKursziel& b) { return a.ort == b.ort && a.id_team == b.id_team; }

bool psGesetzt(const Kursziel& k) { return k.teilnehmer != 0 && (k.heat >= 0 || k.rennen != 0); }

// The heat of the list that holds the target's racer, by its place in the bracket.
const HeatEintrag* psHeat(const Torvidazustand& z, const Kursziel& k)
{
    for (size_t i = 0; i < z.Heatliste.size(); ++i) {
        const HeatEintrag& h = z.Heatliste[i];
        const bool heat = k.rennen != 0 ? h.id_gruppe == k.id_gruppe && h.rundederletzten == k.rundederletzten
                                              && h.umplatz == k.umplatz && h.rennen == k.rennen
                                        : static_cast<int>(i) == k.heat;
        if (heat && (h.id_teilnehmer1 == k.teilnehmer || h.id_teilnehmer2 == k.teilnehmer))
            return &h;
    }
    return nullptr;
}

// The racer's start number as the heat list has him, else as the line carried it.
int psStartnr(const Torvidazustand& z, const Kursziel& k, int sonst)
{
    const HeatEintrag* h = psHeat(z, k);
    return !h ? sonst : (h->id_teilnehmer1 == k.teilnehmer ? h->startnr1 : h->startnr2).trimmed().toInt();
}

} // namespace

void ZielVerbrauchen(Torvidazustand& z, const Geraetezeit& t, const QString& grund)
{
    if (!Automatisch(z) || (t.kurs != u"r" && t.kurs != u"b"))
        return;
    const bool rot = t.kurs == u"r";
    VerbrauchtesZiel v{
        dateiVon(z), t.kurs, t.startnr, rot ? z.ZielRot : z.ZielBlau, rot ? z.TeamZielRot : z.TeamZielBlau,
        t.zeit,      grund};
    // Only the target of the open file's kind: the other kind's may be left from a file timed before.
    const bool team = z.Bewerbsart == BewerbsartTeam;
    if (team || !psGesetzt(v.ps))
        v.ps = {};
    if (!team || !v.team.gesetzt())
        v.team = {};
    if (!psGesetzt(v.ps) && !v.team.gesetzt())
        return;
    if ((psGesetzt(v.ps) && Verbraucht(z, v.ps)) || (v.team.gesetzt() && Verbraucht(z, v.team)))
        return;
    // Timing mode "D": one line carries the whole run, the loser's difference and the winner's 0,00.
    // The heat's run is spent for both courses, and the opponent's row waits with it.
    std::optional<VerbrauchtesZiel> gegner;
    if (!team && z.Bewerbsart == BewerbsartPS && z.Moduszeiterfassung == u"D")
        if (const HeatEintrag* h = psHeat(z, v.ps)) {
            const int id = h->id_teilnehmer1 == v.ps.teilnehmer ? h->id_teilnehmer2 : h->id_teilnehmer1;
            Kursziel g = v.ps;
            g.teilnehmer = id;
            if (id != 0 && !Verbraucht(z, g))
                gegner = VerbrauchtesZiel{v.datei, rot ? QStringLiteral("b") : QStringLiteral("r"), 0, g, {}, 0, grund};
        }
    std::vector<VerbrauchtesZiel> neu{std::move(v)};
    if (gegner)
        neu.push_back(std::move(*gegner));
    // Noted beside the settings first: it survives the program, a crash too.
    ZeitvermerkVerbraucht(z, neu);
    z.VerbrauchteZiele.insert(z.VerbrauchteZiele.end(), neu.begin(), neu.end());
}

int ZielStartnummer(const Torvidazustand& z, const Geraetezeit& t)
{
    if (t.startnr != 0 || !Automatisch(z) || (t.kurs != u"r" && t.kurs != u"b"))
        return t.startnr;
    const bool rot = t.kurs == u"r";
    if (z.Bewerbsart == BewerbsartTeam) {
        const TeamKursziel& k = rot ? z.TeamZielRot : z.TeamZielBlau;
        return k.gesetzt() && !Verbraucht(z, k) ? k.startnr : 0;
    }
    const Kursziel& k = rot ? z.ZielRot : z.ZielBlau;
    return psGesetzt(k) && !Verbraucht(z, k) ? psStartnr(z, k, 0) : 0;
}

bool AusOffenerDatei(const Torvidazustand& z, const VerbrauchtesZiel& v) { return v.datei == dateiVon(z); }

bool Verbraucht(const Torvidazustand& z, const Kursziel& ziel)
{
    const QString datei = dateiVon(z);
    return psGesetzt(ziel) && std::any_of(z.VerbrauchteZiele.begin(), z.VerbrauchteZiele.end(), [&](const auto& v) {
               return v.datei == datei && gleich(v.ps, ziel);
           });
}

bool Verbraucht(const Torvidazustand& z, const TeamKursziel& ziel)
{
    const QString datei = dateiVon(z);
    return ziel.gesetzt() && std::any_of(z.VerbrauchteZiele.begin(), z.VerbrauchteZiele.end(), [&](const auto& v) {
               return v.datei == datei && gleich(v.team, ziel);
           });
}

namespace {

// The entries of the open file that `trifft` names go, from memory and from the note.
template <typename Trifft>
void erledigt(Torvidazustand& z, Trifft trifft)
{
    const QString datei = dateiVon(z);
    std::vector<VerbrauchtesZiel> weg;
    std::erase_if(z.VerbrauchteZiele, [&](const VerbrauchtesZiel& v) {
        if (v.datei != datei || !trifft(v))
            return false;
        weg.push_back(v);
        return true;
    });
    ZeitvermerkErledigt(z, weg);
}

} // namespace

void VerbrauchtErledigt(Torvidazustand& z, const Kursziel& ziel)
{
    erledigt(z, [&](const VerbrauchtesZiel& v) { return gleich(v.ps, ziel); });
}

void VerbrauchtErledigt(Torvidazustand& z, const TeamKursziel& ziel)
{
    erledigt(z, [&](const VerbrauchtesZiel& v) { return gleich(v.team, ziel); });
}

void VerbrauchteDerDateiVergessen(Torvidazustand& z)
{
    erledigt(z, [](const VerbrauchtesZiel&) { return true; });
}

QString VerbrauchteZieleText(const Torvidazustand& z)
{
    if (!Automatisch(z) || !z.ZeiterfassungOnline)
        return {};
    const QString datei = dateiVon(z);
    QStringList namen;
    for (const VerbrauchtesZiel& v : z.VerbrauchteZiele) {
        if (v.datei != datei)
            continue;
        const int nr = v.team.gesetzt() ? v.team.startnr : psStartnr(z, v.ps, v.startnr);
        const QString kurs = v.kurs == u"r" ? QStringLiteral("rot") : QStringLiteral("blau");
        namen << (nr != 0 ? QStringLiteral("Startnummer %1 (%2)").arg(nr).arg(kurs)
                          : QStringLiteral("ein Läufer (%1)").arg(kurs));
    }
    if (namen.isEmpty())
        return {};
    return QStringLiteral("übergangen, bis die Zeit von Hand eingetragen ist: ") + namen.join(QStringLiteral(", "));
}

QString OhneKursGrund()
{
    // A line that names a racer but no course: his start was not seen, or his time is sent again. No
    // course is guessed for it, which could give his time to another racer or to his next run.
    return QStringLiteral(
        "Die Startnummer ist auf keinem Kurs angesagt (Start nicht empfangen oder Zeit schon gespeichert).");
}

QString KeinZeitfeldGrund() { return QStringLiteral("Für diesen Kurs ist kein Zeitfeld markiert."); }

QString AndereStartnummerGrund(int markiert)
{
    return QStringLiteral("Markiert ist auf diesem Kurs Startnummer %1.").arg(markiert);
}

void EigeneGeraetezeitMerken(Torvidazustand& z, const QString& rennen, int lauf, int id, double zeit)
{
    const QString datei = dateiVon(z);
    auto& l = z.EigeneGeraetezeiten;
    // One entry a run: a later time of the same run replaces the earlier.
    std::erase_if(l, [&](const EigeneGeraetezeit& e) {
        return e.datei == datei && e.rennen == rennen && e.lauf == lauf && e.id_teilnehmer == id;
    });
    l.push_back({datei, rennen, lauf, id, zeit});
}

bool EigeneGeraetezeitGespeichert(const Torvidazustand& z, const QString& rennen, int lauf, int id, double zeit,
                                  double zeit_el)
{
    // A time typed over the device time keeps it as the row's device mark: the row is then the
    // typist's, wherever he sat.
    if (zeit_el <= 0 || Hundertstel(zeit) != Hundertstel(zeit_el))
        return false;
    const QString datei = dateiVon(z);
    const qint64 gerundet = Hundertstel(zeit_el);
    return std::any_of(z.EigeneGeraetezeiten.begin(), z.EigeneGeraetezeiten.end(), [&](const EigeneGeraetezeit& e) {
        return e.datei == datei && e.rennen == rennen && e.lauf == lauf && e.id_teilnehmer == id
               && Hundertstel(e.zeit) == gerundet;
    });
}

QString GeaendertVon(bool eigeneGeraetezeit)
{
    return eigeneGeraetezeit ? QStringLiteral("von der Zeitmessung an diesem Rechner")
                             : QStringLiteral("an anderer Stelle");
}
