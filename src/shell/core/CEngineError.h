/*
 * Defines the result codes as one unbroken run of integers from 400 to 421, with lookups that turn
 * a code into a key or a text. Success isn't zero here, so a code must be compared with ERROR_NONE
 * and not tested for truth.
 */
#pragma once

#include <QString>

// Result codes carried as errorID. 400 is success.
class CEngineError
{
public:
    CEngineError() = delete;

    static constexpr int ERROR_NONE = 400;
    static constexpr int ERROR_ENGINE_INIT_FAIL = 401;
    static constexpr int ERROR_SERVER = 402;
    static constexpr int ERROR_SERVER_UNAVAILABLE = 403;
    static constexpr int ERROR_USER_NOT_AUTHORIZATED = 404;
    static constexpr int ERROR_AUTH_DATA_CORRUPT = 405;
    static constexpr int ERROR_USER_REGISTRATION = 406;
    static constexpr int ERROR_USER_ALREADY_REGISTERED = 407;
    static constexpr int ERROR_SIGNUP = 408;
    static constexpr int ERROR_LOGOUT = 409;
    static constexpr int ERROR_LOW_BALANCE = 410;
    static constexpr int ERROR_GAMETEAM_OVERFLOW = 411;
    static constexpr int ERROR_NETWORK_ID = 412;
    static constexpr int ERROR_EMPTY_LOCAL_ADDRESS = 413;
    static constexpr int ERROR_LOCAL_ADDRESS = 414;
    static constexpr int ERROR_LOCAL_PORT = 415;
    static constexpr int ERROR_EMPTY_REMOTE_ADDRESS = 416;
    static constexpr int ERROR_REMOTE_PORT = 417;
    static constexpr int ERROR_EMPTY_WEB_SERVER_API_URL = 418;
    static constexpr int ERROR_PERMITION_DENIED = 419;
    static constexpr int ERROR_CLIENT_NOT_SUPPORTED = 420;
    static constexpr int ERROR_USER_NOT_FOUND = 421;

    // Both bounds are inclusive. A code added at the end needs LAST moved to it and a table row in
    // the same place, or key() and text() give nothing for it.
    static constexpr int FIRST = ERROR_NONE;
    static constexpr int LAST = ERROR_USER_NOT_FOUND;

    // The string-table key that travels as errorMessage with the code ("" where none).
    static QString key(int code);
    // The English text of that key ("" where none).
    static QString text(int code);
};
