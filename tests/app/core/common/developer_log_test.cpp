#include "app/core/common/developer_log.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcDeveloperLogProbe, "qm.test.developerLog")

TEST(DeveloperLog, LevelsFollowTheNumericScale)
{
    const struct
    {
        QtMsgType type;
        int level;
    } cases[] = {
        {QtDebugMsg, 500}, {QtInfoMsg, 800}, {QtWarningMsg, 900}, {QtCriticalMsg, 1000}, {QtFatalMsg, 1200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::developerLogLevel(c.type), c.level) << c.type;
}

TEST(DeveloperLog, ALineCarriesTimeLevelNameMessageAndSource)
{
    const QDateTime at(QDate(2026, 12, 19), QTime(14, 2, 3, 117), Qt::UTC);
    EXPECT_EQ(qm::developerLogLine(at, QtWarningMsg, QStringLiteral("qm.chat.view"), QStringLiteral("No picture.")),
              QStringLiteral("2026-12-19T14:02:03.117Z 900 qm.chat.view: No picture."));
    EXPECT_EQ(qm::developerLogLine(at, QtCriticalMsg, QString(), QStringLiteral("Lost."),
                                   QStringLiteral("chat.cpp:12, send")),
              QStringLiteral("2026-12-19T14:02:03.117Z 1000 default: Lost. (chat.cpp:12, send)"));
}

TEST(DeveloperLog, WarningsReachTheLogAndRecordsBelowAreDroppedWhereTheyAreMade)
{
    QStringList lines;
    qm::installDeveloperLog([&lines](const QString& line) { lines.append(line); });
    qCInfo(lcDeveloperLogProbe) << "an info record";
    qCDebug(lcDeveloperLogProbe) << "a debug record";
    qCWarning(lcDeveloperLogProbe).noquote() << "a warning record";
    qCCritical(lcDeveloperLogProbe).noquote() << "a critical record";
    qInstallMessageHandler(nullptr);

    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" 900 qm.test.developerLog: a warning record")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" 1000 qm.test.developerLog: a critical record")))
        << lines[1].toStdString();
    // The record's time leads the line.
    EXPECT_TRUE(QDateTime::fromString(lines[0].section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs).isValid());
}

} // namespace
