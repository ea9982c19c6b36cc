#include "platform/math/math_tokenizer.h"

namespace qm::math {

namespace {

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

MathTokenizer::MathTokenizer(const QString& source)
{
    const std::u32string text = source.toStdU32String();
    const int n = int(text.size());
    _tokens.reserve(n + 1);
    int i = 0;
    while (i < n) {
        const char32_t c = text[i];
        MathToken t;
        t.offset = i;
        if (c == '\\') {
            if (i + 1 >= n) {
                _error = QStringLiteral("A lone backslash ends the formula");
                break;
            }
            int j = i + 1;
            if (isAsciiLetter(text[j])) {
                while (j < n && isAsciiLetter(text[j]))
                    ++j;
                // A control word swallows the spaces after it.
                t.name = QString::fromStdU32String(text.substr(i + 1, j - i - 1));
                while (j < n && isSpace(text[j]))
                    ++j;
                i = j;
            } else {
                t.name = QString::fromStdU32String(text.substr(j, 1));
                i = j + 1;
            }
            t.type = MathToken::Type::Command;
            _tokens.push_back(t);
            continue;
        }
        if (c == '%') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (isSpace(c)) {
            while (i < n && isSpace(text[i]))
                ++i;
            t.type = MathToken::Type::Space;
            _tokens.push_back(t);
            continue;
        }
        switch (c) {
        case '{':
            t.type = MathToken::Type::Open;
            break;
        case '}':
            t.type = MathToken::Type::Close;
            break;
        case '^':
            t.type = MathToken::Type::Superscript;
            break;
        case '_':
            t.type = MathToken::Type::Subscript;
            break;
        case '&':
            t.type = MathToken::Type::Align;
            break;
        case '~':
            t.type = MathToken::Type::Tilde;
            break;
        case '\'':
            t.type = MathToken::Type::Prime;
            break;
        default:
            t.type = MathToken::Type::Char;
            t.c = c;
        }
        _tokens.push_back(t);
        ++i;
    }
    MathToken end;
    end.offset = n;
    _tokens.push_back(end);
}

} // namespace qm::math
