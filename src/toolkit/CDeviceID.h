#pragma once

#include <QString>
#include <optional>

// The device identifiers, read once from the device-identifier extension and kept. The
// login state takes UUID as the device's identifier for automatic sign-in; "" means the
// device gave none.
class CDeviceID
{
public:
    CDeviceID() = delete;

    static QString IMEI();
    static QString IMSI();
    static QString MEID();
    static QString BuildID();
    static QString SerialNumber();
    static QString AndroidID();
    static QString UUID();

    // The next getter reads all seven again.
    static void cleanup();

private:
    static void read();
    static QString valueOf(const std::optional<QString> &value);

    static std::optional<QString> _imei, _imsi, _meid, _buildID, _sn, _androidID, _UUID;
    static bool _read;
};
