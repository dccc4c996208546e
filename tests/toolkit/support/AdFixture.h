#pragma once

#include "AdMob.h"
#include "CAdMob.h"
#include "CAdSettings.h"
#include "CExtensionRegistry.h"
#include "CFakeExtensionContext.h"

#include <gtest/gtest.h>
#include <memory>

// One notice of the ad controller as its owner saw it.
struct AdNotice
{
    int eventID;
    QVariant data;
};

// A fake ad extension installed for one test, and a controller over it whose notices
// are recorded; onNotice lets a test answer from inside the handler, as the owner does.
class AdFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CExtensionRegistry::install(AdMob::EXTENSION_ID, [this] { return ext; });
        // No settings: the controller starts from the network's test identifiers.
        CAdSettings::setReader([](const QString &) { return QVariant(); });
    }
    void TearDown() override
    {
        CExtensionRegistry::clear();
        CAdSettings::setReader(nullptr);
    }

    std::unique_ptr<CAdMob> makeController(const QString &idApp = QString())
    {
        auto controller = std::make_unique<CAdMob>(idApp);
        CAdMob *raw = controller.get();
        QObject::connect(raw, &CAdMob::changed, [this, raw] {
            notices.append({ raw->eventID(), raw->data });
            if (onNotice)
                onNotice(*raw);
        });
        return controller;
    }
    QList<int> eventIDs() const
    {
        QList<int> ids;
        for (const AdNotice &n : notices)
            ids.append(n.eventID);
        return ids;
    }

    std::shared_ptr<CFakeExtensionContext> ext = std::make_shared<CFakeExtensionContext>();
    QList<AdNotice> notices;
    std::function<void(CAdMob &)> onNotice;
};
