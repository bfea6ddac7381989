/*
 * Shows the ranking of one group on the shared list screen. fuellen has PSRanglisteErmitteln work
 * the places out afresh from the heats on each call, which overwrites the start of
 * z.Ranglistentabelle, then takes the ranks from PSRaengeAbleiten and writes one row per racer.
 * Nothing is cached in the screen, so choosing a group again also picks up results stored since.
 */
#include "lists_ps/psranglistemaske.h"

#include "app/torvidafenster.h"
#include "lists_ps/pslistendruck.h"
#include "lists_ps/psrangliste.h"
#include "platform/maskenberichtsliste.h"

void PSRanglisteAnzeigen(Torvida& f)
{
    f.alleMaskenSchliessen();
    PSListeEinsetzen(f, std::make_unique<PSRanglistemaske>(f), QStringLiteral("PSRangliste"),
                     QStringLiteral("Rangliste"), QStringLiteral("Ranglisten"));
}

PSRanglistemaske::PSRanglistemaske(Torvida& fenster)
    : PSListenmaske(fenster, {QStringLiteral("PSRangliste"), QStringLiteral("RliTabelle"), 10900, PSRanglisteDrucken})
{
}

void PSRanglistemaske::spaltenAnlegen(Berichtsliste& t)
{
    t.spalteHinzufuegen(QStringLiteral("Rang"), QStringLiteral("Rang"), 600, Qt::AlignRight);
    t.spalteHinzufuegen(QStringLiteral("Name"), QStringLiteral("Name"), 3950);
    t.spalteHinzufuegen(QStringLiteral("Geschlecht"), QStringLiteral("m/w"), 500, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Jahrgang"), QStringLiteral("Jg."), 600, Qt::AlignHCenter);
    t.spalteHinzufuegen(QStringLiteral("Verein"), QStringLiteral("Verein"), 3950);
    t.spalteHinzufuegen(QStringLiteral("Verband"), QStringLiteral("Verband"), 1000);
}

void PSRanglistemaske::fuellen(int id_gruppe)
{
    Berichtsliste& t = *tabelle();
    t.leeren();
    Torvidazustand& z = zustand();
    // Only the id is set, because PSRanglisteErmitteln reads no other field of the group.
    Gruppeneintrag g;
    g.id_gruppe = id_gruppe;
    // The ascending order is required by PSRaengeAbleiten below, which finds shared ranks by
    // comparing neighbouring rows. Places above 99 would be left out.
    const int n = PSRanglisteErmitteln(z, g, 99, QStringLiteral("asc"));
    const std::vector<int> raenge = PSRaengeAbleiten(z, n);
    for (int j = 1; j <= n; ++j) {
        const Ranglisteneintrag& e = z.Ranglistentabelle[static_cast<size_t>(j)];
        const QString k = Zeilenschluessel(j);
        t.zeileHinzufuegen(k, QString());
        // The table counts from 1 and the ranks from 0, so row 1 takes raenge[0].
        t.setzen(k, QStringLiteral("Rang"), QString::number(raenge[static_cast<size_t>(j - 1)]));
        t.setzen(k, QStringLiteral("Name"), e.name);
        t.setzen(k, QStringLiteral("Geschlecht"), e.geschlecht);
        t.setzen(k, QStringLiteral("Jahrgang"), QString::number(e.jahrgang));
        t.setzen(k, QStringLiteral("Verein"), e.verein);
        t.setzen(k, QStringLiteral("Verband"), e.verband);
    }
}
