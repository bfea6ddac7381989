#pragma once
// The standard open dialog: Qt's own dialog (German once the translations are loaded) with its
// detail columns wide enough to read.
#include <QString>

class QFileDialog;
class QWidget;

// The dialog, ready to show; the caller owns it.
QFileDialog* OeffnenDialogErzeugen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter);
// Shows it modally; the chosen file, or empty when the operator cancels.
QString OeffnenDateiWaehlen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter);
