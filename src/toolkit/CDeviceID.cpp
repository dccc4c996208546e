/*
 * Fills seven shared fields from the device in one go and hands them out as plain text. Each
 * getter runs read() first, which does its work only while _read is false, then passes its field
 * through valueOf(), where a missing value becomes "".
 */
#include "CDeviceID.h"

#include "AndroidDeviceID.h"

std::optional<QString> CDeviceID::_imei, CDeviceID::_imsi, CDeviceID::_meid, CDeviceID::_buildID,
    CDeviceID::_sn, CDeviceID::_androidID, CDeviceID::_UUID;
bool CDeviceID::_read = false;

void CDeviceID::read()
{
    if (_read)
        return;
    const AndroidDeviceID device;
    _imei = device.getIMEI();
    _imsi = device.getIMSI();
    _meid = device.getMEID();
    _buildID = device.getBuildID();
    _sn = device.getSerialNumber();
    _androidID = device.getAndroidID();
    _UUID = device.getUUID();
    // Set even when the device gave nothing, so missing identifiers are not asked for again on
    // every getter.
    _read = true;
}

QString CDeviceID::valueOf(const std::optional<QString> &value)
{
    return value.value_or(QString(QLatin1String("")));
}

QString CDeviceID::IMEI()
{
    return read(), valueOf(_imei);
}
QString CDeviceID::IMSI()
{
    return read(), valueOf(_imsi);
}
QString CDeviceID::MEID()
{
    return read(), valueOf(_meid);
}
QString CDeviceID::BuildID()
{
    return read(), valueOf(_buildID);
}
QString CDeviceID::SerialNumber()
{
    return read(), valueOf(_sn);
}
QString CDeviceID::AndroidID()
{
    return read(), valueOf(_androidID);
}
QString CDeviceID::UUID()
{
    return read(), valueOf(_UUID);
}

void CDeviceID::cleanup()
{
    // Only the flag drops; the old values stay until read() overwrites them.
    _read = false;
}
