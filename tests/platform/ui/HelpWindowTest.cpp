// The help window: sections by anchor, keyword search.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "platform/ui/HelpWindow.h"

namespace {

QString writeHelp(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("VIRDO.HTM"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  QString html = QStringLiteral("<html><body><h1>Inhalt</h1>");
  for (int ctx : {1, 2, 2000})
    html += QStringLiteral("<h2><a name=\"ctx%1\"></a>Abschnitt %1</h2><p>Text %1 Größe</p>").arg(ctx);
  html += QStringLiteral("</body></html>");
  f.write(html.toUtf8());
  return path;
}

TEST(HelpWindowTest, JumpsToContextAnchor) {
  QTemporaryDir dir;
  const QString file = writeHelp(dir);
  ui::HelpWindow w;
  for (const char* anchor : {"ctx2000", "ctx1", ""}) {
    w.showFile(file, QString::fromUtf8(anchor));
    EXPECT_EQ(w.browser()->source().fragment(), QString::fromUtf8(anchor));
    EXPECT_EQ(w.browser()->source().toLocalFile(), file);
    EXPECT_TRUE(w.browser()->toPlainText().contains(QStringLiteral("Abschnitt 2000")));
  }
}

TEST(HelpWindowTest, SearchSelectsFirstOccurrence) {
  QTemporaryDir dir;
  ui::HelpWindow w;
  w.showFile(writeHelp(dir));
  struct {
    const char* keyword;
    bool found;
  } cases[] = {{"Abschnitt 2", true}, {"größe", true}, {"Fehlt", false}, {"", false}};
  for (const auto& c : cases) {
    const QString k = QString::fromUtf8(c.keyword);
    EXPECT_EQ(w.search(k), c.found) << c.keyword;
    EXPECT_EQ(w.searchField()->text(), k);
    if (c.found) {
      EXPECT_EQ(w.browser()->textCursor().selectedText().toLower(), k.toLower());
    }
  }
}

}  // namespace
