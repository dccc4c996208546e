/*
 * Checks the JSON texts in which the server's replies travel, and the number tables they rely on.
 * CReplyText joins a result, an error key and an error number into one text and reads them back,
 * with defaults for fields that are missing or of the wrong type. CJsonWriter appends keys in the
 * order of the add() calls and escapes bars also inside nested objects. The table test pins the
 * message ranges and the keys of error numbers.
 */
#include "CClientMessage.h"
#include "CEngineError.h"
#include "CJsonWriter.h"
#include "CReplyText.h"
#include "CServerMessage.h"
#include "CTypeMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(ReplyText, WritesKeysInOrderAndReadsBack)
{
    const QString text = CReplyText::make(QJsonValue(QStringLiteral("a|+|b")), "L_LOW_BALANCE", 410);
    EXPECT_EQ(text, R"({"result":"a\u007c+\u007cb","errorMessage":"L_LOW_BALANCE","errorID":410})");
    const CReplyText reply = CReplyText::read(text);
    EXPECT_TRUE(reply.isValid());
    EXPECT_EQ(reply.result().toString(), "a|+|b");
    EXPECT_EQ(reply.errorID(), 410);
    EXPECT_FALSE(reply.isSuccess());
}

TEST(ReplyText, MissingFieldsReadAsSuccessDefaults)
{
    const CReplyText reply = CReplyText::read(QStringLiteral(R"({"result":false})"));
    // Success depends on the error number and not on the result, so a result of false is still a
    // success.
    EXPECT_TRUE(reply.isSuccess());
    EXPECT_EQ(reply.errorMessage(), "");
    // The default passed is true, so only a false that was really read gives false.
    EXPECT_FALSE(reply.result().toBool(true));

    const CReplyText broken = CReplyText::read(QStringLiteral("not json"));
    EXPECT_FALSE(broken.isValid());
}

// The number is not converted from other types: the string "400" counts as a server error, not as
// error 400.
TEST(ReplyText, ErrorIdThatIsNotAWholeNumberIsAFailure)
{
    for (const char *text :
        { R"({"errorID":"400"})", R"({"errorID":null})", R"({"errorID":400.5})", R"({"errorID":true})" }) {
        EXPECT_EQ(CReplyText::read(QString::fromLatin1(text)).errorID(), CEngineError::ERROR_SERVER) << text;
    }
    EXPECT_EQ(CReplyText::read(QStringLiteral(R"({"errorID":404})")).errorID(), 404);
}

TEST(ReplyText, ServerErrorNoticeReadsErrorIdOrFallsBackTo402)
{
    struct Case
    {
        int msgType;
        QString msg;
        int errorID;
    };
    const Case cases[] = {
        { CTypeMessage::MSG_TYPE_JSON, R"({"errorMsg":"refused","errorID":403})", 403 },
        { CTypeMessage::MSG_TYPE_JSON, R"({"result":null,"errorMessage":"L_SERVER_ERROR","errorID":402})",
            402 },
        { CTypeMessage::MSG_TYPE_STRING, "cannot listen", 402 },
        { CTypeMessage::MSG_TYPE_JSON, "{broken", 402 },
        { CTypeMessage::MSG_TYPE_JSON, R"({"errorMsg":"no id"})", 402 },
    };
    // Only a JSON notice with a readable errorID keeps its number; plain text, broken JSON and a
    // missing errorID all end as 402.
    for (const Case &c : cases) {
        const CReplyText r
            = CReplyText::readServerError(CMessage{ CClientMessage::MSG_SERVER_ERROR, c.msgType, c.msg });
        EXPECT_EQ(r.errorID(), c.errorID) << c.msg.toStdString();
    }
}

TEST(ProtocolTables, RangesAndErrorKeys)
{
    EXPECT_EQ(CServerMessage::LAST - CServerMessage::FIRST + 1, 35);
    EXPECT_EQ(CClientMessage::LAST - CClientMessage::FIRST + 1, 24);
    // The client range ends below the server range, so a number cannot belong to both.
    EXPECT_LT(CClientMessage::LAST, CServerMessage::FIRST);
    EXPECT_EQ(CEngineError::key(CEngineError::ERROR_SIGNUP), "L_ERROR_SINGUP");
    EXPECT_EQ(CEngineError::text(CEngineError::ERROR_EMPTY_WEB_SERVER_API_URL),
        "The link on Web server API is empty.");
    // Numbers without an error of their own give an empty key.
    EXPECT_EQ(CEngineError::key(CEngineError::ERROR_NONE), "");
    EXPECT_EQ(CEngineError::key(399), "");
    EXPECT_EQ(CEngineError::key(422), "");
}

TEST(JsonWriter, EscapesControlCharactersAndNestedValues)
{
    QJsonObject nested{ { "k", "x|y" } };
    const QString text
        = CJsonWriter().add("s", QStringLiteral("a\"b\n")).add("n", nested).addNull("z").text();
    EXPECT_EQ(text, R"({"s":"a\"b\n","n":{"k":"x\u007cy"},"z":null})");
    const QJsonObject back = QJsonDocument::fromJson(text.toUtf8()).object();
    EXPECT_EQ(back.value("n").toObject().value("k").toString(), "x|y");
}

TEST(JsonWriter, WritesShortestRoundTripNumbers)
{
    EXPECT_EQ(CJsonWriter().add("r", 3.3).text(), R"({"r":3.3})");
    EXPECT_EQ(CJsonWriter().add("r", 2.0).text(), R"({"r":2})");
    // The sum is not exactly 0.3 as a double, so 17 digits are needed to read the same value back.
    EXPECT_EQ(CJsonWriter().add("r", 0.1 + 0.2).text(), R"({"r":0.30000000000000004})");
}
