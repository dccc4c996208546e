/*
 * Keeps one registered engine per thread; an engine being destroyed clears the slot only if it
 * holds it.
 */
#include "CEngine.h"

thread_local CEngine *CEngine::_instance = nullptr;

CEngine::CEngine(QObject *parent)
    : QObject(parent)
{
}

CEngine::~CEngine()
{
    if (_instance == this)
        _instance = nullptr;
}

void CEngine::takeInstanceIfEmpty(CEngine *engine)
{
    if (!_instance)
        _instance = engine;
}
