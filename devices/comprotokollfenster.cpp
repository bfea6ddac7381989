/*
 * Shows device entries in a text box for as long as the window exists. ProtokollAnhaengen is the
 * way in: it passes an entry on only while ProtokollOffen is set, which the constructor does last
 * and the destructor undoes.
 */
#include "devices/comprotokollfenster.h"

#include "app/torvidafenster.h"
#include "app/zustand.h"
#include "platform/maskenbausteine.h"
#include "platform/twips.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

COM_Protokoll::COM_Protokoll(Torvidazustand& z)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_z(z)
{
    // Fixed size, title bar without close, minimise or maximise box; closed by its own button.
    setObjectName(QStringLiteral("COM_Protokoll"));
    setWindowTitle(QStringLiteral("COM Protokoll"));
    // Closing deletes the object and so runs the destructor that clears the flag; the window must
    // therefore be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips(7845), Twips(3675));

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("COM_Log"));
    m_log->setGeometry(TwipsRect(0, 0, 7815, 3135));
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_log->setMaximumBlockCount(MaxZeilen);
    QFont schrift = Schrift(QStringLiteral("Courier New"), 8.25);
    schrift.setStyleHint(QFont::Monospace);
    m_log->setFont(schrift);

    m_schliessen = Knopf(this, QStringLiteral("COM_Protokoll_Schliessen"), QStringLiteral("Schließen"), 3120, 3240);
    connect(m_schliessen, &QPushButton::clicked, this, &QWidget::close);

    m_z.ProtokollOffen = true;
}

COM_Protokoll::~COM_Protokoll() { m_z.ProtokollOffen = false; }

void COM_Protokoll::eintragAnhaengen(const QString& eintrag)
{
    // At the end of the text, whatever the operator scrolled to or typed; the caret stays there.
    QTextCursor ende(m_log->document());
    ende.movePosition(QTextCursor::End);
    // The line end leaves an empty last block that counts towards the limit: at 20000 blocks,
    // 19999 one-line entries remain.
    ende.insertText(eintrag + u'\n');
    m_log->setTextCursor(ende);
    m_log->ensureCursorVisible();
}

void COM_Protokoll::zeilengrenzeSetzen(int zeilen) { m_log->setMaximumBlockCount(zeilen); }

QString COM_Protokoll::text() const { return m_log->toPlainText(); }

void ProtokollAnhaengen(Torvida& fenster, const QString& eintrag)
{
    // The flag alone is not enough, as the pointer is used right after.
    if (fenster.zustand().ProtokollOffen && fenster.protokoll())
        fenster.protokoll()->eintragAnhaengen(eintrag);
}
