#pragma once
// The developer log: one line per log record that passes the logging filter, with the record's
// time, its numeric level, its logger (category) name, its message and, when the record carries
// one, where it was made.
//
//   qm::installDeveloperLog();   // once, at start-up: every qCWarning(...) from then on
//   // 2026-12-19T14:02:03.117Z 900 qm.chat.view: The picture could not be read.
//
// Levels follow the usual numeric scale: debug 500, info 800, warning 900, critical 1000,
// fatal 1200. installDeveloperLog also switches records below warning off where they are made
// (QT_LOGGING_RULES still overrides that for a developer who wants them), so they never reach
// the handler. The line goes to the process's standard error (the terminal, or the journal of a
// desktop session); tests pass a sink of their own.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

class QMessageLogContext;

namespace qm {

// The numeric level of a Qt message type.
int developerLogLevel(QtMsgType type);

// One line of the developer log (without its line break). `where` is the record's source
// ("file:line, function") or empty.
QString developerLogLine(const QDateTime& time, QtMsgType type, const QString& name, const QString& message,
                         const QString& where = {});

// The source a message context names ("file:line, function"), empty when it names none (release
// builds keep no file names).
QString developerLogWhere(const QMessageLogContext& context);

// Sets the filter rules and installs the handler that writes every record that passes them to
// the developer log (none: standard error). Installed once at start-up and never removed.
void installDeveloperLog(std::function<void(const QString& line)> sink = {});

} // namespace qm
