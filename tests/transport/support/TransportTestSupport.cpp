#include "TransportTestSupport.h"

#include "FakeServerModel.h"

#include <QJsonDocument>
#include <QJsonObject>

std::function<std::unique_ptr<IEngineServerModel>(IEngine *)> FakeModels::factory()
{
    return [this](IEngine *engine) -> std::unique_ptr<IEngineServerModel> {
        auto model = std::make_unique<FakeServerModel>(engine);
        made.append(model.get());
        if (configure)
            configure(*model);
        return model;
    };
}

QString json(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QJsonObject o;
    for (const auto &[key, value] : fields)
        o.insert(key, QJsonValue::fromVariant(value));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
