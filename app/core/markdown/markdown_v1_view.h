#pragma once
// MarkdownV1View: the one renderer of rich question text (stems, options, explanations,
// passages, shared questions, review screens). GitHub-flavoured markdown with our additions:
// "$…$" and "$$…$$" TeX math, "++…++" underline, "asset:<uuid>" figures and a highlighted
// cloze gap. Question text is drawn at app scale times reading scale (QuestionTextScale).
//
//   auto* view = new qm::MarkdownV1View(question.text);
//   view->setClozeGap(3);                      // highlights the first "(3) ___" label
//   auto* preview = new qm::MarkdownV1View(text);
//   preview->setPlain(true);                   // one paragraph of plain text, for lists
//   preview->setLineLimit(2);                  // ends with an ellipsis
//
// The view never fails on its input: math that does not parse shows its source in red
// italics, an image that is not a figure shows a "not shown" icon and is never fetched.
// It takes the width it is given and sizes its height to the content.
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QTextDocument;

namespace qm {

class MarkdownDocument;
class MarkdownBody;
class MarkdownPlainText;
class QuestionTextScale;
class ServiceRegistry;

class MarkdownV1View : public QWidget
{
    Q_OBJECT
public:
    explicit MarkdownV1View(const QString& source = {}, QWidget* parent = nullptr);
    MarkdownV1View(const QString& source, ServiceRegistry& registry, QWidget* parent = nullptr);
    ~MarkdownV1View() override;

    void setSource(const QString& source);
    const QString& source() const { return _source; }
    void setClozeGap(std::optional<int> gap);
    std::optional<int> clozeGap() const { return _gap; }
    // The key of the highlighted gap, so a caller can find it and scroll it into view.
    void setGapKey(const QString& key);
    const QString& gapKey() const { return _gapKey; }
    void setPlain(bool plain);
    bool plain() const { return _plain; }
    void setLineLimit(std::optional<int> lines);

    // Where the highlighted gap stands in this view (empty when there is none), looked up by
    // its key when one was given.
    QRect gapRect(const QString& key = {}) const;
    // The document of the rendered body (null in plain mode), for tests and inspection.
    const MarkdownDocument* document() const;
    // The text shown in plain mode.
    QString plainText() const;

    // Prose that authors wrap in math for emphasis ("$\textbf{word}$") back to markdown.
    static QString unwrapProseMaths(const QString& text);
    // The text as one line of plain text: math without its dollars, no images, no markers.
    // `keepBlanks`: a blank to fill in (three or more underscores among a line's words) stays,
    // written "___", as the plain mode shows it; what is spoken leaves it out.
    static QString stripToPlainText(const QString& text, bool keepBlanks = false);
    // The figure id of an image address written in `source`, see markdownAssetIdOf.
    static std::optional<QString> assetIdOf(const QString& address, const QString& source);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    void rebuild();

    ServiceRegistry& _registry;
    QString _source;
    std::optional<int> _gap;
    QString _gapKey;
    bool _plain = false;
    std::optional<int> _lineLimit;
    QWidget* _content = nullptr;
    MarkdownBody* _body = nullptr;
    MarkdownPlainText* _plainText = nullptr;
};

} // namespace qm
