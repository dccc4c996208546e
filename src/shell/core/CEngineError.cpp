/*
 * Looks up the string-table key and the English text of a result code. Both public methods go
 * through one table whose rows stand in code order, so a row is found by subtraction and not by
 * search.
 */
#include "CEngineError.h"

#include <array>

namespace {

struct ErrorEntry
{
    // Names the row for whoever edits the table. The lookup goes by position alone, so rows must
    // stay in code order without gaps, or codes would get their neighbours' texts.
    int code;
    // Codes may share a key, as 402 and 405 do, so a key doesn't always lead back to one code.
    const char *key;
    const char *text;
};

// One row per code; the keys and texts match the built-in string table.
constexpr std::array<ErrorEntry, 22> kErrors{ {
    { CEngineError::ERROR_NONE, "", "" },
    { CEngineError::ERROR_ENGINE_INIT_FAIL, "L_ENGINE_INIT_FAIL", "Engine init fail." },
    { CEngineError::ERROR_SERVER, "L_SERVER_ERROR", "Server error." },
    { CEngineError::ERROR_SERVER_UNAVAILABLE, "", "" },
    { CEngineError::ERROR_USER_NOT_AUTHORIZATED, "L_ERROR_USER_NOT_AUTHORIZATED", "User isn't authorized." },
    { CEngineError::ERROR_AUTH_DATA_CORRUPT, "L_SERVER_ERROR", "Server error." },
    { CEngineError::ERROR_USER_REGISTRATION, "L_ERROR_REGISTRY", "Error of registration." },
    { CEngineError::ERROR_USER_ALREADY_REGISTERED, "L_USER_ALREADY_REGISTERED", "User already registered." },
    { CEngineError::ERROR_SIGNUP, "L_ERROR_SINGUP", "Error of signup." },
    { CEngineError::ERROR_LOGOUT, "L_ERROR_LOGOUT", "Error logout." },
    { CEngineError::ERROR_LOW_BALANCE, "L_LOW_BALANCE", "Low balance." },
    { CEngineError::ERROR_GAMETEAM_OVERFLOW, "L_FULL_TEAM_GAME", "The game team is full." },
    { CEngineError::ERROR_NETWORK_ID, "", "" },
    { CEngineError::ERROR_EMPTY_LOCAL_ADDRESS, "L_EMPTY_LOCAL_ADDRESS", "Local address is empty." },
    { CEngineError::ERROR_LOCAL_ADDRESS, "L_ERROR_LOCAL_ADDRESS", "Local address is invalid." },
    { CEngineError::ERROR_LOCAL_PORT, "L_ERROR_LOCAL_PORT", "Local port is invalid." },
    { CEngineError::ERROR_EMPTY_REMOTE_ADDRESS, "L_EMPTY_REMOTE_ADDRESS", "Remote address is empty." },
    { CEngineError::ERROR_REMOTE_PORT, "L_ERROR_REMOTE_PORT", "Remote port is invalid." },
    { CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL, "L_EMPTY_WEB_SERVER_API_URL",
        "The link on Web server API is empty." },
    { CEngineError::ERROR_PERMITION_DENIED, "", "" },
    { CEngineError::ERROR_CLIENT_NOT_SUPPORTED, "", "" },
    { CEngineError::ERROR_USER_NOT_FOUND, "L_USER_NOT_FOUND", "User isn't found." },
} };

const ErrorEntry *find(int code)
{
    // The bounds are tested before the subtraction indexes the array. Code 410 gives index 10, the
    // low-balance row; 399 and 422 give null.
    if (code < CEngineError::FIRST || code > CEngineError::LAST)
        return nullptr;
    return &kErrors[static_cast<size_t>(code - CEngineError::FIRST)];
}

} // namespace

QString CEngineError::key(int code)
{
    const ErrorEntry *e = find(code);
    return e ? QString::fromLatin1(e->key) : QString();
}

QString CEngineError::text(int code)
{
    const ErrorEntry *e = find(code);
    return e ? QString::fromLatin1(e->text) : QString();
}
