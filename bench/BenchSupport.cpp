#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool BenchServer::start()
{
    CEngineServerModelLocal::setApplicationDir(appDir.path());
    model = std::make_unique<CEngineServerModelLocal>(&engine);
    model->init({ { "pathLocalStorage", storage.path() }, { "frameID", 1 } });
    QElapsedTimer wait;
    wait.start();
    while (engine.count == 0 && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return CEngineServerModelLocal::hasDatabase();
}

BareCommit::BareCommit()
    : _db(CEngineServerModelLocal::db())
    , _q(_db)
{
    _q.prepare("UPDATE users SET balance = balance WHERE id = :id");
}

void BareCommit::run(int userID)
{
    _db.transaction();
    _q.bindValue(":id", userID);
    _q.exec();
    _db.commit();
}

void fatal(const QString &what)
{
    std::fprintf(stderr, "setup failed: %s\n", qPrintable(what));
    std::exit(1);
}

namespace {
void run(CServerQuery &q, const QVariantMap &binds)
{
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.exec())
        fatal(q.errorText());
}
} // namespace

void exec(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    run(q, binds);
}

QVariant scalar(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    run(q, binds);
    return q.next() ? q.value(0) : QVariant();
}

void useApplicationTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[k];
}

void printRatioTable(const Samples &samples, const std::vector<const char *> &names, int width,
    const char *title, const char *medianLabel)
{
    const auto of = [&samples](const char *name) {
        const auto it = samples.find(name);
        return it == samples.end() ? std::vector<double>() : it->second;
    };
    const std::vector<double> base = of(names.front());
    const double baseMedian = percentile(base, 0.5);
    const double baseP99 = percentile(base, 0.99);
    const std::string medianUs = std::string(medianLabel) + " us";
    const std::string medianRatio = std::string(medianLabel) + " ratio";
    std::printf("\n%-*s %10s %10s %12s %12s\n", width, title, medianUs.c_str(), "p99 us", medianRatio.c_str(),
        "p99 ratio");
    for (const char *name : names) {
        const std::vector<double> s = of(name);
        const double median = percentile(s, 0.5);
        const double p99 = percentile(s, 0.99);
        std::printf("%-*s %10.1f %10.1f %11.2fx %11.2fx\n", width, name, median, p99, median / baseMedian,
            p99 / baseP99);
    }
}
