/*
 * Picks the audio backend per thread: the installed one, or else a Qt backend built on first use.
 */
#include "IAudioBackend.h"

#include "CQtAudioBackend.h"

namespace {
thread_local IAudioBackend *g_installed = nullptr;
}

IAudioBackend *IAudioBackend::instance()
{
    if (g_installed)
        return g_installed;
    thread_local CQtAudioBackend backend;
    return &backend;
}

void IAudioBackend::setInstance(IAudioBackend *backend)
{
    g_installed = backend;
}
