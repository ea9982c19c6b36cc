#pragma once
// LogCapture: every log record (type, category, text) made while it is alive, for tests that
// check what was logged. The filter rules given are set for its lifetime (to turn on a debug
// or info category) and cleared after.
//
//     qm::testing::LogCapture log(QStringLiteral("qm.core.http_cache.info=true"));
//     ... run the code ...
//     EXPECT_EQ(log.texts(QtInfoMsg, "qm.core.http_cache"), QStringList{"Offline: ..."});
//
// One capture at a time; records from other threads are kept too.
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace qm::testing {

struct LogRecord
{
    QtMsgType type;
    QString category;
    QString text;
};

class LogCapture
{
public:
    explicit LogCapture(QString rules = {}) : _rules(std::move(rules))
    {
        if (!_rules.isEmpty()) QLoggingCategory::setFilterRules(_rules);
        current() = this;
        _previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(_previous);
        current() = nullptr;
        if (!_rules.isEmpty()) QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const
    {
        std::lock_guard lock(_mutex);
        return _records;
    }
    void clear()
    {
        std::lock_guard lock(_mutex);
        _records.clear();
    }
    // The texts of the records of `type`, of `category` when one is given.
    QStringList texts(QtMsgType type, const QString& category = {}) const
    {
        QStringList found;
        for (const LogRecord& record : records())
            if (record.type == type && (category.isEmpty() || record.category == category))
                found.append(record.text);
        return found;
    }

private:
    static LogCapture*& current()
    {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogCapture* capture = current();
        if (!capture) return;
        std::lock_guard lock(capture->_mutex);
        capture->_records.push_back({type, QString::fromUtf8(context.category), text});
    }

    QString _rules;
    QtMessageHandler _previous = nullptr;
    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
};

} // namespace qm::testing
