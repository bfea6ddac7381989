/*
 * Turns the choices of the settings screen into a verdict, a list of INI entries and new values
 * for the settings fields. The check reads nothing but the choices, while the other two steps also
 * read the current settings and do not check again, so they rely on a selection that has passed.
 * Both take their values through the same helpers, which keeps file and fields in agreement.
 * Nothing here touches the file: the list is handed back to the caller.
 */
#include "devices/einstellungspruefung.h"

#include "app/einstellungsdatei.h"
#include "app/zustand.h"
#include "devices/laufordnung.h"
#include "devices/telegramm.h"

namespace {

Einstellungsfehler fehler(const char* text, bool fokus = false)
{
    // The messages hold umlauts, so their bytes are decoded as UTF-8.
    return Einstellungsfehler{QString::fromUtf8(text), fokus};
}

QString anzeigeLaeuferWert(int wahl)
{
    if (wahl == 1)
        return QStringLiteral("b");
    if (wahl == 2)
        return QStringLiteral("r");
    // Choice 3 and no choice (0) both end here, so a save without a choice stores "o".
    return QStringLiteral("o");
}

QString uebernahmeWert(const Torvidazustand& z, int wahl)
{
    if (wahl == 1)
        return UebernahmeAutomatisch;
    if (wahl == 2)
        return UebernahmeStartnr;
    return z.UebernahmeModus;
}

} // namespace

std::optional<Einstellungsfehler> EinstellungenPruefen(const Einstellungsauswahl& a)
{
    if (a.datenverzeichnis.isEmpty())
        return fehler("Bitte ein Datenverzeichnis (Laufwerk:\\Pfad) eingeben", true);
    // With one device the blue lists are not looked at, so a leftover blue choice cannot block the
    // save.
    if (a.einGeraet) {
        if (!a.geraetRot.gewaehlt())
            return fehler("Bitte ein Zeitmessgerät auswählen");
        if (!a.schnittstelleRot.gewaehlt())
            return fehler("Bitte eine Schnittstelle auswählen");
    } else {
        // All four lists are tested before the interfaces are compared; otherwise two untouched
        // lists with the same placeholder text would be reported as equal interfaces.
        if (!a.geraetRot.gewaehlt())
            return fehler("Bitte ein Zeitmessgerät für den roten Lauf auswählen");
        if (!a.schnittstelleRot.gewaehlt())
            return fehler("Bitte eine Schnittstelle für den roten Lauf auswählen");
        if (!a.geraetBlau.gewaehlt())
            return fehler("Bitte ein Zeitmessgerät für den blauen Lauf auswählen");
        if (!a.schnittstelleBlau.gewaehlt())
            return fehler("Bitte eine Schnittstelle für den blauen Lauf auswählen");
        // Two USB timers serve the two courses by index; a serial port serves one course only.
        if (a.schnittstelleRot.text == a.schnittstelleBlau.text && a.schnittstelleBlau.text != SchnittstelleTimyUsb)
            return fehler("Bitte unterschiedliche Schnittstellen auswählen");
    }
    if (a.geraetRot.text == GeraetMicrogate && a.uebernahme == 1)
        return fehler("Bei Microgate muss die Zuordnung über die Startnummer erfolgen");
    return std::nullopt;
}

namespace S = Einstellungsschluessel;

std::vector<Iniwert> EinstellungenSchreibliste(const Torvidazustand& z, const Einstellungsauswahl& a)
{
    // With one device the blue keys are still written, but empty, so that no earlier blue device
    // stays in the file.
    const QString blauGeraet = a.einGeraet ? QString() : a.geraetBlau.text;
    const QString blauSchnittstelle = a.einGeraet ? QString() : a.schnittstelleBlau.text;
    std::vector<Iniwert> liste{
        {S::Data, S::Datadir, a.datenverzeichnis},
        {S::Time, S::Device, a.einGeraet ? QStringLiteral("1") : QStringLiteral("2")},
        {S::Time, S::DeviceR, a.geraetRot.text},
        {S::Time, S::InterfaceR, a.schnittstelleRot.text},
        {S::Time, S::DeviceB, blauGeraet},
        {S::Time, S::InterfaceB, blauSchnittstelle},
    };
    if (!KandarelDatei(z))
        liste.push_back({S::Online, S::Wechselbutton, a.wechselbutton ? QStringLiteral("1") : QStringLiteral("0")});
    liste.push_back({S::Online, S::Anzeigelaeufer, anzeigeLaeuferWert(a.anzeigeLaeufer)});
    liste.push_back({S::Online, S::Uebernahme, uebernahmeWert(z, a.uebernahme)});
    return liste;
}

void EinstellungenUebernehmen(Torvidazustand& z, const Einstellungsauswahl& a)
{
    z.Datenordner = a.datenverzeichnis;
    z.AnzahlZeitmessgeraete = a.einGeraet ? 1 : 2;
    z.GeraetRot = a.geraetRot.text;
    z.SchnittstelleRot = a.schnittstelleRot.text;
    z.GeraetBlau = a.einGeraet ? QString() : a.geraetBlau.text;
    z.SchnittstelleBlau = a.einGeraet ? QString() : a.schnittstelleBlau.text;
    // Under the same condition that leaves the key out of the write list, both fields keep their
    // values.
    if (!KandarelDatei(z)) {
        z.WechselbuttonAnzeigen = a.wechselbutton;
        z.WechselbuttonEinstellung = z.WechselbuttonAnzeigen;
    }
    z.AnzeigeLaeufer = anzeigeLaeuferWert(a.anzeigeLaeufer);
    // With no choice (0) the field is assigned its own value; 2 gives UebernahmeStartnr.
    z.UebernahmeModus = uebernahmeWert(z, a.uebernahme);
}
