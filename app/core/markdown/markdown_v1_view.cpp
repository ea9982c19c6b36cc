#include "app/core/markdown/markdown_v1_view.h"

#include "app/core/markdown/markdown_body.h"
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_plain_text.h"
#include "app/core/markdown/question_text_scale.h"
#include "platform/math/math_plain_text.h"
#include "platform/state/registry.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace qm {

namespace {

// A single-dollar math span holding only one text command with plain words in braces.
const QRegularExpression& proseMathsPattern()
{
    static const QRegularExpression re(QStringLiteral(R"((?<!\$)\$\s*\\(textit|emph|textbf|textrm|textnormal|text)\s*\{([^\\${}^_*\n]+)\}\s*\$(?!\$))"));
    return re;
}

} // namespace

MarkdownV1View::MarkdownV1View(const QString& source, QWidget* parent)
    : MarkdownV1View(source, ServiceRegistry::instance(), parent)
{}

MarkdownV1View::MarkdownV1View(const QString& source, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent), _registry(registry), _source(source)
{
    setObjectName(QStringLiteral("markdown-v1-view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

MarkdownV1View::~MarkdownV1View() = default;

void MarkdownV1View::setSource(const QString& source)
{
    if (source == _source) return;
    _source = source;
    rebuild();
}

void MarkdownV1View::setClozeGap(std::optional<int> gap)
{
    if (gap == _gap) return;
    _gap = gap;
    rebuild();
}

void MarkdownV1View::setGapKey(const QString& key) { _gapKey = key; }

void MarkdownV1View::setPlain(bool plain)
{
    if (plain == _plain) return;
    _plain = plain;
    rebuild();
}

void MarkdownV1View::setLineLimit(std::optional<int> lines)
{
    if (lines == _lineLimit) return;
    _lineLimit = lines;
    if (_plain) rebuild();
}

void MarkdownV1View::rebuild()
{
    delete _content;
    _content = nullptr;
    _body = nullptr;
    _plainText = nullptr;
    const QString text = unwrapProseMaths(_source);
    if (_plain) {
        _plainText = new MarkdownPlainText(stripToPlainText(text, true), _lineLimit);
        _content = _plainText;
    } else {
        // The body's identity is the gap: a new gap number builds it afresh.
        _body = new MarkdownBody(text, _gap, _registry);
        auto* scale = new QuestionTextScale(_body, _registry);
        connect(scale, &QuestionTextScale::readingScaleChanged, _body, &MarkdownBody::refresh);
        _content = scale;
    }
    layout()->addWidget(_content);
    updateGeometry();
}

const MarkdownDocument* MarkdownV1View::document() const { return _body ? _body->document() : nullptr; }

QString MarkdownV1View::plainText() const { return _plainText ? _plainText->text() : QString(); }

QRect MarkdownV1View::gapRect(const QString& key) const
{
    if (!_body || !_body->document()) return {};
    if (!key.isEmpty() && key != _gapKey) return {};
    const int slot = _body->document()->gapSlot();
    if (slot < 0) return {};
    const QRect r = _body->slotRect(slot);
    return QRect(_body->mapTo(this, r.topLeft()), r.size());
}

bool MarkdownV1View::hasHeightForWidth() const { return true; }

int MarkdownV1View::heightForWidth(int width) const { return _content ? _content->heightForWidth(width) : 0; }

QSize MarkdownV1View::sizeHint() const
{
    const QSize forwarded = QuestionTextScale::hintOfOnlyChild(_content);
    return forwarded.isValid() ? forwarded : QWidget::sizeHint();
}

QString MarkdownV1View::unwrapProseMaths(const QString& text)
{
    if (!text.contains(QLatin1String("\\text")) && !text.contains(QLatin1String("\\emph"))) return text;
    QString out;
    qsizetype last = 0;
    auto it = proseMathsPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart(0) - last);
        last = m.capturedEnd(0);
        const QString command = m.captured(1);
        const QString inner = m.captured(2).trimmed();
        if (inner.isEmpty()) {
            out += m.captured(0);
        } else if (command == QLatin1String("textit") || command == QLatin1String("emph")) {
            out += QLatin1Char('*') + inner + QLatin1Char('*');
        } else if (command == QLatin1String("textbf")) {
            out += QStringLiteral("**") + inner + QStringLiteral("**");
        } else {
            out += inner;
        }
    }
    out += QStringView(text).mid(last);
    return out;
}

QString MarkdownV1View::stripToPlainText(const QString& text, bool keepBlanks)
{
    static const QRegularExpression displayMath(QStringLiteral(R"(\$\$([\s\S]+?)\$\$)"));
    static const QRegularExpression inlineMath(QStringLiteral(R"(\$([^\$\n]+?)\$)"));
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    static const QRegularExpression underline(QStringLiteral(R"(\+\+([^\n]+?)\+\+)"));
    static const QRegularExpression markers(QStringLiteral("[`*_#>]"));
    static const QRegularExpression whitespace(QStringLiteral(R"(\s+)"));
    // A blank to fill in, three or more underscores among a line's words, is the question's gap,
    // not markup: kept, it is written "___" as the full view writes it. (A line of underscores
    // alone is a rule and goes with the other markers.)
    static const QRegularExpression blank(QStringLiteral("_{3,}"));
    static const QRegularExpression lineOfWords(QStringLiteral(R"([^_\s])"));
    static const QChar blankMark(0xE000); // a private-use stand-in while the markers go
    static const QRegularExpression blankRun(QString(blankMark) + QStringLiteral("+"));
    // Each formula is held aside as one private-use character while the markdown goes, then
    // comes back as its plain text ("x²", "1/2"; its source when it does not parse), so the
    // markers taken out of the prose never touch it.
    static constexpr char32_t firstFormula = 0xE100;
    static constexpr qsizetype maxFormulas = 0x1000;
    QStringList formulas;
    auto holdFormulas = [&formulas](const QString& from, const QRegularExpression& math) {
        QString out;
        qsizetype last = 0;
        for (auto it = math.globalMatch(from); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(from).mid(last, m.capturedStart(0) - last);
            last = m.capturedEnd(0);
            const QString source = m.captured(1);
            if (formulas.size() >= maxFormulas) {
                out += source;
                continue;
            }
            formulas << math::plainTextOf(source).value_or(source.simplified());
            const char32_t mark = firstFormula + char32_t(formulas.size() - 1);
            out += QString::fromUcs4(&mark, 1);
        }
        out += QStringView(from).mid(last);
        return out;
    };
    static const QRegularExpression heldRange(QStringLiteral("[\\x{E100}-\\x{F0FF}]"));
    QString s = text;
    s.remove(heldRange); // such characters of the text's own would read as formulas
    s = holdFormulas(holdFormulas(s, displayMath), inlineMath);
    s.remove(image);
    s.replace(underline, QStringLiteral("\\1"));
    for (auto it = blank.globalMatch(s); keepBlanks && it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype lineStart = s.lastIndexOf(QLatin1Char('\n'), m.capturedStart(0)) + 1;
        qsizetype lineEnd = s.indexOf(QLatin1Char('\n'), m.capturedEnd(0));
        if (lineEnd < 0) lineEnd = s.size();
        if (!QStringView(s).mid(lineStart, lineEnd - lineStart).contains(lineOfWords)) continue;
        // The same length, so the later matches' places hold.
        for (qsizetype i = m.capturedStart(0); i < m.capturedEnd(0); ++i) s[i] = blankMark;
    }
    s.remove(markers);
    s.replace(blankRun, QStringLiteral("___"));
    if (!formulas.isEmpty()) {
        QString restored;
        for (const char32_t c : s.toUcs4()) {
            if (c >= firstFormula && c < firstFormula + char32_t(formulas.size()))
                restored += formulas.at(qsizetype(c - firstFormula));
            else
                restored += QString::fromUcs4(&c, 1);
        }
        s = restored;
    }
    s.replace(whitespace, QStringLiteral(" "));
    return s.trimmed();
}

std::optional<QString> MarkdownV1View::assetIdOf(const QString& address, const QString& source)
{
    return markdownAssetIdOf(address, source);
}

} // namespace qm
