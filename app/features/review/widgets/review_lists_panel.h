#pragma once
// ReviewListsPanel: who got a revealed question right, wrong or left it, by the labels the
// server gives (initials), on the projector's panel surface (radius 16, 20 inside).
//
//   auto* lists = new qm::ReviewListsPanel(reveal, hasOptions, pickedRef, [c](QString ref) { c->pickStudent(ref); });
//
// With options: "Right (n)" and "Wrong (n)" (its names can be picked: a picked name reads
// "<label> · Chose <letter>"; the hint "tap a name to see the choice" while it has names); without
// options: "Answered (n)". Then "No answer (n)". An empty list shows "Nobody". While the answer
// is being re-marked the panel closes with "Being re-marked: these lists may change.". A
// missing list counts as empty.
#include "quillmere_api_client/model/review_reveal_dto.h"
#include "quillmere_api_client/model/review_student_dto.h"

#include "theme/app_theme.h"
#include "widgets/qm_icon.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ReviewStudentChip : public QWidget
{
    Q_OBJECT
public:
    ReviewStudentChip(qm::api::ReviewStudentDto student, bool picked, std::function<void()> onPick,
                      QWidget* parent = nullptr);
    // The label, with " · Chose " and the choice when picked and one is known.
    QString text() const;
    bool picked() const { return _picked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QFont font() const;

    qm::api::ReviewStudentDto _student;
    bool _picked;
    std::function<void()> _onPick;
    bool _keyboardFocus = false;
};

class ReviewListsPanel : public QWidget
{
    Q_OBJECT
public:
    static inline const QString pickHint = QStringLiteral("tap a name to see the choice");
    static inline const QString nobody = QStringLiteral("Nobody");
    static inline const QString remarkLine = QStringLiteral("Being re-marked: these lists may change.");
    static constexpr int panelWidth = 440;

    ReviewListsPanel(qm::api::ReviewRevealDto reveal, bool hasOptions, std::optional<QString> pickedRef,
                     std::function<void(QString ref)> onPick, QWidget* parent = nullptr);

    // "Right (3)" and the like.
    static QString sectionTitle(const QString& name, std::size_t count);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* section(const QString& objectName, const QString& title, const std::optional<QString>& hint,
                     QMIconKind icon, std::function<QColor(const AppTheme&)> colour,
                     const std::vector<qm::api::ReviewStudentDto>& students, bool pickable);
    QWidget* divider();

    std::optional<QString> _pickedRef;
    std::function<void(QString ref)> _onPick;
};

} // namespace qm
