/*
 * Chooses which file dialog create() returns; the factory sits in a function-local static, so it
 * is constructed before its first use, however early.
 */
#include "CFileChooser.h"

#include "CQtFileChooser.h"

namespace {

CFileChooser::Factory &factorySlot()
{
    static CFileChooser::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<CFileChooser> CFileChooser::create()
{
    if (factorySlot())
        return factorySlot()();
    return std::make_unique<CQtFileChooser>();
}

void CFileChooser::setFactory(Factory factory)
{
    factorySlot() = std::move(factory);
}
