#pragma once
// What the two parameter screens share: the rows of file name, title, place and date, the frame
// "Bewerbsparameter", the penalty, footer-picture and places controls, the two buttons and the save.
// Each screen serves editing the open file and, under its "DateiNeu..." key, entering a new file.
#include "app/maske.h"
#include "setup/parameterspeichern.h"

#include <span>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Auswahlbox;
class Textfeld;

class Parametermaske : public Maske {
    Q_OBJECT
public:
    using Maske::Maske;
    void speichern() override;
    QWidget* ersterFokus() const override; // the name box of a new file

protected:
    // New-file mode: the screen was opened by "Neu" and its save creates the file.
    bool neueDatei() const;
    virtual QString bewerbsart() const = 0;
    // Reads the kind's own options into `p`; a group without a selection leaves its field as it is.
    virtual void artfelderLesen(Bewerbsparameter& p) const = 0;

    // Rows 1 to 3 on the window and the frame "Bewerbsparameter"; the file name is the box
    // `Datei_neu` for a new file, else the bold label `Label015`.
    void kopfAufbauen();
    void knoepfeAufbauen(const char* speichernName, const char* verwerfenName);
    // The penalty box (digits, comma, at most 4 characters), created with the stored text.
    void penaltyAnlegen(QWidget* eltern, int links, int oben);
    // `Logo3H` is created disabled; ticking `Logo3ausg` afterwards enables it.
    void logoAnlegen(QWidget* eltern, int labelLinks, int feldLinks, int oben, int obenHoehe);
    void bisPlatzAnlegen(QWidget* eltern, int labelLinks, int feldLinks, int oben);

    bool& bereit() { return m_bereit; }
    // A guarded rule: nothing while the screen is not ready; no other guarded rule while it runs.
    template <typename F>
    void bewacht(F&& regel)
    {
        if (!bereit())
            return;
        bereit() = false;
        regel();
        bereit() = true;
    }
    // Reading an option group: the first option set counts; -1 when none is set, and the field
    // then keeps its value.
    static int ersteGesetzte(std::span<QRadioButton* const> optionen);

    QLineEdit* m_dateiNeu = nullptr;
    QLabel* m_dateiname = nullptr;
    Textfeld* m_bez = nullptr;
    Textfeld* m_ort = nullptr;
    Textfeld* m_datum = nullptr;
    QFrame* m_frame001 = nullptr;
    Textfeld* m_penalty = nullptr;
    QCheckBox* m_logo3 = nullptr;
    Textfeld* m_logo3h = nullptr;
    Auswahlbox* m_bisPlatz = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_verwerfen = nullptr;

private:
    void fokusSetzen(Parameterfeld feld);

    bool m_bereit = false; // the controls are built and their rules may run
};

// Places of the list box "Plätze ausfahren bis": entry 0 to 4.
inline constexpr int BisPlatzWerte[] = {2, 4, 8, 16, 32};
int BisPlatzIndex(int ausfahrenbisplatz); // -1 for a value outside the list
