#pragma once

#include "CGameScreenObject.h"
#include "ScreenStage.h"

#include <QList>
#include <gtest/gtest.h>

// A screen on a stage in a language ("en" unless the test starts another), with the
// eventID of every report it raises, in order.
template <class Screen> class ScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override { start(QStringLiteral("en")); }

    void start(const QString &langID)
    {
        ScreenPackage::boot();
        ScreenPackage::useLanguage(langID);
        screen = new Screen();
        QObject::connect(
            screen, &CGameScreenObject::changed, screen, [this] { reports << screen->eventID(); });
        stage.show(screen);
    }

    ScreenStage stage;
    Screen *screen = nullptr;
    QList<int> reports;
};
