#include "AccountStage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

AccountStage::AccountStage()
{
    QApplication::setActiveWindow(&view);
}

void AccountStage::type(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, n);
        i += n - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(view.viewport(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(view.viewport(), &release);
    }
}

void AccountStage::key(int key)
{
    QTest::keyClick(view.viewport(), Qt::Key(key));
}

int AccountStage::clicks() const
{
    return int(sounds().count(QStringLiteral("RSoundClick")));
}
