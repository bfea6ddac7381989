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
    if (!z.BewerbVerbindung)
        return false;
    try {
        return gelesenBei < 0 || z.BewerbVerbindung->dateistand().fremd != gelesenBei;
    } catch (const Datenbankfehler&) {
        return false;
    }
}

bool ListeAktuell(const Torvidazustand& z, std::int64_t gelesenBei)
{
    if (gelesenBei < 0 || !z.BewerbVerbindung)
        return false;
    try {
        return z.BewerbVerbindung->dateistand().fremd == gelesenBei;
    } catch (const Datenbankfehler&) {
        return false;
    }
}

bool ListeVonSelbstNachziehen(const Torvidazustand& z, std::int64_t gelesenBei)
{
    if (z.StreckeBelegtRot || z.StreckeBelegtBlau || z.ZeitAusstehendRot || z.ZeitAusstehendBlau)
        return false;
    if (!z.BewerbVerbindung || !z.BewerbVerbindung->offen())
        return false;
    // Asked without waiting for another station's lock: a file held now is asked again next time.
    const KurzeWartezeit sofort(z.BewerbVerbindung, true, 0);
    return ListeVeraltet(z, gelesenBei);
}

void ListeNeuLesenLassen(Torvidazustand& z)
{
    (z.Bewerbsart == BewerbsartTeam ? z.RennlisteFremdstand : z.HeatlisteFremdstand) = -1;
}

bool ZielNeuWaehlen(const Torvidazustand& z, const Geraetezeit& t, Unterwegs u, std::int64_t gelesenBei)
{
    if (t.kurs != u"r" && t.kurs != u"b" && t.startnr != 0)
        return false; // no course for it at all
    if (Automatisch(z) && KursUnterwegs(u, t.kurs))
        return false;
    // Without a connection no marking arms a course: there is no target to choose anew.
    return z.ZeiterfassungOnline && ListeVeraltet(z, gelesenBei);
}

Zielstand::Zielstand(const Torvidazustand& z)
    : m_rot(z.ZielRot), m_blau(z.ZielBlau), m_teamRot(z.TeamZielRot), m_teamBlau(z.TeamZielBlau),
      m_feldRot(z.ZielfeldRot), m_feldBlau(z.ZielfeldBlau), m_wartegrundRot(z.WartegrundRot),
      m_wartegrundBlau(z.WartegrundBlau), m_warteplatzRot(z.WarteplatzRot), m_warteplatzBlau(z.WarteplatzBlau),
      m_rennen(z.AutoRennen), m_lauf(z.AutoLauf), m_rennenRot(z.AutoRennenRot), m_rennenBlau(z.AutoRennenBlau)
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
    z.WartegrundRot = m_wartegrundRot;
    z.WartegrundBlau = m_wartegrundBlau;
    z.WarteplatzRot = m_warteplatzRot;
    z.WarteplatzBlau = m_warteplatzBlau;
    z.AutoRennen = m_rennen;
    z.AutoLauf = m_lauf;
    z.AutoRennenRot = m_rennenRot;
    z.AutoRennenBlau = m_rennenBlau;
}

bool ZielBleibt(const Torvidazustand& z, bool belegt, bool verbraucht, bool imZiel)
{
    return belegt && !verbraucht && (Automatisch(z) || imZiel);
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
    const Dateikennung datei = ZeitvermerkDatei(z);
    auto& l = z.EigeneGeraetezeiten;
    // One entry a run: a later time of the same run replaces the earlier.
    std::erase_if(l, [&](const EigeneGeraetezeit& e) {
        return DieselbeDatei(e.datei, datei) && e.rennen == rennen && e.lauf == lauf && e.id_teilnehmer == id;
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
    const Dateikennung datei = ZeitvermerkDatei(z);
    const qint64 gerundet = Hundertstel(zeit_el);
    return std::any_of(z.EigeneGeraetezeiten.begin(), z.EigeneGeraetezeiten.end(), [&](const EigeneGeraetezeit& e) {
        return DieselbeDatei(e.datei, datei) && e.rennen == rennen && e.lauf == lauf && e.id_teilnehmer == id
               && Hundertstel(e.zeit) == gerundet;
    });
}

QString GeaendertVon(bool eigeneGeraetezeit)
{
    return eigeneGeraetezeit ? QStringLiteral("von der Zeitmessung an diesem Rechner")
                             : QStringLiteral("an anderer Stelle");
}
