#pragma once
// What the import menu items share on screen: the file dialog, the progress of a long import,
// showing an import's result; and the federation points list, which has no screen of its own.
#include "import/importregeln.h"

#include <QString>
#include <memory>

class QProgressDialog;
class Torvida;

// The open dialog over the data folder; empty when cancelled.
QString ImportdateiWaehlen(Torvida& f, const QString& titel, const QString& filter);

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
