#pragma once

#include <QString>

// Position-based cuts used by the encoder output parser. A search that finds
// nothing gives -1, and that value enters the arithmetic unchanged, so each cut
// has a defined result whether its marker is present or not.
namespace textcuts {

// The first n characters; the whole text when n is negative or too large.
inline QString first(const QString &s, int n) { return s.left(n); }
// The last n characters; the whole text when n is negative or too large.
inline QString last(const QString &s, int n) { return s.right(n); }
// The text from the character at index i on.
inline QString fromIndex(const QString &s, int i) { return s.right(s.size() - i); }
// The text from the first occurrence of x on (the whole text when x is absent).
inline QString fromFirst(const QString &s, const QString &x) { return fromIndex(s, s.indexOf(x)); }
// The text after the first occurrence of x.
inline QString afterFirst(const QString &s, const QString &x)
{
    return s.right(s.size() - s.indexOf(x) - x.size());
}
// The text after the last occurrence of x.
inline QString afterLast(const QString &s, const QString &x)
{
    return s.right(s.size() - s.lastIndexOf(x) - x.size());
}
// The part before the first occurrence of x (the whole text when x is absent).
inline QString beforeFirst(const QString &s, const QString &x) { return s.left(s.indexOf(x)); }
// The part before the last occurrence of x (the whole text when x is absent).
inline QString beforeLast(const QString &s, const QString &x) { return s.left(s.lastIndexOf(x)); }

} // namespace textcuts
