#pragma once

#include <QKeySequence>
#include <QRect>
#include <QString>

#include <ostream>

// Qt values in test failures as text, not bytes. Found by argument-dependent
// lookup: Qt's classes live in the global namespace.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QKeySequence& keys, std::ostream* out)
{
    *out << keys.toString().toStdString();
}

inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
