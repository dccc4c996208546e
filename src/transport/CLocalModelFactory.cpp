/*
 * Returns a factory that captures nothing; each call builds a new model the caller owns.
 */
#include "CLocalModelFactory.h"

#include "CEngineServerModelLocal.h"

CLocalModelFactoryFunction CLocalModelFactory::local()
{
    return [](IEngine *engine) -> std::unique_ptr<IEngineServerModel> {
        return std::make_unique<CEngineServerModelLocal>(engine);
    };
}
