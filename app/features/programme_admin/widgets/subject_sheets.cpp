#include "app/features/programme_admin/widgets/subject_sheets.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/main_course_dialog.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSheetsRefsMaxHeight = 320;

QMLabel* sheetsText(const QString& text, StyleOf style)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf sheetsSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf sheetsHeadingStyle()
{
    return [](const AppTheme& t) { return t.textTheme.titleLarge; };
}

void sheetsClear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* inner = item->layout()) {
            while (QLayoutItem* sub = inner->takeAt(0)) {
                if (QWidget* w = sub->widget()) w->deleteLater();
                delete sub;
            }
        }
        delete item;
    }
}

// --- The subject sheet

class SubjectSheet : public QWidget
{
public:
    SubjectSheet(OverlayResult<AddSubjectInput> done, AddSubjectSheetOptions options)
        : _done(done), _options(std::move(options))
    {
        setObjectName(QStringLiteral("subject-sheet"));
        const bool editing = _options.initialTitle.has_value();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* heading = sheetsText(editing ? QStringLiteral("Edit subject/course")
                                           : QStringLiteral("Add subject/course"), sheetsHeadingStyle());
        heading->setObjectName(QStringLiteral("subject-sheet-heading"));
        column->addWidget(heading);
        if (_options.note) {
            column->addSpacing(8);
            auto* note = sheetsText(*_options.note, [](const AppTheme& t) {
                return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness));
            });
            note->setObjectName(QStringLiteral("subject-sheet-note"));
            column->addWidget(note);
        }
        column->addSpacing(16);
        _title = new QMTextField(QStringLiteral("Title"));
        _title->lineEdit()->setObjectName(QStringLiteral("subject-sheet-title"));
        _title->setText(_options.initialTitle.value_or(QString()));
        column->addWidget(_title);
        column->addSpacing(12);
        _code = new QMTextField(QStringLiteral("Code (optional)"), QStringLiteral("e.g. MTH 101"));
        _code->lineEdit()->setObjectName(QStringLiteral("subject-sheet-code"));
        _code->setText(_options.initialCode.value_or(QString()));
        column->addWidget(_code);
        if (_options.searchLibraryCourses) {
            auto* references = new QWidget;
            references->setObjectName(QStringLiteral("subject-sheet-references"));
            _refs = new QVBoxLayout(references);
            _refs->setContentsMargins(0, 8, 0, 0);
            _refs->setSpacing(4);
            column->addWidget(references);
            showReferences();
        }
        if (_options.withFlags) {
            column->addSpacing(8);
            _compulsory = new QMSwitchRow(QStringLiteral("Compulsory"));
            _compulsory->setObjectName(QStringLiteral("subject-sheet-compulsory"));
            _compulsory->setCheckable(true);
            _waivable = new QMSwitchRow(QStringLiteral("Waivable by a class"));
            _waivable->setObjectName(QStringLiteral("subject-sheet-waivable"));
            _waivable->setCheckable(true);
            _waivable->setVisible(false);
            QObject::connect(_compulsory, &QAbstractButton::toggled, _waivable, &QWidget::setVisible);
            column->addWidget(_compulsory);
            column->addWidget(_waivable);
        }
        column->addSpacing(24);
        auto* save =
            new QMButton(editing ? QStringLiteral("Save") : QStringLiteral("Add"), [this] { submit(); });
        save->setObjectName(QStringLiteral("subject-sheet-save"));
        save->setFullWidth(true);
        column->addWidget(save);
        for (QMTextField* field : {_title, _code})
            QObject::connect(field, &QMTextField::submitted, this, [this] { submit(); });
        QTimer::singleShot(0, _title->lineEdit(), [edit = _title->lineEdit()] { edit->setFocus(); });
    }

    void picked(const IdPickerItem& item, std::optional<int> replaceIndex)
    {
        if (item.id.isEmpty() || _done.isDone()) return;
        if (!replaceIndex || *replaceIndex < 0 || *replaceIndex >= int(_picks.size()))
            _picks.push_back(item);
        else
            _picks[std::size_t(*replaceIndex)] = item;
        if (_title->text().trimmed().isEmpty()) _title->setText(item.label);
        showReferences();
    }

private:
    bool multiLayout() const { return _options.multiReference && !_picks.empty(); }

    void pick(std::optional<int> replaceIndex)
    {
        QSet<QString> exclude;
        if (_options.multiReference)
            for (int i = 0; i < int(_picks.size()); ++i)
                if (!replaceIndex || *replaceIndex != i) exclude.insert(_picks[std::size_t(i)].id);
        detach(sheetsPick(QPointer<SubjectSheet>(this), _options.searchLibraryCourses, exclude, replaceIndex),
               QStringLiteral("picking a library course"));
    }

    static QCoro::Task<> sheetsPick(QPointer<SubjectSheet> sheet, IdPageSearch search, QSet<QString> exclude,
                                    std::optional<int> replaceIndex)
    {
        auto picking = showLibraryCoursePicker(
            QStringLiteral("Reference a library course"),
                           QStringLiteral("No library courses exist yet — capture one under Library first."),
                                          search, exclude);
        const std::optional<IdPickerItem> item = co_await std::move(picking);
        if (item && sheet) sheet->picked(*item, replaceIndex);
    }

    void showReferences()
    {
        if (!_refs) return;
        sheetsClear(_refs);
        if (multiLayout()) {
            _refs->addWidget(sheetsText(QStringLiteral("References library courses, in this order:"),
                                                       sheetsSmallSecondary()));
            for (int i = 0; i < int(_picks.size()); ++i) {
                const IdPickerItem& item = _picks[std::size_t(i)];
                auto* row = new QHBoxLayout;
                auto* label = sheetsText(item.label +
                                         (i == 0 ? QStringLiteral(" (the subject's own course)") : QString()),
                                          [](const AppTheme& t) { return t.textTheme.bodyMedium; });
                label->setObjectName(QStringLiteral("subject-sheet-ref-") + QString::number(i));
                row->addWidget(label, 1);
                auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove ") + item.label);
                remove->setObjectName(QStringLiteral("subject-sheet-ref-remove-") + QString::number(i));
                QObject::connect(remove, &QAbstractButton::clicked, this, [this, i] {
                    if (i < int(_picks.size())) _picks.erase(_picks.begin() + i);
                    QTimer::singleShot(0, this, [this] { showReferences(); });
                });
                row->addWidget(remove);
                _refs->addLayout(row);
            }
            auto* more = directoryTextButton(QStringLiteral("Add another library course"), QMIconKind::add,
                                                            [this] { pick(std::nullopt); });
            more->setObjectName(QStringLiteral("subject-sheet-add-reference"));
            _refs->addWidget(more, 0, Qt::AlignLeft);
            return;
        }
        auto* row = new QHBoxLayout;
        auto* line =
            sheetsText(_picks.empty() ? QStringLiteral("New subject — mints its own course")
                                      : QStringLiteral("References library course: ") + _picks.front().label,
                                                       sheetsSmallSecondary());
        line->setObjectName(QStringLiteral("subject-sheet-reference-line"));
        row->addWidget(line, 1);
        auto* choose = directoryTextButton(_picks.empty()
                                           ? QStringLiteral("Reference library course")
                                           : QStringLiteral("Change"), QMIconKind::book, [this] {
                                                 pick(_picks.empty() ? std::nullopt : std::optional<int>(0));
                                             });
        choose->setObjectName(QStringLiteral("subject-sheet-pick"));
        row->addWidget(choose);
        if (!_picks.empty()) {
            auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear reference"));
            clear->setObjectName(QStringLiteral("subject-sheet-clear"));
            QObject::connect(clear, &QAbstractButton::clicked, this, [this] {
                _picks.clear();
                QTimer::singleShot(0, this, [this] { showReferences(); });
            });
            row->addWidget(clear);
        }
        _refs->addLayout(row);
        if (_picks.empty())
            _refs->addWidget(sheetsText(
                QStringLiteral("Only a referenced library course can be curated down to chosen topics."),
                               sheetsSmallSecondary()));
    }

    void submit()
    {
        const QString title = _title->text().trimmed();
        if (title.isEmpty() || _done.isDone()) return;
        AddSubjectInput input;
        input.title = title;
        const QString code = _code->text().trimmed();
        if (_options.initialTitle)
            input.code = code; // editing: an emptied code clears it
        else if (!code.isEmpty())
            input.code = code;
        if (!_picks.empty()) input.libraryCourseId = _picks.front().id;
        for (const auto& item : _picks)
            input.libraryCourseIds.push_back(item.id);
        input.compulsory = _compulsory && _compulsory->isChecked();
        input.waivable = _waivable && _waivable->isChecked();
        _done.finish(std::move(input));
    }

    OverlayResult<AddSubjectInput> _done;
    AddSubjectSheetOptions _options;
    std::vector<IdPickerItem> _picks;
    QMTextField* _title = nullptr;
    QMTextField* _code = nullptr;
    QVBoxLayout* _refs = nullptr;
    QMSwitchRow* _compulsory = nullptr;
    QMSwitchRow* _waivable = nullptr;
};

// --- The references sheet

struct SheetsRef
{
    QString id;
    QString label;
    QString shortName;
};

QString sheetsLabelOf(const qm::api::LibraryCourseReferenceDto& ref)
{
    const QString code = ref.code.value_or(QString()).trimmed();
    const QString title = ref.title && !ref.title->isEmpty() ? *ref.title : QStringLiteral("Untitled");
    return code.isEmpty() ? title : code + QStringLiteral(" - ") + title;
}

QString sheetsShortOf(const qm::api::LibraryCourseReferenceDto& ref)
{
    const QString code = ref.code.value_or(QString()).trimmed();
    if (!code.isEmpty()) return code;
    return ref.title && !ref.title->isEmpty() ? *ref.title : QStringLiteral("Untitled");
}

class ReferencesSheet : public QWidget
{
public:
    ReferencesSheet(OverlayResult<std::vector<QString>> done,
                    const std::vector<qm::api::LibraryCourseReferenceDto>& refs, bool movable,
                    IdPageSearch search)
        : _done(done), _movable(movable), _search(std::move(search))
    {
        setObjectName(QStringLiteral("references-sheet"));
        for (const auto& ref : refs)
            _rows.push_back({ref.courseId.value_or(QString()), sheetsLabelOf(ref), sheetsShortOf(ref)});
        if (!_rows.empty()) _saved = _rows.front();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(sheetsText(QStringLiteral("Library references"), sheetsHeadingStyle()));
        column->addSpacing(4);
        column->addWidget(sheetsText(
            movable
            ? QStringLiteral("The top course is this subject's main course: the class's course group, its outline "
                                     "and Flash topics are built on it. A curation may pick topics from any of these.")
            : QStringLiteral("A curation of this subject may pick topics from any of these, in this order."),
                             sheetsSmallSecondary()));
        column->addSpacing(12);
        auto* rowsHolder = new QWidget;
        _rowsLayout = new QVBoxLayout(rowsHolder);
        _rowsLayout->setContentsMargins(0, 0, 0, 0);
        _rowsLayout->setSpacing(8);
        _scroll = new QScrollArea;
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setWidgetResizable(true);
        _scroll->setWidget(rowsHolder);
        _scroll->viewport()->setAutoFillBackground(false);
        rowsHolder->setAutoFillBackground(false);
        _scroll->setMaximumHeight(kSheetsRefsMaxHeight);
        column->addWidget(_scroll);
        _noteHolder = new QWidget;
        _noteLayout = new QVBoxLayout(_noteHolder);
        _noteLayout->setContentsMargins(0, 8, 0, 0);
        column->addWidget(_noteHolder);
        auto* add = directoryTextButton(QStringLiteral("Add another library course"), QMIconKind::add,
                                                       [this] { addRow(); });
        add->setObjectName(QStringLiteral("references-add"));
        column->addWidget(add, 0, Qt::AlignLeft);
        column->addSpacing(16);
        _save = new QMButton(QStringLiteral("Save references"), [this] {
            std::vector<QString> ids;
            for (const auto& row : _rows)
                ids.push_back(row.id);
            if (!_done.isDone()) _done.finish(std::move(ids));
        });
        _save->setObjectName(QStringLiteral("references-save"));
        _save->setFullWidth(true);
        column->addWidget(_save);
        rebuild();
    }

    void added(const IdPickerItem& item)
    {
        if (item.id.isEmpty() || _done.isDone()) return;
        _rows.push_back({item.id, item.label, item.label});
        rebuild();
    }

private:
    bool mainChanges() const
    {
        return _movable && _saved && !_rows.empty() && _rows.front().id != _saved->id;
    }
    int lowest() const { return _movable ? 0 : 1; }

    void move(int index, int target)
    {
        if (index < lowest() || target < lowest() || target >= int(_rows.size())) return;
        SheetsRef row = _rows[std::size_t(index)];
        _rows.erase(_rows.begin() + index);
        _rows.insert(_rows.begin() + target, row);
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }

    void addRow()
    {
        QSet<QString> exclude;
        for (const auto& row : _rows)
            exclude.insert(row.id);
        detach(sheetsAdd(QPointer<ReferencesSheet>(this), _search, exclude),
               QStringLiteral("adding a library reference"));
    }

    static QCoro::Task<> sheetsAdd(QPointer<ReferencesSheet> sheet, IdPageSearch search,
                                   QSet<QString> exclude)
    {
        auto picking = showLibraryCoursePicker(QStringLiteral("Reference a library course"), QStringLiteral("No library courses exist yet."), search, exclude);
        const std::optional<IdPickerItem> item = co_await std::move(picking);
        if (item && sheet) sheet->added(*item);
    }

    void rebuild()
    {
        sheetsClear(_rowsLayout);
        const bool changing = mainChanges();
        for (int i = 0; i < int(_rows.size()); ++i) {
            const SheetsRef& row = _rows[std::size_t(i)];
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("references-row-") + QString::number(i));
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 0, 0);
            auto* text = new QVBoxLayout;
            text->setSpacing(0);
            auto* label = sheetsText(row.label, [](const AppTheme& t) { return t.textTheme.bodyMedium; });
            label->setObjectName(QStringLiteral("references-label-") + QString::number(i));
            text->addWidget(label);
            if (_movable && i == 0) {
                text->addSpacing(4);
                auto* chip = new QMStatusChip(QStringLiteral("Main course"), QMStatusTone::info);
                chip->setObjectName(QStringLiteral("references-main"));
                text->addWidget(chip, 0, Qt::AlignLeft);
            } else if (_movable && changing && _saved && row.id == _saved->id) {
                auto* was = sheetsText(QStringLiteral("Was the main course"), sheetsSmallSecondary());
                was->setObjectName(QStringLiteral("references-was-main"));
                text->addWidget(was);
            } else if (!_movable && i == 0) {
                text->addWidget(
                    sheetsText(QStringLiteral("This subject's own course - fixed"), sheetsSmallSecondary()));
            }
            line->addLayout(text, 1);
            if (_movable || i > 0) {
                auto* up = new QMIconButton(QMIconKind::expandLess,
                                            QStringLiteral("Move ") + row.label + QStringLiteral(" up"));
                up->setObjectName(QStringLiteral("references-up-") + QString::number(i));
                up->setEnabled(i > lowest());
                QObject::connect(up, &QAbstractButton::clicked, this, [this, i] { move(i, i - 1); });
                auto* down = new QMIconButton(QMIconKind::expandMore,
                                              QStringLiteral("Move ") + row.label + QStringLiteral(" down"));
                down->setObjectName(QStringLiteral("references-down-") + QString::number(i));
                down->setEnabled(i < int(_rows.size()) - 1);
                QObject::connect(down, &QAbstractButton::clicked, this, [this, i] { move(i, i + 1); });
                auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove ") + row.label);
                remove->setObjectName(QStringLiteral("references-remove-") + QString::number(i));
                remove->setEnabled(_rows.size() >= 2);
                QObject::connect(remove, &QAbstractButton::clicked, this, [this, i] {
                    if (_rows.size() < 2 || i >= int(_rows.size())) return;
                    _rows.erase(_rows.begin() + i);
                    QTimer::singleShot(0, this, [this] { rebuild(); });
                });
                line->addWidget(up);
                line->addWidget(down);
                line->addWidget(remove);
            }
            _rowsLayout->addWidget(holder);
        }
        sheetsClear(_noteLayout);
        _noteHolder->setVisible(changing);
        if (changing) {
            auto* note = new ToneNote(QStringLiteral("The main course changes from ") + _saved->shortName +
                QStringLiteral(" to ") + _rows.front().shortName +
                    QStringLiteral(". You will see what that does to the class before anything is saved."),
                                   QMStatusTone::caution);
            note->setObjectName(QStringLiteral("references-change-note"));
            _noteLayout->addWidget(note);
        }
        _save->setLabel(changing ? QStringLiteral("Review change") : QStringLiteral("Save references"));
        QTimer::singleShot(0, this, [this] {
            if (QWidget* inner = _scroll->widget())
                _scroll->setMinimumHeight(std::min(kSheetsRefsMaxHeight, inner->sizeHint().height()));
        });
    }

    OverlayResult<std::vector<QString>> _done;
    bool _movable;
    IdPageSearch _search;
    std::vector<SheetsRef> _rows;
    std::optional<SheetsRef> _saved;
    QVBoxLayout* _rowsLayout = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _noteHolder = nullptr;
    QVBoxLayout* _noteLayout = nullptr;
    QMButton* _save = nullptr;
};

// --- The naming sheets

class CurationNameSheet : public QWidget
{
public:
    CurationNameSheet(OverlayResult<CreateCurationInput> done, const QString& initialName, bool create)
        : _done(done)
    {
        setObjectName(create ? QStringLiteral("create-curation-sheet")
                             : QStringLiteral("curation-name-sheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(sheetsText(create ? QStringLiteral("New curation")
                                            : QStringLiteral("Name your copy"), sheetsHeadingStyle()));
        if (!create) {
            column->addSpacing(8);
            column->addWidget(sheetsText(QStringLiteral("Adopting takes a COPY of the selection. The original owner's later "
                                                        "edits will never reach yours — you own this copy from here."),
                [](const AppTheme& t) {
                    return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness));
                }));
        }
        column->addSpacing(16);
        _name =
            new QMTextField(create ? QStringLiteral("Name (your own course name)") : QStringLiteral("Name"));
        _name->lineEdit()->setObjectName(QStringLiteral("curation-name"));
        _name->setText(initialName);
        column->addWidget(_name);
        if (create) {
            column->addSpacing(8);
            _listed = new QMSwitchRow(QStringLiteral("Listed — let others adopt this by copy"));
            _listed->setObjectName(QStringLiteral("curation-listed"));
            _listed->setCheckable(true);
            column->addWidget(_listed);
        }
        column->addSpacing(24);
        auto* go =
            new QMButton(create ? QStringLiteral("Create") : QStringLiteral("Adopt"), [this] { submit(); });
        go->setObjectName(QStringLiteral("curation-name-confirm"));
        go->setFullWidth(true);
        column->addWidget(go);
        QObject::connect(_name, &QMTextField::submitted, this, [this] { submit(); });
        QTimer::singleShot(0, _name->lineEdit(), [edit = _name->lineEdit()] { edit->setFocus(); });
    }

private:
    void submit()
    {
        const QString name = _name->text().trimmed();
        if (name.isEmpty() || _done.isDone()) return;
        _done.finish(CreateCurationInput{name, _listed && _listed->isChecked()});
    }

    OverlayResult<CreateCurationInput> _done;
    QMTextField* _name = nullptr;
    QMSwitchRow* _listed = nullptr;
};

} // namespace

QCoro::Task<std::optional<AddSubjectInput>> showAddSubjectSheet(AddSubjectSheetOptions options)
{
    auto shown = showBottomSheet<AddSubjectInput>([options](OverlayResult<AddSubjectInput> done) -> QWidget* {
        return new QMSheetBody(new SubjectSheet(done, options), true);
    });
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<std::vector<QString>>>
showEditReferencesSheet(std::vector<qm::api::LibraryCourseReferenceDto> references, bool mainCourseMovable,
                        IdPageSearch searchLibraryCourses)
{
    auto shown =
        showBottomSheet<std::vector<QString>>([references, mainCourseMovable, searchLibraryCourses](
                                                  OverlayResult<std::vector<QString>> done) -> QWidget* {
            return new QMSheetBody(
                new ReferencesSheet(done, references, mainCourseMovable, searchLibraryCourses), true);
        });
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<QString>> showCurationNamePrompt(QString initialName)
{
    auto shown = showBottomSheet<CreateCurationInput>(
        [initialName](OverlayResult<CreateCurationInput> done) -> QWidget* {
            return new QMSheetBody(new CurationNameSheet(done, initialName, false), true);
        });
    const std::optional<CreateCurationInput> named = co_await std::move(shown);
    if (!named) co_return std::nullopt;
    co_return named->name;
}

QCoro::Task<std::optional<CreateCurationInput>> showCreateCurationSheet(QString initialName)
{
    auto shown = showBottomSheet<CreateCurationInput>(
        [initialName](OverlayResult<CreateCurationInput> done) -> QWidget* {
            return new QMSheetBody(new CurationNameSheet(done, initialName, true), true);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
