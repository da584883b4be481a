// A store on SQLite: added once, read as series, refused when it is newer or something else.
#include "fleet/store/store.h"
#include "fleet/store/passKey.h"
#include "fleet/store/schema.h"
#include "fleet/storedPasses.h"

#include <KxInspect/Error.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fleet_test::passOf;
using kxfleet::AddOutcome;
using kxfleet::IfMissing;
using kxfleet::Store;
using kxfleet::StoredReading;
using KxInspect::PassResult;

class StoreTest : public testing::Test {
protected:
    std::string path() const { return folder_.filePath(QStringLiteral("s.db")).toStdString(); }

private:
    QTemporaryDir folder_;
};

TEST_F(StoreTest, AddsOnce) {
    Store store(path(), IfMissing::Create);
    const PassResult pass = passOf("a", "2026-03-29T01:59+01:00", 900.0f);
    EXPECT_EQ(store.add(pass).outcome, AddOutcome::Added);
    EXPECT_EQ(store.add(pass).outcome, AddOutcome::AlreadyThere);
    PassResult other = pass;
    other.identity.version = "2";
    EXPECT_EQ(store.add(other).outcome, AddOutcome::Added);
    const kxfleet::StoreInfo info = store.info();
    EXPECT_EQ(info.passes, 2);
    EXPECT_EQ(info.wheels, 4);
    EXPECT_EQ(info.axles, 2);
    EXPECT_TRUE(store.faults().empty());
}

TEST_F(StoreTest, SeriesComeInTheOrderOfTime) {
    Store store(path(), IfMissing::Create);
    store.add(passOf("a", "2026-03-29T02:00:00+02:00", 898.5f)); // 00:00 UTC
    store.add(passOf("b", "2026-03-28T23:30:00Z", 900.25f));
    std::vector<StoredReading> readings;
    store.series("diameter", "V1", [&](const StoredReading& reading) { readings.push_back(reading); });
    ASSERT_EQ(readings.size(), 2U); // the right wheel has none
    EXPECT_EQ(readings[0].value, 900.25);
    EXPECT_EQ(readings[1].value, 898.5);
    EXPECT_EQ(readings[1].milliseconds - readings[0].milliseconds, 30 * 60 * 1000);
    EXPECT_EQ(readings[0].station, "north");
    EXPECT_EQ(readings[0].interval.low, 899.75f);
    EXPECT_EQ(readings[0].interval.high, 900.75f);
    int others = 0;
    store.series("diameter", "V2", [&](const StoredReading&) { ++others; });
    EXPECT_EQ(others, 0);
    EXPECT_THROW(store.series("diameter; DROP TABLE wheel", "", [](const StoredReading&) {}), KxInspect::Error);
}

TEST_F(StoreTest, SidesAreThoseOfTheVehicle) {
    Store store(path(), IfMissing::Create);
    store.add(passOf("a", "2026-03-28T10:00Z", 900.0f));
    PassResult turned = passOf("b", "2026-03-29T10:00Z", 901.0f);
    turned.train.order = KxInspect::VehicleOrder::Turned;
    store.add(turned);
    std::vector<StoredReading> readings;
    store.series("diameter", "", [&](const StoredReading& reading) { readings.push_back(reading); });
    ASSERT_EQ(readings.size(), 2U);
    EXPECT_EQ(readings[0].wheel.side, "left");
    EXPECT_EQ(readings[1].wheel.side, "right");
    EXPECT_EQ(readings[1].trackSide, "left");
}

TEST_F(StoreTest, OfAPassMeasuredAgainTheLastOneCounts) {
    Store store(path(), IfMissing::Create);
    PassResult pass = passOf("a", "2026-03-28T10:00Z", 900.0f);
    store.add(pass);
    store.add(passOf("b", "2026-03-28T11:00Z", 901.0f));
    pass = passOf("a", "2026-03-28T10:00Z", 899.0f);
    pass.identity.version = "2";
    store.add(pass);
    std::vector<double> values;
    store.series("diameter", "", [&](const StoredReading& reading) { values.push_back(reading.value); });
    EXPECT_EQ(values, (std::vector<double>{899.0, 901.0}));
}

TEST_F(StoreTest, OlderStoresAreBroughtForward) {
    {
        Store store(path(), IfMissing::Create);
        store.add(passOf("a", "2026-03-28T10:00Z", 900.0f));
        store.database().run("ALTER TABLE wheel DROP COLUMN vehicle_class");
        store.database().run("UPDATE schema_version SET version = 1");
    }
    Store store(path(), IfMissing::Refuse);
    EXPECT_EQ(store.info().schemaVersion, kxfleet::kStoreVersion);
    PassResult pass = passOf("b", "2026-03-29T10:00Z", 901.0f);
    pass.train.vehicles[0].vehicleClass = "tram";
    store.add(pass);
    std::vector<std::string> classes;
    store.series("diameter", "", [&](const StoredReading& reading) { classes.push_back(reading.vehicleClass); });
    EXPECT_EQ(classes, (std::vector<std::string>{"", "tram"}));
}

TEST_F(StoreTest, MissingIsNullWithItsReason) {
    Store store(path(), IfMissing::Create);
    store.add(passOf("a", "2026-03-29T01:59Z", 900.0f));
    EXPECT_EQ(store.database().number("SELECT count(*) FROM wheel WHERE diameter IS NULL AND diameter_low IS NULL"), 1);
    EXPECT_EQ(store.database().number("SELECT count(*) FROM wheel w JOIN reason r ON r.id = w.diameter_reason"), 1);
    EXPECT_EQ(store.database().number("SELECT count(*) FROM wheel WHERE diameter = 0"), 0);
}

TEST_F(StoreTest, RefusesWhatItCannotKeep) {
    Store store(path(), IfMissing::Create);
    PassResult pass = passOf("a", "yesterday", 900.0f);
    EXPECT_THROW(store.add(pass), KxInspect::Error);
    pass.identity.labels.time.reset();
    EXPECT_FALSE(store.add(pass).hasTime);
    pass.sides.clear();
    EXPECT_THROW(store.add(pass), KxInspect::Error);
    EXPECT_EQ(store.info().passes, 1);
}

TEST_F(StoreTest, RefusesANewerStoreAndOtherDatabases) {
    {
        Store store(path(), IfMissing::Create);
        store.database().run("UPDATE schema_version SET version = 3");
    }
    EXPECT_THROW(Store(path(), IfMissing::Create), KxInspect::Error);
    EXPECT_THROW(Store(path() + "x", IfMissing::Refuse), KxInspect::Error);
    kxfleet::connect(path() + "y", IfMissing::Create)->run("CREATE TABLE other (a INTEGER)");
    EXPECT_THROW(Store(path() + "y", IfMissing::Create), KxInspect::Error);
}

TEST_F(StoreTest, CheckFindsOrphans) {
    Store store(path(), IfMissing::Create);
    store.add(passOf("a", "2026-03-29T01:59Z", 900.0f));
    store.database().run("PRAGMA foreign_keys = OFF");
    store.database().run("DELETE FROM reason");
    store.database().run("DELETE FROM axle");
    EXPECT_GE(store.faults().size(), 2U);
}

TEST(StoreName, HidesPasswords) {
    EXPECT_EQ(kxfleet::shownName("postgresql://me:secret@host:5432/db?password=x"), "postgresql://me@host:5432/db");
    EXPECT_EQ(kxfleet::shownName("postgresql://host:5432/db"), "postgresql://host:5432/db");
    EXPECT_EQ(kxfleet::shownName("a:b@c.db"), "a:b@c.db");
}

} // namespace
