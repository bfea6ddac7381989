#pragma once
// The program as a screen test drives it: its own folder with the template, per-user settings of
// its own, message boxes recorded, the main window shown, and a competition file opened as the
// open dialog would.
#include "app/bewerbsschema.h"
#include "app/dateimenuefenster.h"
#include "app/torvidafenster.h"
#include "platform/meldung.h"
#include "tests/hilfe/benutzerordner.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Programmfenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        programm = QDir(ordner.path()).filePath("programm");
        QDir().mkpath(programm);
        auto vorlage = Verbindung::anlegen(QDir(programm).filePath("KandarelP.mdb"));
        BewerbsschemaAnlegen(*vorlage);
        f = std::make_unique<Torvida>(programm);
        f->show();
    }

    void oeffnen(const QString& pfad)
    {
        DateiOeffnenMitAuswahl(*f, [pfad](Torvida&) { return pfad; });
        ASSERT_TRUE(f->zustand().DateiOffen);
    }
    Verbindung& db() { return *f->zustand().BewerbVerbindung; }
    template <typename T> T* control(const QString& name) { return f->findChild<T*>(name); }

    EigenerBenutzerordner benutzer;
    QTemporaryDir ordner;
    QString programm;
    Meldungsabfang abfang;
    std::unique_ptr<Torvida> f;
};
