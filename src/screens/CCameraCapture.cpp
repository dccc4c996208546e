/*
 * Chooses which camera create() returns; the factory sits in a function-local static, so it is
 * constructed before its first use, however early.
 */
#include "CCameraCapture.h"

#include "CQtCameraCapture.h"

namespace {

CCameraCapture::Factory &factorySlot()
{
    static CCameraCapture::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<CCameraCapture> CCameraCapture::create()
{
    if (factorySlot())
        return factorySlot()();
    return std::make_unique<CQtCameraCapture>();
}

void CCameraCapture::setFactory(Factory factory)
{
    factorySlot() = std::move(factory);
}
