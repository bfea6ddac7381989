#pragma once
// A combo box whose selection handler runs every time the selection is set, by the operator or by
// code, even to the entry already selected; typing into its edit field runs the change handler.
// Taking the focus selects the edit field's text, so that the first letter typed replaces it.
#include <QComboBox>
#include <functional>

class Auswahlbox : public QComboBox {
    Q_OBJECT
public:
    explicit Auswahlbox(QWidget* eltern = nullptr);

    std::function<void()> beiAuswahl;   // the selection was set
    std::function<void()> beiAenderung; // the operator typed into the edit field

    // Sets the selection (-1: none) and runs beiAuswahl.
    void auswahlSetzen(int index);
    QStringList eintraege() const;

    // The selected index as the change handler sees it: -1 while the operator has typed.
    int auswahlIndex() const { return m_ausgewaehlt ? currentIndex() : -1; }
    // The text typed since the last selection; empty when an entry is selected.
    QString eingabetext() const { return m_eingabe; }

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    QString m_eingabe;
    bool m_ausgewaehlt = false;
};
