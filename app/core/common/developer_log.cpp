#include "app/core/common/developer_log.h"

#include <QLoggingCategory>
#include <QMessageLogContext>

#include <cstdio>

namespace qm {

int developerLogLevel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 500;
    case QtInfoMsg:
        return 800;
    case QtWarningMsg:
        return 900;
    case QtCriticalMsg:
        return 1000;
    case QtFatalMsg:
        return 1200;
    }
    return 900;
}

QString developerLogLine(const QDateTime& time, QtMsgType type, const QString& name, const QString& message,
                         const QString& where)
{
    QString line = time.toUTC().toString(Qt::ISODateWithMs) + QLatin1Char(' ') +
                   QString::number(developerLogLevel(type)) + QLatin1Char(' ') +
                   (name.isEmpty() ? QStringLiteral("default") : name) + QStringLiteral(": ") + message;
    if (!where.isEmpty()) line += QStringLiteral(" (") + where + QLatin1Char(')');
    return line;
}

QString developerLogWhere(const QMessageLogContext& context)
{
    if (!context.file || !*context.file) return {};
    QString where = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line);
    if (context.function && *context.function) where += QStringLiteral(", ") + QString::fromUtf8(context.function);
    return where;
}

namespace {

std::function<void(const QString&)>& developerLogSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

void writeDeveloperLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString line = developerLogLine(QDateTime::currentDateTimeUtc(), type,
                                          QString::fromUtf8(context.category ? context.category : ""), message,
                                          developerLogWhere(context));
    if (const auto& sink = developerLogSink()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

} // namespace

void installDeveloperLog(std::function<void(const QString& line)> sink)
{
    developerLogSink() = std::move(sink);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    qInstallMessageHandler(&writeDeveloperLog);
}

} // namespace qm
