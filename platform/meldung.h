#pragma once
// The one place every message box of the program goes through. Logic calls `Meldung`; who shows
// the box is installed from above: the main window installs the program's own window at start-up,
// tests install a Meldungsabfang, which records each box and answers it without a modal loop.

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

enum class Meldungssymbol { Keins, Information, Warnung, Ausrufezeichen, Frage, Fehler };
enum class Meldungsknoepfe { Ok, JaNein, OkAbbrechen, JaNeinAbbrechen };
enum class Antwort { Ok, Ja, Nein, Abbrechen };

struct Meldungsinhalt {
    Meldungsinhalt() = default;
    Meldungsinhalt(QString titel, QString text, Meldungssymbol symbol = Meldungssymbol::Keins,
                   Meldungsknoepfe knoepfe = Meldungsknoepfe::Ok, std::optional<Antwort> standard = std::nullopt)
        : titel(std::move(titel)), text(std::move(text)), symbol(symbol), knoepfe(knoepfe), standard(standard)
    {
    }

    QString titel;
    QString text;
    Meldungssymbol symbol = Meldungssymbol::Keins;
    Meldungsknoepfe knoepfe = Meldungsknoepfe::Ok;
    // The button Enter presses; none: the box's first (Ok / Ja).
    std::optional<Antwort> standard;
};

// The answer of the button Enter presses.
Antwort Standardantwort(const Meldungsinhalt& m);

// Shows the box through the installed display and returns the button pressed. With nothing
// installed the box goes to the log and the default button answers.
Antwort Meldung(const QString& titel, const QString& text, Meldungssymbol symbol = Meldungssymbol::Information,
                Meldungsknoepfe knoepfe = Meldungsknoepfe::Ok, std::optional<Antwort> standard = std::nullopt);

// The question before deleting or overwriting what is stored: "Ja" / "Nein", and Enter answers
// "Nein", so that no key pressed in passing deletes anything.
Antwort Sicherheitsfrage(const QString& titel, const QString& text);

// The display of boxes for the running program; an empty one removes it.
using Meldungsanzeige = std::function<Antwort(const Meldungsinhalt&)>;
void MeldungsanzeigeSetzen(Meldungsanzeige anzeige);

// While alive, boxes are recorded and answered by `antworten` (default: Ok / Ja, whatever the
// default button) instead of shown.
class Meldungsabfang {
public:
    using Beantworter = std::function<Antwort(const Meldungsinhalt&)>;
    explicit Meldungsabfang(Beantworter antworten = {});
    ~Meldungsabfang();
    Meldungsabfang(const Meldungsabfang&) = delete;
    Meldungsabfang& operator=(const Meldungsabfang&) = delete;

    const std::vector<Meldungsinhalt>& meldungen() const { return m_meldungen; }
    void leeren() { m_meldungen.clear(); }
    // Answers for the next questions, taken in order; after them the default answer applies.
    void antwortenVormerken(std::vector<Antwort> antworten);

private:
    friend Antwort Meldung(const QString&, const QString&, Meldungssymbol, Meldungsknoepfe, std::optional<Antwort>);
    Antwort beantworten(const Meldungsinhalt& m);

    Beantworter m_antworten;
    std::vector<Antwort> m_vorgemerkt;
    std::vector<Meldungsinhalt> m_meldungen;
    Meldungsabfang* m_vorher = nullptr;
};
