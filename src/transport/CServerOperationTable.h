#pragma once

#include "IEngineServerModel.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// Every operation of a game server and how each road reaches it: the request id that the
// dispatcher maps onto it and the named fields it builds from the request's payload, and
// the web API's operation name with the form fields that carry the arguments. The request
// dispatcher, the web-API model and the tests' web server all read this one table. Request
// ids, web names and field names are what peers speak: a change here changes the wire.
class CServerOperationTable
{
public:
    CServerOperationTable() = delete;

    using Method = void (IEngineServerModel::*)(const QVariantMap &);

    // How a request's payload is read.
    enum class Payload
    {
        Json, // kind 2 only, parsed into an object P that the request fields read
        StoragePath, // kind 5: the text is the storage path; kind 0: its app field is
        Ignored // any kind, never read
    };

    // How one named argument is made from the payload P.
    enum class Rule
    {
        Text, // P.source copied unchanged; absent stays absent
        Int, // P.source as an integer; absent when it is not one
        IntOrZero, // the same, 0 when absent
        Constant, // a fixed value, whatever P holds
        HidFromAuth // the session token inside the login text P.source
    };

    struct RequestField
    {
        const char *name;
        Rule rule = Rule::Text;
        const char *source = nullptr; // defaults to name
        QVariant constant = {};

        QLatin1String sourceName() const { return QLatin1String(source ? source : name); }
    };

    // How a form field's value is written.
    enum class FormValue
    {
        Plain, // numbers in decimal, texts unchanged
        Avatar // the avatar text as the web server takes it (see the web-API model)
    };

    struct FormField
    {
        const char *form;
        const char *arg = nullptr; // defaults to form
        FormValue value = FormValue::Plain;

        QLatin1String argName() const { return QLatin1String(arg ? arg : form); }
    };

    struct Operation
    {
        const char *member; // the operation's name in IEngineServerModel
        Method method;
        std::optional<int> requestID; // none: no request reaches the operation
        Payload payload;
        std::vector<RequestField> request;
        const char *webName; // null: answered by the web-API model itself, never sent
        std::vector<FormField> form;
    };

    // The 32 operations, in the interface's declaration order.
    static const std::vector<Operation> &operations();
    // The operation a request id maps onto; null for every other id.
    static const Operation *forRequest(int msgID);
    // The operation a web API name stands for; null for every other name.
    static const Operation *forWebName(const QString &webName);
    // The row of one of the interface's operations.
    static const Operation &of(Method method);
    // An argument that some request builds as an integer.
    static bool isIntegerArgument(const QString &name);
};
