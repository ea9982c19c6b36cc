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
// missing list counts as empty. A new pick is set on the panel in place (setPickedRef): the chips
// stay and their fill fades over 200 ms (at once under reduced motion).
#include "quillmere_api_client/model/review_reveal_dto.h"
#include "quillmere_api_client/model/review_student_dto.h"

#include "theme/app_theme.h"
#include "widgets/qm_icon.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace qm {

class ReviewStudentChip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fillFadeMs = 200;

    ReviewStudentChip(qm::api::ReviewStudentDto student, bool picked, std::function<void()> onPick,
                      QWidget* parent = nullptr);
    // The label, with " · Chose " and the choice when picked and one is known.
    QString text() const;
    bool picked() const { return _picked; }
    bool pickable() const { return bool(_onPick); }
    const std::optional<QString>& ref() const { return _student.ref; }
    // Picks or unpicks the chip in place; the fill fades to its new colour.
    void setPicked(bool picked);
    // The fill painted now (between the two while it fades).
    QColor shownFill() const;
    bool fading() const;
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
    QVariantAnimation* _fade;
    QColor _fadingFill; // valid while the fill fades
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

    // Marks the student picked now (none: nobody) on the pickable chips, keeping every chip.
    void setPickedRef(std::optional<QString> pickedRef);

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
