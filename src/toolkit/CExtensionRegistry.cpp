/*
 * Holds one shared table of factories and a tally of open requests per identifier. Uninstalling a
 * factory keeps its tally; clear() drops both.
 */
#include "CExtensionRegistry.h"

#include <QHash>
#include <QSysInfo>

namespace {
struct Registry
{
    QHash<QString, CExtensionRegistry::Factory> factories;
    QHash<QString, int> opens;
};

Registry &registry()
{
    // Built on first use, so a factory can be installed even during static initialization.
    static Registry instance;
    return instance;
}
} // namespace

std::shared_ptr<CExtensionContext> CExtensionRegistry::open(const QString &id)
{
    ++registry().opens[id];
    const auto it = registry().factories.constFind(id);
    // An empty factory counts as absent, since calling an empty std::function throws.
    if (it == registry().factories.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

void CExtensionRegistry::install(const QString &id, Factory factory)
{
    registry().factories.insert(id, std::move(factory));
}

void CExtensionRegistry::uninstall(const QString &id)
{
    registry().factories.remove(id);
}

void CExtensionRegistry::clear()
{
    registry().factories.clear();
    registry().opens.clear();
}

int CExtensionRegistry::openCount(const QString &id)
{
    return registry().opens.value(id);
}

bool CExtensionRegistry::platformIsAndroid()
{
    return QSysInfo::prettyProductName().contains(QLatin1String("Android"));
}
