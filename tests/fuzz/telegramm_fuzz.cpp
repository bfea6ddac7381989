// Any bytes into the line cutting and the telegram recognition: no crash, no message box, and
// every result within its range. The first byte picks the road, the device and the screen.
#include "devices/telegramm.h"
#include "devices/zeilenpuffer.h"
#include "platform/cp1252.h"
#include "platform/meldung.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void pruefen(const Telegramm& t)
{
    const bool kursGut = t.Laufkennung.isEmpty() || t.Laufkennung == u"r" || t.Laufkennung == u"b";
    if (!kursGut || t.startnr < 0 || t.startnr > 32767 || !std::isfinite(t.zeit) || t.zeit < 0)
        std::abort();
    if (t.art == Zeilenart::Unlesbar && t.grund.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t laenge)
{
    static Meldungsabfang abfang;
    if (laenge < 1)
        return 0;
    const std::uint8_t steuer = daten[0];
    const auto weg = static_cast<Empfangsweg>(steuer & 3);
    const auto familie = static_cast<Geraetefamilie>((steuer >> 2) & 3);

    static const QString masken[] = {QStringLiteral("TeamZeiterfassung"), QStringLiteral("PSZeiterfassung"),
                                     QStringLiteral("Einstellungen"), QString()};
    Telegrammkontext k;
    k.AktiveMaske = masken[(steuer >> 4) & 3];
    k.Moduszeiterfassung = (steuer & 0x40) ? QStringLiteral("D") : QStringLiteral("L");
    k.StreckeBelegtBlau = (steuer & 0x80) != 0;
    k.autoHeatVorhanden = (steuer & 0x80) == 0;
    k.LetzteStartnrRot = 12;
    k.LetzteStartnrBlau = 13;
    k.ZielfeldRot = QStringLiteral("11l");
    k.ZielfeldBlau = QStringLiteral("11r");
    k.autoStartnr1 = 12;
    k.autoStartnr2 = 13;
    k.angezeigteLaeufer = {{0, QStringLiteral("r")}, {12, QStringLiteral("r")}, {13, QStringLiteral("b")}};

    const QByteArray bytes(reinterpret_cast<const char*>(daten + 1), static_cast<qsizetype>(laenge - 1));
    const QString text = Cp1252Lesen(bytes);

    // As the serial road sees it: cut into lines; a rest too long for a line is taken out whole.
    QString puffer = text;
    while (auto zeile = NaechsteZeile(puffer, familie)) {
        pruefen(TelegrammErkennen(*zeile, weg, familie, k));
        if (ZeileFuerAnzeige(*zeile).size() > 41)
            std::abort();
    }
    if (auto rest = UeberlangerRest(puffer, MaxZeilenlaenge); rest && !puffer.isEmpty())
        std::abort();
    // As the USB road and the typed telegrams see it: one whole line.
    pruefen(TelegrammErkennen(text, weg, familie, k));

    if (!abfang.meldungen().empty())
        std::abort();
    return 0;
}
