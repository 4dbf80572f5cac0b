// Lines of a memo field: word lists, instruction texts and memo options are
// read line by line this way.
//
// Breaks are CR LF, a lone CR or a lone LF. A break at the very end adds no
// empty line; an empty line between others counts. A line longer than 255
// characters keeps its first 255. A character 26 (Ctrl-Z) ends the text.
#pragma once

#include <QString>
#include <QStringList>

namespace rt {

constexpr int kMaxMemoLine = 255;

QStringList memoLines(const QString& text);

}  // namespace rt
