#pragma once
// The passage editor: a dialog in which a reading passage shared by several questions is written
// or edited, an optional title and the text in markdown. It only collects the text; the caller
// creates or updates the passage.
//
//   std::optional<qm::PassageDraft> written = co_await qm::showPassageEditor(u"New passage"_s);
//   auto edited = co_await qm::showPassageEditor(u"Edit passage"_s, detail.content, detail.title);
//
// "Save passage" is enabled only while the text holds more than white space; the answer is the
// text trimmed and the title trimmed (none when it is blank). Cancel, Escape or the scrim: none.
#include "platform/state/overlays.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace qm {

class QMButton;
class QMTextField;

struct PassageDraft
{
    QString content;
    std::optional<QString> title;
    bool operator==(const PassageDraft&) const = default;
};

// The answer the dialog gives for what its fields hold: none while the text is blank.
std::optional<PassageDraft> passageDraftOf(const QString& content, const QString& title);

class PassageEditor : public QWidget
{
    Q_OBJECT
public:
    PassageEditor(const QString& heading, const QString& content, const std::optional<QString>& title,
                  OverlayResult<PassageDraft> done);

    QLineEdit* titleField() const { return _title; }
    QPlainTextEdit* contentField() const { return _content; }

private:
    QMTextField* _titleField = nullptr;
    QLineEdit* _title = nullptr;
    QPlainTextEdit* _content = nullptr;
    QMButton* _save = nullptr;
};

[[nodiscard]] QCoro::Task<std::optional<PassageDraft>>
showPassageEditor(QString heading, QString content = {}, std::optional<QString> title = std::nullopt);

} // namespace qm
