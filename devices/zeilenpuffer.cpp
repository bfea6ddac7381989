/*
 * Cuts lines from the caller's buffer in place, so NaechsteZeile can be called again until it
 * returns nothing.
 */
#include "devices/zeilenpuffer.h"

std::optional<QString> NaechsteZeile(QString& puffer, Geraetefamilie familie)
{
    const qsizetype cr = puffer.indexOf(u'\r');
    if (cr < 0)
        return std::nullopt;
    QString zeile = puffer.left(cr);
    const bool mitLf = familie == Geraetefamilie::TagHeuer || familie == Geraetefamilie::Microgate;
    if (mitLf && zeile.startsWith(u'\n'))
        zeile.remove(0, 1);
    puffer.remove(0, qMin(puffer.size(), cr + (mitLf ? 2 : 1)));
    return zeile;
}

std::optional<QString> UeberlangerRest(QString& puffer, qsizetype hoechstens)
{
    // A buffer of exactly `hoechstens` characters stays, and one with a CR is left to
    // NaechsteZeile.
    if (puffer.size() <= hoechstens || puffer.contains(u'\r'))
        return std::nullopt;
    QString rest;
    rest.swap(puffer);
    return rest;
}
