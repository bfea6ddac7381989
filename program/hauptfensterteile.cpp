#include "program/hauptfensterteile.h"

#include "app/torvidafenster.h"
#include "devices/comprotokollfenster.h"
#include "devices/geraete.h"
#include "devices/geraeteanschlussmaske.h"
#include "devices/uebergangene.h"
#include "devices/zeitvermerk.h"
#include "platform/meldung.h"
#include "program/maskenbau.h"

#include <QPointer>

namespace {

class Programmteile : public Fensterteile {
public:
    // Both refer to the window's state, which outlives us.
    ~Programmteile() override
    {
        delete m_protokoll;
        delete m_geraete;
    }

    const Maskentabelle& masken() const override { return Programmmasken(); }

    void anschliessen(Torvida& f) override
    {
        Torvidazustand& z = f.zustand();
        z.BaumVerworfen = VermerkeDerDateiVergessen;
        m_z = &z;
        m_geraete = new Geraetesteuerung(
            z, [&f](const QString& eintrag) { ProtokollAnhaengen(f, eintrag); }, &f);
        QObject::connect(&f, &Torvida::laufzeitTakt, m_geraete, &Geraetesteuerung::laufzeitTakt);
    }

    void gestartet(Torvida& f) override
    {
        // Times this station could not store before it last went, and who automatic mode passes by.
        const QString beiseite = ZeitvermerkLesen(f.zustand());
        // Set aside, the note is not met again: told this once.
        if (!beiseite.isEmpty())
            Meldung(QStringLiteral("Nicht gespeicherte Zeiten"), ZeitvermerkBeiseiteText(f.zustand(), beiseite),
                    Meldungssymbol::Ausrufezeichen);
    }

    void schliessen(Torvida& f) override
    {
        // As closing the timing screen does: a time still waiting for the file is tried once more, and
        // every time not stored that the operator has not seen is listed, to be typed by hand.
        m_geraete->wartendeAufgeben();
        HinweisSchliessen(f);
        if (m_protokoll)
            m_protokoll->close();
    }

    Geraetesteuerung& geraete() const override { return *m_geraete; }
    COM_Protokoll* protokoll() const override { return m_protokoll; }

    void protokollZeigen() override
    {
        if (!m_protokoll) {
            m_protokoll = new COM_Protokoll(*m_z);
            m_protokoll->show();
        }
        m_protokoll->raise();
        m_protokoll->activateWindow();
    }

private:
    Torvidazustand* m_z = nullptr;
    QPointer<Geraetesteuerung> m_geraete; // the window's child, so its ports are found under the window
    QPointer<COM_Protokoll> m_protokoll;
};

} // namespace

std::unique_ptr<Fensterteile> Hauptfensterteile() { return std::make_unique<Programmteile>(); }
