#pragma once

#include "IEngine.h"
#include "IEngineServerModel.h"

#include <functional>
#include <memory>

// Makes the local game server of a LAN endpoint, answering through the given engine.
// The application uses the device's own server (CEngineServerModelLocal); tests may give
// a model of their own.
using CLocalModelFactoryFunction = std::function<std::unique_ptr<IEngineServerModel>(IEngine *)>;

class CLocalModelFactory
{
public:
    CLocalModelFactory() = delete;

    // CEngineServerModelLocal: every instance shares the one database connection and roster.
    static CLocalModelFactoryFunction local();
    static CLocalModelFactoryFunction orLocal(CLocalModelFactoryFunction factory)
    {
        return factory ? std::move(factory) : local();
    }
};
