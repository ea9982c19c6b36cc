#pragma once
// The kit's app bar: 56 high (plus an optional bottom element), a leading element, the title
// (text or a widget), the caller's actions and, unless turned off, the application-wide actions
// that start-up supplies through the static hook.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace qm {

class QMLabel;

struct QMAppBarOptions
{
    QWidget* titleContent = nullptr;
    QList<QWidget*> actions{};
    QWidget* leading = nullptr;
    bool automaticallyImplyLeading = true;
    bool showGlobalActions = true;
    QWidget* bottom = nullptr; // its size hint height is the bottom's preferred height
};

class QMAppBar : public QWidget
{
    Q_OBJECT
public:
    // Application-wide actions for a bar; set once at start-up. The widgets returned are
    // owned by the bar they are given to.
    static std::function<QList<QWidget*>(QMAppBar* bar)> globalActions;
    // The leading element a bar gets when it gives none and implies one (for example a back
    // button while the navigator can go back); set once at start-up. Null: nothing.
    static std::function<QWidget*(QMAppBar* bar)> impliedLeading;

    static constexpr int toolbarHeight = 56;

    explicit QMAppBar(const QString& title, QMAppBarOptions options = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return _title; }
    // The leading element as placed: the caller's, the implied one, or null.
    QWidget* leading() const { return _leading.data(); }
    // The actions as placed: the caller's, then the global ones.
    const QList<QWidget*>& placedActions() const { return _placed; }

    QSize sizeHint() const override;
    int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _title;
    QMLabel* _titleLabel = nullptr;
    QPointer<QWidget> _leading;
    QWidget* _bottom = nullptr;
    QList<QWidget*> _placed;
};

} // namespace qm
