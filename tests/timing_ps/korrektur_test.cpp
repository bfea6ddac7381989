// Whole brackets decided, opened and decided otherwise through the timing screen's store step, in
// random order: after every step the file must equal a replay of the draw with only the heats
// decided now, a heat whose racer has raced on must refuse any change, and the heat list and the
// ranking must follow the file.
#include "bracket/psauslosung.h"
#include "lists_ps/psrangliste.h"
#include "tests/bracket/baumhilfe.h"
#include "timing_ps/heatliste.h"
#include "timing_ps/laufspeichern.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace {

using Baum = std::map<Rennidentitaet, Slots>;

// The bracket rules, written out again for the replay.
struct Ziel {
    Rennidentitaet rennen;
    int slot;
};
Ziel siegerZiel(const Rennidentitaet& r)
{
    return {{r.id_gruppe, r.rundederletzten / 2, r.umplatz, (r.rennen + 1) / 2}, r.rennen % 2 == 1 ? 1 : 2};
}
std::optional<Ziel> verliererZiel(const Rennidentitaet& r, int ausfahren)
{
    const int runde = r.rundederletzten / 2;
    if (runde <= 1 || r.umplatz + runde >= ausfahren)
        return std::nullopt;
    return Ziel{{r.id_gruppe, runde, r.umplatz + runde, (r.rennen + 1) / 2}, r.rennen % 2 == 1 ? 1 : 2};
}

// Independent of the engine: the stored times of each heat, and the bracket replayed from them.
struct Modell {
    Baum auslosung;
    int ausfahren = 2;
    std::map<std::pair<Rennidentitaet, int>, double> zeiten; // (heat, racer) -> time

    std::optional<double> zeit(const Rennidentitaet& r, int id) const
    {
        const auto it = zeiten.find({r, id});
        return it == zeiten.end() ? std::nullopt : std::optional<double>(it->second);
    }
    bool entschieden(const Rennidentitaet& r, const Slots& s) const
    {
        return s.s1 > 0 && s.s2 > 0 && zeit(r, s.s1) && zeit(r, s.s2);
    }

    // The first round as drawn, then every heat that a result or a bye decides carried on. Byes
    // are handed on at once, whether the other slot is known or not.
    Baum nachspielen() const
    {
        Baum b;
        const int erste = auslosung.rbegin()->first.rundederletzten;
        for (const auto& [r, s] : auslosung)
            if (r.rundederletzten == erste)
                b[r] = {s.s1, s.s2, 0, {}};
        const auto eintragen = [&b](const Ziel& z, int wert) {
            auto it = b.find(z.rennen);
            if (it == b.end())
                it = b.emplace(z.rennen, Slots{-1, -1, 0, {}}).first;
            (z.slot == 1 ? it->second.s1 : it->second.s2) = wert;
        };
        // Later rounds have fewer racers: backwards, every heat comes after the heats that feed it.
        for (auto it = b.rbegin(); it != b.rend(); ++it) {
            const Rennidentitaet r = it->first;
            if (r.rundederletzten <= 1)
                continue;
            const Slots s = it->second;
            int sieger = 0, verlierer = 0;
            if (s.s1 == PlatzLeer || s.s2 == PlatzLeer) {
                sieger = s.s1 == PlatzLeer ? s.s2 : s.s1;
                verlierer = PlatzLeer;
            } else if (entschieden(r, s)) {
                const bool erster = *zeit(r, s.s1) < *zeit(r, s.s2);
                sieger = erster ? s.s1 : s.s2;
                verlierer = erster ? s.s2 : s.s1;
            } else {
                it->second.sieger = 0;
                continue;
            }
            it->second.sieger = sieger;
            if (sieger != PlatzNochOffen)
                eintragen(siegerZiel(r), sieger);
            if (const auto v = verliererZiel(r, ausfahren))
                eintragen(*v, verlierer);
        }
        return b;
    }

    // A racer of the heat has a time in a later round.
    bool gesperrt(const Rennidentitaet& r, const Slots& s) const
    {
        for (const auto& [schluessel, t] : zeiten)
            if (schluessel.first.rundederletzten < r.rundederletzten
                && (schluessel.second == s.s1 || schluessel.second == s.s2))
                return true;
        return false;
    }
};

struct Feld {
    int n;
    int ausfahren;
};

void PrintTo(const Feld& f, std::ostream* os) { *os << f.n << " racers, places to " << f.ausfahren; }

class KorrekturTest : public ::testing::TestWithParam<Feld> {
protected:
    Testbewerb b{false};
    Modell m;
    int gruppe = 0;
    const int gsort = 2;

    void SetUp() override
    {
        const Feld f = GetParam();
        b.z.Ausfahrenbisplatz = f.ausfahren;
        b.z.Durchgaenge = 1;
        b.z.Moduszeiterfassung = QStringLiteral("L");
        b.z.Penaltyzeit = QStringLiteral("0,50");
        gruppe = b.gruppe("Herren", gsort);
        b.z.AnzahlGruppenMitTeilnehmern = 1;
        for (int i = 1; i <= f.n; ++i)
            b.teilnehmer({.gruppe = gruppe, .nachname = QStringLiteral("T%1").arg(i), .punkte = i});
        ASSERT_FALSE(PSStartnummernVergeben(b.z, false));
        m.auslosung = b.baum();
        m.ausfahren = f.ausfahren;
        Heatlistenladung l = PSHeatlisteOeffnen(b.z);
        ASSERT_TRUE(l.fehler.isEmpty()) << l.fehler.toStdString();
        b.z.Heatliste = l.heats;
        b.z.AnzahlRennen = static_cast<int>(l.heats.size());
        pruefen();
    }

    HeatEintrag heat(const Rennidentitaet& r, const Slots& s) const
    {
        HeatEintrag h;
        h.id_gruppe = r.id_gruppe;
        h.gsort = gsort;
        h.rundederletzten = r.rundederletzten;
        h.umplatz = r.umplatz;
        h.rennen = r.rennen;
        h.lauf = QStringLiteral("r");
        h.id_teilnehmer1 = s.s1;
        h.id_teilnehmer2 = s.s2;
        return h;
    }

    // One racer's row through the store step; the model follows unless the heat is locked.
    void speichern(const Rennidentitaet& r, const Slots& s, int id, std::optional<double> zeit)
    {
        const bool gesperrt = m.gesperrt(r, s);
        PSLaufauftrag a;
        a.heat = heat(r, s);
        a.id = {id, id == s.s1 ? s.s2 : s.s1};
        if (zeit)
            a.ziel[0] = {PSZeilenziel::Art::Schreiben, std::nullopt, ErgHandzeit, *zeit, {}};
        else
            a.ziel[0].art = PSZeilenziel::Art::Loeschen;
        const PSLaufergebnis erg = PSLaufSpeichern(b.z, a);
        EXPECT_EQ(!erg.gesperrt.isEmpty(), gesperrt) << erg.gesperrt.toStdString();
        EXPECT_TRUE(erg.hinweis.isEmpty()) << erg.hinweis.toStdString();
        if (gesperrt) {
            EXPECT_TRUE(erg.gesperrt.contains(QStringLiteral("dort zuerst löschen")));
            return;
        }
        if (zeit)
            m.zeiten[{r, id}] = *zeit;
        else
            m.zeiten.erase({r, id});
    }

    // The racers of every heat and its winner; a bye and an empty slot alike hold none, and a
    // heat without racers needs no row.
    static Baum laeufer(const Baum& baum)
    {
        Baum l;
        for (const auto& [r, s] : baum) {
            const Slots t{std::max(s.s1, 0), std::max(s.s2, 0), std::max(s.sieger, 0), {}};
            if (t.s1 != 0 || t.s2 != 0 || t.sieger != 0)
                l[r] = t;
        }
        return l;
    }

    void pruefen()
    {
        const Baum datei = b.baum();
        const Baum soll = m.nachspielen();
        ASSERT_EQ(laeufer(datei), laeufer(soll));

        for (const Zeile& z :
             b.v().lesen("select rundederletzten,umplatz,rennen,id_teilnehmer,zeit from pszeiten where id_gruppe=?",
                         {gruppe})) {
            const Rennidentitaet r{gruppe, z[0].alsInt(), z[1].alsInt(), z[2].alsInt()};
            const auto it = datei.find(r);
            ASSERT_NE(it, datei.end());
            const Slots& s = it->second;
            EXPECT_TRUE(z[3].alsInt() == s.s1 || z[3].alsInt() == s.s2) << "a row of a racer not in the heat";
            EXPECT_EQ(m.zeit(r, z[3].alsInt()), z[4].alsDouble());
        }
        EXPECT_EQ(b.v().wert("select count(*) from pszeiten").alsInt(), static_cast<int>(m.zeiten.size()));

        // The heat list: the heats whose racers are both known, done as the file decides them.
        std::map<QString, std::pair<std::set<int>, bool>> liste, listeSoll;
        for (int i = 0; i < b.z.AnzahlRennen; ++i) {
            const HeatEintrag& e = b.z.Heatliste[static_cast<size_t>(i)];
            liste[e.schluessel] = {{e.id_teilnehmer1, e.id_teilnehmer2}, e.erledigt};
        }
        for (const auto& [r, s] : soll)
            if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0)
                listeSoll[Rennschluessel(r.rundederletzten, gsort, r.umplatz, r.rennen)] = {{s.s1, s.s2},
                                                                                            m.entschieden(r, s)};
        EXPECT_EQ(liste, listeSoll);

        // One first place, and only once the final is decided.
        Gruppeneintrag g;
        g.id_gruppe = gruppe;
        g.sort = gsort;
        const int n = PSRanglisteErmitteln(b.z, g, GetParam().ausfahren, QStringLiteral("asc"));
        int erste = 0;
        for (int i = 1; i <= n; ++i)
            erste += b.z.Ranglistentabelle[static_cast<size_t>(i)].platz == 1 ? 1 : 0;
        const auto finale = soll.find({gruppe, 2, 1, 1});
        EXPECT_EQ(erste, finale != soll.end() && m.entschieden(finale->first, finale->second) ? 1 : 0);
    }
};

} // namespace

TEST_P(KorrekturTest, EntscheidenZuruecknehmenAndersEntscheiden)
{
    std::mt19937 zufall(static_cast<unsigned>(GetParam().n * 37 + GetParam().ausfahren));
    int korrekturen = 0, sperren = 0;
    for (int schritt = 0; schritt < 600; ++schritt) {
        const Baum bild = m.nachspielen();
        std::vector<std::pair<Rennidentitaet, Slots>> offen, entschieden;
        for (const auto& [r, s] : bild)
            if (r.rundederletzten > 1 && s.s1 > 0 && s.s2 > 0)
                (m.entschieden(r, s) ? entschieden : offen).emplace_back(r, s);
        if (offen.empty() && korrekturen >= 60)
            break;
        const unsigned wurf = zufall() % 10;
        SCOPED_TRACE(testing::Message() << "step " << schritt);
        if (!offen.empty() && (wurf < 6 || entschieden.empty())) {
            // Decided: whoever has no time yet gets one, the winner chosen at random.
            const auto& [r, s] = offen[zufall() % offen.size()];
            const int sieger = zufall() % 2 == 0 ? s.s1 : s.s2;
            for (const int id : {s.s1, s.s2})
                if (!m.zeit(r, id)) {
                    const int gegner = id == s.s1 ? s.s2 : s.s1;
                    const double gegnerzeit = m.zeit(r, gegner).value_or(id == sieger ? 26.0 : 25.0);
                    speichern(r, s, id, id == sieger ? gegnerzeit - 1.0 : gegnerzeit + 1.0);
                }
        } else if (!entschieden.empty()) {
            const auto& [r, s] = entschieden[zufall() % entschieden.size()];
            sperren += m.gesperrt(r, s) ? 1 : 0;
            ++korrekturen;
            if (wurf < 8) {
                // Opened again: one racer's time deleted.
                speichern(r, s, zufall() % 2 == 0 ? s.s1 : s.s2, std::nullopt);
            } else {
                // Decided otherwise: the loser is now faster.
                const bool ersterVorn = *m.zeit(r, s.s1) < *m.zeit(r, s.s2);
                const int verlierer = ersterVorn ? s.s2 : s.s1;
                speichern(r, s, verlierer, *m.zeit(r, ersterVorn ? s.s1 : s.s2) - 0.5);
            }
        }
        pruefen();
        if (HasFatalFailure() || HasFailure())
            return;
    }
    EXPECT_GT(sperren, 0) << "no locked heat was tried";
    EXPECT_LT(sperren, korrekturen) << "no correction went through";
}

// 8, 16 and 32-racer brackets, full and with byes, with placement races or without. Five racers
// for eight places: heats decided by a bye hand their bye on into the placement races.
INSTANTIATE_TEST_SUITE_P(Brackets, KorrekturTest,
                         ::testing::Values(Feld{8, 8}, Feld{5, 8}, Feld{7, 8}, Feld{6, 4}, Feld{16, 16}, Feld{13, 8},
                                           Feld{11, 2}, Feld{32, 32}, Feld{27, 16}, Feld{21, 32}),
                         [](const auto& info) {
                             return "N" + std::to_string(info.param.n) + "Platz" + std::to_string(info.param.ausfahren);
                         });
