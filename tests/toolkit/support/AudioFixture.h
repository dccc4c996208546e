/*
 * Runs each audio test in virtual time, which the test moves forward with advance, over a fake
 * backend whose channels it looks up by index.
 */
#pragma once

#include "CFakeAudioBackend.h"
#include "CTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

// The fake audio backend and virtual time for one test.
class AudioFixture : public ::testing::Test
{
protected:
    void SetUp() override { CTimer::useVirtualTime(true); }
    void TearDown() override
    {
        // Objects released with deleteLater are destroyed here, while virtual time is still on.
        flushDeletes();
        CTimer::useVirtualTime(false);
    }

    static void advance(qint64 ms) { CTimer::advanceVirtualTime(ms); }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CFakeAudioChannel *channel(int index) const { return audio.channels.value(index).data(); }

    CFakeAudioBackend audio;
};
