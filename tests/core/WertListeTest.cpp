#include "core/WertListe.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include "platform/rt/Errors.h"

namespace {

using rt::Real6;

// Counts its disposals, to see that the list owns its objects.
struct ZaehlListe : TWertListe {
  explicit ZaehlListe(int* z) : TWertListe(5, 5), zaehler(z) {}
  ~ZaehlListe() override { ++*zaehler; }
  int* zaehler;
};

TEST(WertListe, NewListIsAbsentEverywhere) {
  TWertListe l(10, 5);
  EXPECT_EQ(l.Count(), 0);
  for (std::int16_t i : {0, 1, 7, 300}) {
    EXPECT_EQ(l.GetInteger(i), -1);
    EXPECT_EQ(l.GetReal(i), KeinReal);
    EXPECT_EQ(l.GetObjekt(i), nullptr);
    EXPECT_EQ(l.ItemAn(i), nullptr);
  }
  EXPECT_EQ(KeinReal.toBytes(), (rt::Real6Bytes{0xFF, 0x67, 0x3C, 0x9E, 0xC9, 0x7F}));
}

TEST(WertListe, SetBeyondEndInsertsAbsentItems) {
  TWertListe l(2, 2);
  const Real6 x = rt::store(2.75L);
  EXPECT_TRUE(l.SetReal(5, x));
  EXPECT_EQ(l.Count(), 6);
  for (std::int16_t i = 0; i < 5; ++i) EXPECT_EQ(l.GetReal(i), KeinReal) << i;
  EXPECT_EQ(l.GetReal(5), x);
  // Replacing keeps the count.
  EXPECT_TRUE(l.SetReal(5, rt::store(-1.5L)));
  EXPECT_TRUE(l.SetReal(2, rt::store(4.0L)));
  EXPECT_EQ(l.Count(), 6);
  EXPECT_EQ(l.GetReal(5).value(), -1.5);
  EXPECT_EQ(l.GetReal(2).value(), 4.0);
  // Vorbereiten releases the item but keeps the index.
  l.Vorbereiten(2);
  EXPECT_EQ(l.GetReal(2), KeinReal);
  EXPECT_EQ(l.Count(), 6);
}

TEST(WertListe, MarkersCannotBeToldFromAbsentValues) {
  TWertListe l(5, 5);
  l.SetInteger(0, -1);
  l.SetReal(1, rt::store(1.7e38L));
  EXPECT_EQ(l.GetInteger(0), KeinInt);
  EXPECT_EQ(l.GetReal(1), KeinReal);
  EXPECT_NE(l.ItemAn(0), nullptr);  // present, yet reads as the marker
}

TEST(WertListe, ItemBytesAreTheOldBlockContents) {
  TWertListe l(5, 5);
  l.SetInteger(0, 0x1234);
  l.SetInteger(1, -2);
  l.SetReal(2, rt::store(3.0L));
  struct Fall {
    std::int16_t index;
    std::vector<std::uint8_t> bytes;
  } faelle[] = {
      {0, {0x34, 0x12}},
      {1, {0xFE, 0xFF}},
      {2, {0x82, 0, 0, 0, 0, 0x40}},
  };
  for (const Fall& f : faelle) {
    std::uint8_t buf[16] = {};
    std::uint8_t len = sizeof buf;
    ASSERT_TRUE(l.GetBytes(f.index, buf, len)) << f.index;
    ASSERT_EQ(len, f.bytes.size()) << f.index;
    EXPECT_EQ(std::vector<std::uint8_t>(buf, buf + len), f.bytes) << f.index;
  }
  // Absent: false, buffer and length untouched.
  std::uint8_t buf[4] = {9, 9, 9, 9};
  std::uint8_t len = 4;
  EXPECT_FALSE(l.GetBytes(3, buf, len));
  EXPECT_EQ(len, 4);
  EXPECT_EQ(buf[0], 9);
}

TEST(WertListe, ReadsNeverCopyMoreThanTheBufferHolds) {
  TWertListe l(5, 5);
  const char daten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::uint8_t n = 10;
  l.SetBytes(0, daten, n);
  l.SetInteger(1, 7);
  std::uint8_t buf[4] = {0, 0, 0, 0xAA};
  std::uint8_t len = 3;
  ASSERT_TRUE(l.GetBytes(0, buf, len));
  EXPECT_EQ(len, 10);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(buf[3], 0xAA);
  // Typed gets of the wrong kind answer the absent marker.
  EXPECT_EQ(l.GetReal(1), KeinReal);
  EXPECT_EQ(l.GetInteger(0), KeinInt);
  EXPECT_EQ(l.GetObjekt(1), nullptr);
}

TEST(WertListe, OwnsItsObjects) {
  int weg = 0;
  {
    TWertListe aussen(5, 5);
    auto* innen = new ZaehlListe(&weg);
    innen->SetObjekt(0, new ZaehlListe(&weg));  // a list inside the inner list
    aussen.SetObjekt(3, innen);
    EXPECT_EQ(aussen.GetObjekt(3), innen);
    aussen.SetObjekt(3, innen);  // re-setting the same object keeps it alive
    EXPECT_EQ(weg, 0);
    aussen.SetObjekt(1, new ZaehlListe(&weg));
    aussen.SetObjekt(1, new ZaehlListe(&weg));  // the replaced object goes
    EXPECT_EQ(weg, 1);
  }
  EXPECT_EQ(weg, 4);
}

TEST(WertListe, BadIndicesRaise) {
  TWertListe l(5, 5);
  EXPECT_THROW(l.SetInteger(-1, 1), rt::Error);
  EXPECT_THROW(l.GetReal(-3), rt::Error);
  EXPECT_THROW(l.SetInteger(TWertListe::MaxCount, 1), rt::Error);
  EXPECT_EQ(l.Count(), 0);
  EXPECT_TRUE(l.SetInteger(TWertListe::MaxCount - 1, 1));
  EXPECT_EQ(l.Count(), TWertListe::MaxCount);
}

TEST(WertListe, StreamFormRoundTrip) {
  TWertListe l(7, 3);
  l.SetInteger(1, 513);
  l.SetReal(2, rt::store(-0.1L));
  std::uint8_t null = 0;
  l.SetBytes(3, "", null);  // a short item of length 0 comes back absent
  auto* innen = new TWertListe(5, 5);
  innen->SetInteger(0, 42);
  l.SetObjekt(4, innen);

  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  l.Store(buf);
  const auto r = rt::store(-0.1L).toBytes();
  const QByteArray erwartet =
      QByteArray::fromHex("050007000300"  // Count, Limit, Delta
                          "00"            // absent
                          "020102"        // 513
                          "06") +
      QByteArray(reinterpret_cast<const char*>(r.data()), 6) +
      QByteArray::fromHex("00"                  // the empty short item
                          "ffffff01"            // object item, object present
                          "010005000500" "022a00");  // the inner list
  EXPECT_EQ(buf.data().toHex(), erwartet.toHex());

  buf.seek(0);
  auto zurueck = TWertListe::Load(buf);
  EXPECT_TRUE(buf.atEnd());
  ASSERT_EQ(zurueck->Count(), 5);
  EXPECT_EQ(zurueck->ItemAn(0), nullptr);
  EXPECT_EQ(zurueck->GetInteger(1), 513);
  EXPECT_EQ(zurueck->GetReal(2), rt::store(-0.1L));
  EXPECT_EQ(zurueck->ItemAn(3), nullptr);
  ASSERT_NE(zurueck->GetObjekt(4), nullptr);
  EXPECT_EQ(zurueck->GetObjekt(4)->GetInteger(0), 42);
}

TEST(WertListe, LongItemsComeOnlyFromStreams) {
  QBuffer buf;
  buf.setData(QByteArray::fromHex("ff0300616263"));
  buf.open(QIODevice::ReadOnly);
  auto item = TWertListe::GetItem(buf);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->form, TWertListe::Item::Form::Lang);
  EXPECT_EQ(item->daten, QByteArray("abc"));
  QBuffer aus;
  aus.open(QIODevice::WriteOnly);
  TWertListe::PutItem(aus, item.get());
  EXPECT_EQ(aus.data(), QByteArray::fromHex("ff0300616263"));

  // A stream that ends inside an item is a read error.
  QBuffer kurz;
  kurz.setData(QByteArray::fromHex("0601"));
  kurz.open(QIODevice::ReadOnly);
  EXPECT_THROW(TWertListe::GetItem(kurz), rt::IoError);
}

}  // namespace
