// The one table of the server's operations that the dispatcher, the web-API model and the
// tests' web server read: each road must reach every operation it names, and only those.
#include "CServerMessage.h"
#include "CServerOperationTable.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

using Table = CServerOperationTable;

TEST(OperationTable, EachOperationHasOneRowAndEachRoadItsOwnNames)
{
    QSet<QString> members;
    QSet<int> requests;
    QSet<QString> webNames;
    for (const Table::Operation &op : Table::operations()) {
        members.insert(QLatin1String(op.member));
        EXPECT_EQ(&Table::of(op.method), &op) << op.member;
        if (op.requestID) {
            requests.insert(*op.requestID);
            EXPECT_EQ(Table::forRequest(*op.requestID), &op) << op.member;
        }
        if (op.webName) {
            webNames.insert(QLatin1String(op.webName));
            EXPECT_EQ(Table::forWebName(QLatin1String(op.webName)), &op) << op.member;
        }
    }
    EXPECT_EQ(members.size(), 32);
    EXPECT_EQ(requests.size(), 31);
    EXPECT_EQ(webNames.size(), 31);
    // No request reaches the list of one's own running games; the web-API model answers
    // the engine start itself.
    EXPECT_FALSE(Table::of(&IEngineServerModel::doGetListMyPlayingGames).requestID.has_value());
    EXPECT_EQ(Table::of(&IEngineServerModel::init).webName, nullptr);

    // Ids and names no row holds, among them those the endpoints handle themselves.
    for (const int id : { 0, CServerMessage::MSG_SET_ENGINE, CServerMessage::MSG_ENGINE_CLEANUP,
             CServerMessage::MSG_CONNECT, CServerMessage::MSG_DISCONNECT, 20035, 10008 })
        EXPECT_EQ(Table::forRequest(id), nullptr) << id;
    for (const char *name : { "", "init", "doCall", "GAMECALL" })
        EXPECT_EQ(Table::forWebName(QLatin1String(name)), nullptr) << name;
}

TEST(OperationTable, AWebFormSendsOnlyArgumentsTheRequestBuilds)
{
    for (const Table::Operation &op : Table::operations()) {
        if (!op.requestID || !op.webName)
            continue;
        QSet<QString> built;
        for (const Table::RequestField &field : op.request)
            built.insert(QLatin1String(field.name));
        for (const Table::FormField &field : op.form) {
            EXPECT_TRUE(built.contains(field.argName())) << op.webName << " " << field.form;
            // Only the profile's picture is re-encoded on its way.
            EXPECT_EQ(field.value == Table::FormValue::Avatar,
                op.method == &IEngineServerModel::doSaveProfile && field.argName() == QLatin1String("avatar"))
                << op.webName << " " << field.form;
        }
    }
}
