/*
 * Copies each stored choice from the shared cookie store into the struct's fields, replacing
 * whatever they held before the call.
 */
#include "CClientSettings.h"

#include "CCookie.h"

void CClientSettings::read()
{
    const CCookie &cookie = CCookie::cookie();
    backsideIndex = cookie.shirt();
    networkID = cookie.networkID();
    localAddress = cookie.localAddress();
    localPort = cookie.localPort();
    remoteAddress = cookie.remoteAddress();
    remotePort = cookie.remotePort();
    remoteWebServer = cookie.remoteWebServer();
}
