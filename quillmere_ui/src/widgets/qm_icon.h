#pragma once
// The kit's outlined icons, drawn as vector paths on a 24-unit grid (no image files).
#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>

class QPainter;

namespace qm {

class AppTheme;

enum class QMIconKind {
    none,
    errorOutline,
    info,
    checkCircle,
    warning,
    inbox,
    visibility,
    visibilityOff,
    verified,
    block,
    flag,
    link,
    book,
    expandMore,
    expandLess,
    arrowBack,
    close,
    search,
    lock,
    refresh,
    person,
    // The page frame: navigation destinations, app-bar actions, banners.
    home,
    groups,
    insights,
    tune,
    notifications,
    moreVert,
    manageAccounts,
    logout,
    cloudOff,
    // The test player: an answer's save states, the countdown, the layouts.
    cloudSync,
    cloudDone,
    timer,
    infinity,
    layoutScrolling,
    layoutOneAtATime,
    // Marks of an answer and of a choice.
    crossCircle,
    hourglass,
    helpCircle,
    radioEmpty,
    radioFilled,
    // Actions and places.
    share,
    bolt,
    hierarchy,
    forum,
    school,
    group,
    flagFilled,
    lockClock,
    gavel,
    add,
    filter,
    filterOff,
    quiz,
    folder,
    mosaic,
    // Flash topics, custom Flash and the picker.
    chevronRight,
    sliders,
    clock,
    // The taught-topics page and the topic test review.
    article,
    edit,
    check,
    // Flash practice.
    checkCircleFilled,
    minusCircle,
    flame,
    taskDone,
    replay,
    // Review sessions and the projector.
    editNote,
    desktop,
    desktopOff,
    chevronLeft,
    copy,
    presenter,
    // Today's Flash card.
    boltFilled,
    // Notices and the admin inbox.
    campaign,
    shield,
    send,
    mail,
    // Invite links with none to show.
    linkOff,
    // My Space: the knowledge-point level, the study-plan action, a note.
    lightbulb,
    calendar,
    note,
    // A resource of no known kind: a plain page with its corner turned.
    file,
    // Tests: starting one, the final test's trophy, the attempts' history, the question chooser.
    play,
    trophy,
    history,
    sparkle,
    listAdd,
    checklist,
    // The destructive role: a bin for deleting.
    deleteOutline,
    // The unknown-link page, the tab shell and the manage hub.
    systemUpdate,
    construction,
    premiumBadge,
    badge,
    // The home feed's items and attention queues, the pending tests.
    rule,
    localLibrary,
    circleOutline,
    personAdd,
    playlistAdd,
    deleteSweep,
    autoAwesome,
    libraryAdd,
    factCheck,
    assignment,
    // The choices of a multiple-choice poll.
    checkBox,
    checkBoxOutline,
    // Lists that reorder: move an entry up or down.
    arrowUpward,
    arrowDownward,
    // Sign-in and the app lock, pictures, storage and archives.
    fingerprint,
    dialpad,
    photoLibrary,
    photoCamera,
    imageNotSupported,
    storage,
    archive,
    // Reports and checks.
    queryStats,
    speedometer,
    barChart,
    signalBars,
    trendingDown,
    leaderboard,
    gridOn,
    // Notifications, people and events.
    download,
    upload,
    backHand,
    alternateEmail,
    publishedWithChanges,
    personRemove,
    personCheck,
    eventAvailable,
    eventNote,
    howToVote,
    swap,
    chat,
    // A laboratory session: a flask.
    science,
    // Going on to a page of its own: a box open at its corner, an arrow leaving through it.
    openInNew,
};

// The last kind: a walk over every icon runs from the kind after `none` to this one.
inline constexpr QMIconKind lastIconKind = QMIconKind::openInNew;

// Paints the icon in `rect` (square; scaled from the 24-unit grid) in `color`.
void paintIcon(QPainter& painter, QMIconKind kind, const QRectF& rect, const QColor& color);
// A QIcon of the icon in `color` for plain Qt widgets.
QIcon makeIcon(QMIconKind kind, const QColor& color, int size = 24);

// A square widget showing one icon at `size` logical pixels, in a fixed colour, in a colour of
// the theme looked up at every paint (so it follows light and dark), or, for an invalid colour,
// in the theme's body text colour.
class QMIconView : public QWidget
{
    Q_OBJECT
public:
    using ThemeColor = std::function<QColor(const AppTheme&)>;

    QMIconView(QMIconKind kind, qreal size, QColor color = {}, QWidget* parent = nullptr);
    QMIconView(QMIconKind kind, qreal size, ThemeColor color, QWidget* parent = nullptr);
    void setKind(QMIconKind kind);
    QMIconKind kind() const { return _kind; }
    void setColor(const QColor& color);
    void setColor(ThemeColor color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMIconKind _kind;
    qreal _size;
    QColor _color;
    ThemeColor _themeColor;
};

} // namespace qm
