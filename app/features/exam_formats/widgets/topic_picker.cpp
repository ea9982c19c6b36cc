#include "app/features/exam_formats/widgets/topic_picker.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kTopicPickerSide = 420;
constexpr int kTopicSubtopicIndent = 40;

class TopicModuleTile : public QWidget
{
public:
    TopicModuleTile(TopicChoice module, const QSet<QString>& taken, TopicSubtopicsLoader subtopics,
                    OverlayResult<TopicChoice> done)
        : _module(std::move(module)), _taken(taken), _done(done)
    {
        setObjectName(QStringLiteral("topic-module-") + _module.nodeId);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* head = new QHBoxLayout;
        head->setSpacing(px(Space::s));
        auto* pick = new QMIconButton(QMIconKind::add, QStringLiteral("The whole topic"));
        pick->setObjectName(objectName() + QStringLiteral("-pick"));
        const bool already = _taken.contains(_module.nodeId);
        pick->setEnabled(!already);
        QObject::connect(pick, &QAbstractButton::clicked, this, [this] { _done.finish(_module); });
        head->addWidget(pick);
        auto* names = new QVBoxLayout;
        names->setSpacing(0);
        names->addWidget(libText(_module.title, libTitle()));
        if (already)
            names->addWidget(libText(QStringLiteral("Already in this section"), libSmallSecondary()));
        head->addLayout(names, 1);
        _arrow = new QMIconButton(QMIconKind::expandMore, QStringLiteral("Subtopics of ") + _module.title);
        _arrow->setObjectName(objectName() + QStringLiteral("-open"));
        QObject::connect(_arrow, &QAbstractButton::clicked, this, [this] { setOpen(!_body->isVisible()); });
        head->addWidget(_arrow);
        column->addLayout(head);
        _body = new QWidget;
        _bodyLayout = new QVBoxLayout(_body);
        _bodyLayout->setContentsMargins(kTopicSubtopicIndent, px(Space::xs), 0, px(Space::xs));
        _bodyLayout->setSpacing(0);
        auto* bar = new QMProgressBar(std::nullopt, std::nullopt, 3);
        _bodyLayout->addWidget(bar);
        _body->setVisible(false);
        column->addWidget(_body);
        _jobs.launch(read(std::move(subtopics)), QStringLiteral("the subtopics of a topic"));
    }

private:
    void setOpen(bool open)
    {
        _body->setVisible(open);
        _arrow->setIconKind(open ? QMIconKind::expandLess : QMIconKind::expandMore);
    }

    Job<> read(TopicSubtopicsLoader subtopics)
    {
        std::vector<TopicChoice> found;
        try {
            auto asked = subtopics(_module.nodeId);
            found = co_await std::move(asked);
        } catch (...) {
            found.clear();
        }
        libClear(_bodyLayout);
        if (found.empty()) {
            _bodyLayout->addWidget(libText(QStringLiteral("No subtopics"), libSmallSecondary()));
            co_return;
        }
        for (const TopicChoice& subtopic : found) {
            auto* row = new QMListTile(nullptr, subtopic.title);
            row->setObjectName(QStringLiteral("topic-subtopic-") + subtopic.nodeId);
            if (_taken.contains(subtopic.nodeId)) {
                row->setEnabled(false);
            } else {
                OverlayResult<TopicChoice> done = _done;
                row->setOnTap([done, subtopic] { done.finish(subtopic); });
            }
            _bodyLayout->addWidget(row);
        }
    }

    TopicChoice _module;
    QSet<QString> _taken;
    OverlayResult<TopicChoice> _done;
    QMIconButton* _arrow = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _bodyLayout = nullptr;
    JobScope _jobs;
};

class TopicPicker : public QWidget
{
public:
    TopicPicker(QSet<QString> taken, TopicModulesLoader modules, TopicSubtopicsLoader subtopics,
                OverlayResult<TopicChoice> done)
        : _taken(std::move(taken)), _subtopics(std::move(subtopics)), _done(done)
    {
        setObjectName(QStringLiteral("topic-picker"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::m));
        column->setSpacing(px(Space::m));
        column->addWidget(libText(QStringLiteral("Draw from which topic?"),
                                                 [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        auto* content = new QWidget;
        content->setFixedSize(kTopicPickerSide, kTopicPickerSide);
        _content = new QVBoxLayout(content);
        _content->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new QMSpinner(28, 3);
        _content->addStretch(1);
        _content->addWidget(spinner, 0, Qt::AlignHCenter);
        _content->addStretch(1);
        column->addWidget(content);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("topic-picker-cancel"));
        actions->addWidget(cancel);
        column->addLayout(actions);
        _jobs.launch(read(std::move(modules)), QStringLiteral("the topics of a subject"));
    }

private:
    Job<> read(TopicModulesLoader modules)
    {
        std::vector<TopicChoice> found;
        try {
            auto asked = modules();
            found = co_await std::move(asked);
        } catch (...) {
            found.clear();
        }
        libClear(_content);
        if (found.empty()) {
            auto* empty = libText(QStringLiteral("This subject has no topics yet."), libSecondary());
            empty->setObjectName(QStringLiteral("topic-picker-empty"));
            _content->addWidget(empty);
            _content->addStretch(1);
            co_return;
        }
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(px(Space::s));
        for (const TopicChoice& module : found)
            rows->addWidget(new TopicModuleTile(module, _taken, _subtopics, _done));
        rows->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(list);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        _content->addWidget(scroll);
    }

    QSet<QString> _taken;
    TopicSubtopicsLoader _subtopics;
    OverlayResult<TopicChoice> _done;
    QVBoxLayout* _content = nullptr;
    JobScope _jobs;
};

} // namespace

QCoro::Task<std::optional<TopicChoice>> showTopicPicker(QSet<QString> taken, TopicModulesLoader modules,
                                                        TopicSubtopicsLoader subtopics)
{
    auto shown =
        showDialog<TopicChoice>([taken, modules, subtopics](OverlayResult<TopicChoice> done) -> QWidget* {
            return new TopicPicker(taken, modules, subtopics, done);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
