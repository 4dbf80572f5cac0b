#include "platform/rt/MemoLines.h"

namespace rt {

QStringList memoLines(const QString& text) {
  QStringList lines;
  QString cur;
  bool pending = false;  // characters (or an open line) since the last break
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c.unicode() == 26) break;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(cur.left(kMaxMemoLine));
      cur.clear();
      pending = false;
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
      continue;
    }
    cur.append(c);
    pending = true;
  }
  if (pending) lines.append(cur.left(kMaxMemoLine));
  return lines;
}

}  // namespace rt
