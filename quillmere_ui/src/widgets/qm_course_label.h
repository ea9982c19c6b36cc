#pragma once
// A course's code (when it has one) above its title; "—" for a missing or blank title.
#include "widgets/qm_label.h"

#include <QWidget>

#include <optional>

namespace qm {

class QMCourseLabel : public QWidget
{
    Q_OBJECT
public:
    QMCourseLabel(std::optional<QString> title, std::optional<QString> code = {}, StyleOf titleStyle = {},
                  QWidget* parent = nullptr);
    // What is shown: the trimmed code (none when blank) and the trimmed title or "—".
    static std::optional<QString> shownCode(const std::optional<QString>& code);
    static QString shownTitle(const std::optional<QString>& title);

    QMLabel* codeLabel() const { return _code; }
    QMLabel* titleLabel() const { return _title; }

private:
    QMLabel* _code = nullptr;
    QMLabel* _title;
};

} // namespace qm
