// The crash test's child: enqueues `count` messages ("msg-<n>") into the outbox of the
// database in `folder`, then flushes until the outbox is empty, against the service at
// `baseUrl`. The parent kills it at random moments and starts it again: a restart enqueues
// only what is not in the outbox yet (sending starts once every message is in), and sends
// what is left.
//
//   chat_outbox_crash_child <folder> <baseUrl> <count>
#include "app/core/chat/chat_engine.h"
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
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcChild, "qm.chat.crashchild", QtWarningMsg)

const QString kChannel = QStringLiteral("c1");
constexpr std::chrono::milliseconds kPauseBetweenTries{20};

QCoro::Task<int> runChild(std::shared_ptr<qm::AppDatabase> db, std::shared_ptr<qm::ChatEngine> chat,
                          QString folder, int count)
{
    const QString marker = QDir(folder).filePath(QStringLiteral("all-enqueued"));
    if (!QFile::exists(marker)) {
        auto pending = db->run<QSet<QString>>([](qm::SqlConnection& c) {
            QSet<QString> bodies;
            for (const auto& row : c.query(QStringLiteral("SELECT body FROM outbox_messages")))
                bodies.insert(row.text("body"));
            return bodies;
        });
        const QSet<QString> present = co_await std::move(pending);
        for (int n = 0; n < count; ++n) {
            const QString body = QStringLiteral("msg-%1").arg(n);
            if (!present.contains(body)) co_await chat->enqueue(kChannel, body);
        }
        QSaveFile file(marker);
        if (!file.open(QIODevice::WriteOnly) || !file.commit()) co_return 2;
    }
    for (;;) {
        co_await chat->flush(kChannel);
        auto pending = db->run<int>([](qm::SqlConnection& c) {
            return int(c.queryOne(QStringLiteral("SELECT COUNT(*) AS n FROM outbox_messages"))->integer("n"));
        });
        const int left = co_await std::move(pending);
        if (left == 0) co_return 0;
        co_await qm::Clock::instance().sleep(kPauseBetweenTries);
    }
}

QCoro::Task<> runAndQuit(std::shared_ptr<qm::AppDatabase> db, std::shared_ptr<qm::ChatEngine> chat,
                         QString folder, int count)
{
    int code = 1;
    try {
        code = co_await runChild(db, chat, folder, count);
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
        std::fprintf(stderr, "usage: %s <folder> <baseUrl> <count>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QUrl base(QString::fromLocal8Bit(argv[2]));
    const int count = QString::fromLocal8Bit(argv[3]).toInt();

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
    qm::ChatEngine::Options chatOptions;
    chatOptions.registry = &registry;
    auto chat = std::make_shared<qm::ChatEngine>(std::make_shared<qm::api::ChatApi>(client.transport()), db,
                                                 nullptr, chatOptions);
    qm::detach(runAndQuit(db, chat, folder, count), lcChild(), QStringLiteral("run the crash child"));
    return app.exec();
}
