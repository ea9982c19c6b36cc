// The crash test's child: saves answers to attempt "a1" against the service at `baseUrl`, with
// the database in `folder`: answer n is "v<n>", typed for question "q<n mod 5>". After each
// save returns it appends "S <n>" to `folder`/saved.log. Every start first replays what the
// device still holds unsent (appending "R" once nothing is left). In mode "save" it then goes on
// after the last logged answer until it is killed; in mode "finish" it only replays until the
// server has everything and exits.
//
//   attempt_crash_child <folder> <baseUrl> save|finish
#include "app/core/attempts/attempt_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcChild, "qm.attempts.crashchild", QtWarningMsg)

const QString kAttempt = QStringLiteral("a1");
constexpr int kQuestions = 5;
constexpr std::chrono::milliseconds kPauseBetweenTries{20};

bool appendLine(const QString& path, const QByteArray& line)
{
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    return log.write(line + '\n') == line.size() + 1 && log.flush();
}

int lastLogged(const QString& path)
{
    QFile log(path);
    int last = -1;
    if (!log.open(QIODevice::ReadOnly)) return last;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.startsWith("S ")) last = std::max(last, line.mid(2).toInt());
    return last;
}

QCoro::Task<int> runChild(std::shared_ptr<qm::AttemptService> attempts, QString folder, bool saving)
{
    const QString logPath = QDir(folder).filePath(QStringLiteral("saved.log"));
    auto replay = attempts->replayEveryAttempt();
    if (co_await std::move(replay) == 0 && !appendLine(logPath, "R")) co_return 2;
    for (int n = lastLogged(logPath) + 1; saving; ++n) {
        const QString question = QStringLiteral("q%1").arg(n % kQuestions);
        auto save =
            attempts->saveAnswerLocally(kAttempt, question, std::nullopt, QStringLiteral("v%1").arg(n));
        co_await std::move(save); // on the device now, whether or not the server has it yet
        if (!appendLine(logPath, "S " + QByteArray::number(n))) co_return 2;
    }
    for (;;) {
        auto again = attempts->replayUnsyncedAnswers(kAttempt);
        if (co_await std::move(again) == 0) co_return 0;
        co_await qm::Clock::instance().sleep(kPauseBetweenTries);
    }
}

QCoro::Task<> runAndQuit(std::shared_ptr<qm::AttemptService> attempts, QString folder, bool saving)
{
    int code = 1;
    try {
        code = co_await runChild(attempts, folder, saving);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash child failed: %s\n", error.what());
    }
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <folder> <baseUrl> save|finish\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QUrl base(QString::fromLocal8Bit(argv[2]));
    const bool saving = qstrcmp(argv[3], "save") == 0;

    qm::AppDatabase::Options dbOptions;
    dbOptions.supportDir = folder;
    dbOptions.documentsDir = QDir(folder).filePath(QStringLiteral("documents"));
    auto db = std::make_shared<qm::AppDatabase>(dbOptions);
    qm::ServiceRegistry registry;
    auto tokens = std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    qm::ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(base);
    clientOptions.registry = &registry;
    clientOptions.returnToSignIn = [] {};
    qm::ApiHttpClient client(tokens, clientOptions);
    auto attempts = std::make_shared<qm::AttemptService>(
        std::make_shared<qm::api::AttemptsApi>(client.transport()), db, client.transport());
    qm::detach(runAndQuit(attempts, folder, saving), lcChild(), QStringLiteral("run the crash child"));
    return app.exec();
}
