#pragma once
// Splits TeX source into tokens: control words ("\frac", letters after the backslash) and
// control symbols ("\,", "\{", "\\"), group braces, script markers, alignment tabs, single
// characters (whole Unicode code points) and runs of white space. "%" starts a comment to the
// end of the line, as in TeX.
#include <QString>

#include <vector>

namespace qm::math {

struct MathToken
{
    enum class Type { Command, Char, Open, Close, Superscript, Subscript, Align, Space, Tilde, Prime, End };
    Type type = Type::End;
    QString name;   // Command: the name without the backslash
    char32_t c = 0; // Char: the code point
    int offset = 0; // position in the source, for messages
};

class MathTokenizer
{
public:
    // Tokens of the whole source, always ending in one End token. A backslash at the very end
    // is an error (ok() false).
    explicit MathTokenizer(const QString& source);

    bool ok() const { return _error.isEmpty(); }
    const QString& error() const { return _error; }
    const std::vector<MathToken>& tokens() const { return _tokens; }

private:
    std::vector<MathToken> _tokens;
    QString _error;
};

} // namespace qm::math
