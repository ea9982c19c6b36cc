#pragma once
// The report-reason sheet: asks why something is reported ("Bullying", "Harassment",
// "Inappropriate", "Spam", "Something else") with an optional note of at most 500 characters.
//
//   std::optional<qm::ReportChoice> choice = co_await qm::showReportReasonSheet(u"Report Ada's name"_s);
//   if (choice) co_await names->reportProfile(userId, {.comment = choice->note, .reason = choice->reason});
//
// Completes with the choice after "Report" (enabled once a reason is picked), or with nothing
// when the sheet is cancelled or dismissed.
//
// Keys: "report-reason-sheet", "report-reason-<CODE>", "report-note", "report-cancel",
// "report-send".
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

struct ReportChoice
{
    QString reason;
    std::optional<QString> note; // trimmed; none when empty
};

class ReportReasonSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int noteMaxLength = 500;
    static inline const QString anonymityLine =
        QStringLiteral("Your name is not shown to whoever reviews it.");
    // The reasons in order: code and label.
    static const std::vector<std::pair<QString, QString>>& reasons();

    ReportReasonSheet(const QString& title, std::function<void(std::optional<ReportChoice>)> done,
                      QWidget* parent = nullptr);

    // What "Report" would answer now (none until a reason is picked).
    std::optional<ReportChoice> choice() const;

private:
    std::function<void(std::optional<ReportChoice>)> _done;
    class QButtonGroup* _group;
    class QMTextField* _note;
    class QMButton* _send;
};

[[nodiscard]] QCoro::Task<std::optional<ReportChoice>> showReportReasonSheet(QString title);

} // namespace qm
