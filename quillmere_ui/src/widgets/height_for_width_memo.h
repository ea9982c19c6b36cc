#pragma once
// The heights a text widget worked out for the last few widths asked.
//
// Qt's layouts ask heightForWidth at several widths in one pass (the width they will give, a
// minimum, the scroll area's own guesses, even widths below zero), again on every pass. Laying
// the text out anew for each answer costs a full text layout per question; a handful of
// remembered widths answer all of them until the content, font or scale changes (clear()).
// Every widget whose height follows its width keeps one (the markdown body, the projector's text,
// the plain question text, the person name), and the long list one per row id.
#include <array>
#include <optional>
#include <utility>

namespace qm {

class HeightForWidthMemo
{
public:
    std::optional<int> find(int width) const
    {
        for (int i = 0; i < _count; ++i)
            if (_entries[std::size_t(i)].first == width) return _entries[std::size_t(i)].second;
        return std::nullopt;
    }

    void store(int width, int height)
    {
        _entries[std::size_t(_next)] = {width, height};
        _next = (_next + 1) % int(_entries.size());
        if (_count < int(_entries.size())) ++_count;
    }

    void clear()
    {
        _count = 0;
        _next = 0;
    }

private:
    std::array<std::pair<int, int>, 8> _entries{};
    int _count = 0;
    int _next = 0;
};

} // namespace qm
