#pragma once

#include "IEngine.h"

#include <QObject>
#include <QVariant>

// Base of the client engine and the backside engine. Each thread has its own instance:
// the client engine on the main side, the backside engine in the worker.
class CEngine : public QObject, public IEngine
{
    Q_OBJECT
public:
    explicit CEngine(QObject *parent = nullptr);
    ~CEngine() override;

    static CEngine *instance() { return _instance; }

    virtual bool ready() const { return false; }
    virtual void setReady(bool) { }
    void parseMessage(const CMessage &) override { }
    void postMessage(const CMessage &) override { }

    // Free slots for the engine's owner.
    QVariant tag;
    int id = 0;

protected:
    // Constructors of derived engines call this: only an empty slot is taken.
    static void takeInstanceIfEmpty(CEngine *engine);
    // createInstance of derived engines: always takes the slot.
    static void setInstance(CEngine *engine) { _instance = engine; }

    static thread_local CEngine *_instance;
};
