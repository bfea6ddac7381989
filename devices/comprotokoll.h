#pragma once
// The device log window: a second, ownerless window listing every line the devices send.
#include <QWidget>

struct Torvidazustand;

class COM_Protokoll : public QWidget {
    Q_OBJECT
public:
    explicit COM_Protokoll(Torvidazustand& z);
    ~COM_Protokoll() override;

private:
    Torvidazustand& m_z;
};
