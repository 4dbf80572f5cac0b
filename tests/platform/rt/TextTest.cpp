#include <gtest/gtest.h>

#include "platform/rt/CodePage.h"
#include "platform/rt/MemoLines.h"

namespace {

using rt::CodePage;

TEST(CodePage, PrintableRangeRoundTripsInEveryPage) {
  for (CodePage cp : {CodePage::Windows1252, CodePage::Dos850, CodePage::Dos437}) {
    QByteArray all;
    for (int b = 0x20; b <= 0xFF; ++b) all.append(static_cast<char>(b));
    const QString text = rt::decode(all, cp);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(rt::encode(text, cp), all) << int(cp);
  }
}

TEST(CodePage, KnownCharacters) {
  EXPECT_EQ(rt::toAnsi(QStringLiteral("äÜß€")), QByteArray("\xE4\xDC\xDF\x80"));
  EXPECT_EQ(rt::toOem(QStringLiteral("äÜß")), QByteArray("\x84\x9A\xE1"));
  EXPECT_EQ(rt::fromOem(QByteArray("\x81\xC4")), QStringLiteral("ü─"));
  EXPECT_EQ(rt::fromAnsi(QByteArray("\x84")), QStringLiteral("„"));
  // What a page cannot hold becomes '?', one per character.
  EXPECT_EQ(rt::toAnsi(QStringLiteral("a中😀b")), QByteArray("a??b"));
  EXPECT_EQ(rt::toOem(QStringLiteral("€")), QByteArray("?"));
}

TEST(CodePage, AnsiToOemKeepsTheLineLength) {
  const QByteArray ansi("Gr\xF6\xDF" "e \xE4 \x80 \xDC");  // Größe ä € Ü
  const QByteArray oem = rt::ansiToOem(ansi);
  EXPECT_EQ(oem, QByteArray("Gr\x94\xE1" "e \x84 ? \x9A"));
  EXPECT_EQ(oem.size(), ansi.size());
  EXPECT_EQ(rt::oemToAnsi(QByteArray("\x84\xC4")), QByteArray("\xE4?"));  // ä and a box stroke
  EXPECT_EQ(static_cast<unsigned char>(rt::ansiToOem(QByteArray(1, char(228)))[0]), 132);
}

TEST(MemoLines, SplittingRule) {
  struct Case {
    const char* what;
    QString text;
    QStringList lines;
  };
  const QString longLine(300, QLatin1Char('x'));
  const Case cases[] = {
      {"empty", QString(), {}},
      {"one word", QStringLiteral("Haus"), {QStringLiteral("Haus")}},
      {"final break adds nothing", QStringLiteral("a\r\n"), {QStringLiteral("a")}},
      {"CR LF", QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {"lone CR and LF", QStringLiteral("a\rb\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
      {"empty line between counts", QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {"CR then CR LF", QStringLiteral("a\r\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
      {"two final breaks", QStringLiteral("a\n\n"), {QStringLiteral("a"), QString()}},
      {"only a break", QStringLiteral("\r\n"), {QString()}},
      {"Ctrl-Z ends the text", QStringLiteral("a\r\nb") + QChar(26) + QStringLiteral("\r\nc"),
       {QStringLiteral("a"), QStringLiteral("b")}},
      {"long line cut to 255", longLine + QStringLiteral("\r\nb"), {longLine.left(255), QStringLiteral("b")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rt::memoLines(c.text), c.lines);
  }
}

}  // namespace
