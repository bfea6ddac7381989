#pragma once
// What the import menu items share on screen: the file dialog, the progress of a long import,
// showing an import's result; and the federation points list, which has no screen of its own.
#include "import/importregeln.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QProgressDialog;
class Torvida;

// The start of every import: all screens close; then, while a competition file is open (with
// `nurEigeneDatei` one of our own kinds, which alone take participants and points lists), the open
// dialog over the data folder. Empty without such a file or when cancelled.
QString ImportdateiWaehlen(Torvida& f, const QString& titel, const QString& filter, bool nurEigeneDatei = false);

// The lines of a chosen text file; one that cannot be read is reported under `titel`.
std::optional<QStringList> ImporttextLesen(const QString& pfad, bool utf8Erkennen, const QString& titel);

// Shows the progress once an import runs longer than about a second, and keeps the window painting.
class Importfortschritt {
public:
    explicit Importfortschritt(Torvida& f);
    ~Importfortschritt();
    Fortschritt funktion();

private:
    Torvida& m_fenster;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// The result box of an import: a warning or an information.
void ImportergebnisZeigen(const Importergebnis& e);

// "DSV-Punkteliste": choose the file, load it, report.
void DateiImportierenDSVKlick(Torvida& f);
