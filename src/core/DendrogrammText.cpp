// The character picture of a dendrogram of data sets.
#include "core/DendrogrammText.h"

#include <QString>
#include <cstdint>

#include "core/Dendrogramm.h"
#include "platform/rt/Arith.h"
#include "platform/rt/Errors.h"
#include "platform/rt/NumText.h"
#include "platform/rt/TextWriter.h"

namespace {

constexpr int Breite = 126;  // Spalte(1) + 20 + 5
constexpr int Rand = 20;     // line offset of scale column 0

class Gitter {
 public:
  explicit Gitter(int hoehe) : hoehe_(hoehe), zellen_(Breite * hoehe, QLatin1Char(' ')) {}

  int Hoehe() const { return hoehe_; }

  // Writes at a byte offset within line z; a '+' never replaces a '|'.
  void ZeichenAbsolut(QChar c, int z, int offset) {
    if (z < 1 || z > hoehe_ || offset < 0 || offset >= Breite) return;
    QChar& zelle = zellen_[(z - 1) * Breite + offset];
    if (c == QLatin1Char('+') && zelle == QLatin1Char('|')) return;
    zelle = c;
  }
  void Zeichen(QChar c, int z, int s) { ZeichenAbsolut(c, z, s + Rand); }
  void Text(const QString& t, int z, int s) {
    for (int i = 0; i < t.size(); ++i) Zeichen(t[i], z, s + i);
  }
  void Strich(QChar c, int z, int von, int bis) {
    for (int s = von; s <= bis; ++s) Zeichen(c, z, s);
  }

  // The first 18 characters, right-aligned to end at line offset 19.
  void Beschriftung(const QString& text, int z) {
    const QString t = text.left(18);
    const int start = Rand - static_cast<int>(t.size());
    for (int i = 0; i < t.size(); ++i) ZeichenAbsolut(t[i], z, start + i);
  }

  // Offsets 1 .. 125 of line z and the byte after them, cut two characters
  // after the last mark.
  QString Ausgabezeile(int z) const {
    QString zeile = zellen_.mid((z - 1) * Breite + 1, Breite - 1);
    zeile += z < hoehe_ ? zellen_[z * Breite] : QLatin1Char(' ');
    int letzte = -1;
    for (int i = 0; i < Breite - 1; ++i)
      if (zeile[i] != QLatin1Char(' ')) letzte = i;
    return zeile.left(letzte + 3);
  }

 private:
  int hoehe_;
  QString zellen_;
};

rt::Real6 aufEinsBegrenzt(rt::Real6 x) {
  if (x.value() < 0) return rt::Real6();
  if (x.value() > 1) return rt::store(1);
  return x;
}

}  // namespace

int Spalte(rt::Real6 d) { return rt::Round(100.0L * d.ext() + 1); }

void DendrogrammAlsText(rt::TextWriter& Bericht, const QStringList& Namen, rt::Real6 dmax,
                        rt::Real6 dmin, rt::Real6 Schwelle, TDendrogramm& D) {
  TPaare& blaetter = D.At(0);
  const int n = blaetter.Count();
  Gitter g(2 * n + 7);
  const int h = g.Hoehe();

  for (int i = 0; i < n; ++i) {
    blaetter.SetZeile(i, 2 * i + 2);
    blaetter.SetDistanz(i, rt::Real6());
    const int element = blaetter.At(i).A;
    if (element < 0 || element >= Namen.size())
      throw rt::Error(
          QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(element));
    g.Beschriftung(Namen[element], 2 * i + 2);
  }

  dmin = aufEinsBegrenzt(dmin);
  dmax = aufEinsBegrenzt(dmax);
  Schwelle = aufEinsBegrenzt(Schwelle);
  const int a = Spalte(dmin);
  const int b = Spalte(dmax);
  const int mitte = (b - a) / 2 + a;

  for (int z = 2; z <= h - 4; ++z) {
    g.Zeichen(QLatin1Char('.'), z, a);
    g.Zeichen(QLatin1Char('.'), z, b);
    g.Zeichen(QLatin1Char('.'), z, mitte);
    g.Zeichen(QLatin1Char('*'), z, Spalte(Schwelle));
  }

  const int oberste = D.Count() - 1;
  for (int k = 0; k < oberste; ++k) {
    const TPaare& unten = D.At(k);
    TPaare& oben = D.At(k + 1);
    for (int i = 0; i < oben.Count(); ++i) {
      std::int16_t A = 0, B = 0;
      oben.Kinder(i, A, B);
      const int zA = unten.Zeile(A);
      if (B == -1) {
        oben.SetDistanz(i, unten.Distanz(A));
        oben.SetZeile(i, zA);
        continue;
      }
      const int zB = unten.Zeile(B);
      const int s = Spalte(oben.Distanz(i));
      g.Strich(QLatin1Char('-'), zA, Spalte(unten.Distanz(A)) + 1, s);
      g.Zeichen(QLatin1Char('+'), zA, s);
      g.Strich(QLatin1Char('-'), zB, Spalte(unten.Distanz(B)) + 1, s);
      g.Zeichen(QLatin1Char('+'), zB, s);
      for (int z = zA + 1; z < zB; ++z) g.Zeichen(QLatin1Char('|'), z, s);
      const int zeile = (zA + zB) / 2;
      g.Zeichen(QLatin1Char('|'), zeile, s);
      if (k + 1 == oberste) g.Strich(QLatin1Char('-'), zeile, s + 1, s + 3);
      oben.SetZeile(i, zeile);
    }
  }

  g.Strich(QLatin1Char('.'), h - 4, 1, 100);
  for (int t = 0; t <= 20; ++t) {
    const rt::Real6 v = rt::store(0.05L * t);
    const int s = Spalte(v);
    g.Zeichen(QLatin1Char('|'), h - 4, s);
    if (t < 20) {
      g.Zeichen(QLatin1Char('.'), h - 3, s - 1);
      g.Text(rt::fixed(v.ext(), 0, 2).right(2), h - 3, s);
    }
  }
  g.Beschriftung(QStringLiteral("      d:  "), h - 3);

  if (dmin.value() < dmax.value()) {
    g.Strich(QLatin1Char('-'), h - 2, a, b);
    g.Zeichen(QLatin1Char('<'), h - 2, a);
    g.Zeichen(QLatin1Char('>'), h - 2, b);
    g.Zeichen(QLatin1Char('|'), h - 2, mitte);
  }
  g.Text(QStringLiteral("dmin"), h - 2, a - 4);
  g.Text(QStringLiteral("dmax"), h - 2, b + 1);
  g.Text(QStringLiteral("d0"), h - 1, mitte);

  for (int z = 1; z <= h; ++z) Bericht.writeLine(g.Ausgabezeile(z));
  Bericht.writeLine();
  Bericht.writeLine();
}
