#include "platform/dateiauswahlfenster.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <memory>

QFileDialog* OeffnenDialogErzeugen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter)
{
    auto* dialog = new QFileDialog(eltern, titel, ordner, filter);
    // Qt's own dialog on every platform, so that it speaks German and its columns can be set.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(780, 460);
    if (auto* liste = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Size, kind and date as wide as their texts (no "80....KiB"); the name takes the rest.
        QHeaderView* kopf = liste->header();
        kopf->setStretchLastSection(false);
        kopf->setSectionResizeMode(QHeaderView::ResizeToContents);
        kopf->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    return dialog;
}

QString OeffnenDateiWaehlen(QWidget* eltern, const QString& titel, const QString& ordner, const QString& filter)
{
    std::unique_ptr<QFileDialog> dialog(OeffnenDialogErzeugen(eltern, titel, ordner, filter));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}
