"""kxmath store, trend and alarms as a user runs them: fleetTest.py KXMATH [TEST]"""
import contextlib
import csv
import io
import json
import os
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "fleet"))
import storeInputs as inputs  # noqa: E402

KXMATH = os.path.abspath(sys.argv[1])
LIMITS = ("--limits", "limits.ini")


def day_of(number):
    """Noon of a day of the store, as text."""
    return subprocess.run(["date", "-u", "-d", f"@{(inputs.FIRST_DAY + number) * 86400}", "+%Y-%m-%d"], check=True,
                          capture_output=True, text=True).stdout.strip()


class Fleet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.folder = pathlib.Path(cls.scratch.name)
        inputs.make_store(cls.run_sound, cls.folder, "fleet.db")
        (cls.folder / "limits.ini").write_text(f"[flangeThickness]\nalarmLow = {inputs.LIMIT}\n")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    @classmethod
    def run_sound(cls, *arguments):
        subprocess.run([KXMATH, *arguments], cwd=cls.folder, check=True, capture_output=True)

    def run_kxmath(self, *arguments, code=0):
        done = subprocess.run([KXMATH, *map(str, arguments)], cwd=self.folder, capture_output=True, text=True,
                              check=False)
        self.assertEqual(done.returncode, code, done.stderr)
        return done

    def json_of(self, *arguments, code=0):
        return json.loads(self.run_kxmath(*arguments, "--json", "-", code=code).stdout)

    def changed(self, name, *statements):
        """A copy of the store after statements."""
        shutil.copy(self.folder / "fleet.db", self.folder / name)
        with contextlib.closing(sqlite3.connect(self.folder / name)) as store, store:
            for statement in statements:
                store.execute(statement)
        return name

    def test_trend(self):
        found = self.json_of("trend", "fleet.db", *LIMITS)
        wheels = {(w["vehicle"], w["axle"], w["side"]): w for w in found["wheels"]}
        self.assertEqual(len(wheels), 48)
        bad, worn = found["wheels"][:2]  # the most urgent ones come first
        self.assertEqual((bad["vehicle"], bad["axle"], bad["side"]), inputs.BAD)
        self.assertEqual([w["isBeyond"] for w in found["wheels"]], [True] + 47 * [False])
        self.assertEqual((worn["vehicle"], worn["axle"], worn["side"]), inputs.WORN[:3])
        trend = worn["trend"]
        self.assertAlmostEqual(trend["slopePerDay"], -inputs.WORN[3], delta=0.001)
        self.assertLess(trend["slopeLow"], trend["slopePerDay"])
        self.assertGreater(trend["slopeHigh"], trend["slopePerDay"])
        due = worn["daysToLimit"]
        self.assertAlmostEqual(due["days"], 10, delta=0.5)
        self.assertLess(due["soonest"], due["days"])
        self.assertGreater(due["latest"], due["days"])
        self.assertEqual((due["limit"], due["isLow"]), (inputs.LIMIT, True))
        turned = wheels[inputs.TURNED[0], 2, "right"]
        self.assertEqual((turned["lives"], turned["readings"], turned["from"][:10]),
                         (2, inputs.DAYS - inputs.TURNED[1], day_of(inputs.TURNED[1])))
        self.assertAlmostEqual(turned["trend"]["level"], 31, delta=0.05)
        self.assertEqual([o["time"][:10] for o in bad["outliers"]], [day_of(d) for d in (57, 58, 59)])
        [shift] = found["shifts"]
        self.assertEqual((shift["station"], shift["side"], shift["began"][:10]),
                         ("north", inputs.SHIFT[1], day_of(inputs.SHIFT[0])))
        self.assertAlmostEqual(shift["size"], inputs.SHIFT[2], delta=0.05)

    def test_trend_of_what_is_chosen(self):
        found = self.json_of("trend", "fleet.db", "--vehicle", "V01", "--value", "flangeThickness")
        self.assertEqual([w["vehicle"] for w in found["wheels"]], ["V01"] * 4)
        self.assertEqual({w["daysReason"] for w in found["wheels"]}, {"the value has no limit"})
        self.assertEqual(len(found["shifts"]), 1)  # other vehicles show it
        for line in ("--vehicle V99", "--value rimWidth"):
            self.assertIn("holds no such reading", self.run_kxmath("trend", "fleet.db", *line.split(), code=1).stderr)
        few = self.changed("few.db", "DELETE FROM wheel WHERE pass > 60")
        self.assertIn("fewer than 8 readings", self.run_kxmath("trend", few, code=1).stdout)
        table = self.run_kxmath("trend", "fleet.db", *LIMITS, "--fail-on", "warning", code=5).stdout
        self.run_kxmath("trend", "fleet.db", *LIMITS, "--fail-on", "alarm", code=5)
        self.run_kxmath("trend", "fleet.db", *LIMITS, "--vehicle", "V01", "--fail-on", "alarm")
        self.assertRegex(table, r"V02 +axle 2 right .* beyond\n")
        self.assertRegex(table, r"V01 +axle 1 left +flangeThickness +22\.\d+ +-14\.\d+ .* +10 \(9 to 1[01]\)")

    def test_alarms(self):
        found = self.json_of("alarms", "fleet.db", *LIMITS)
        self.assertEqual(found["judged"], 48)
        [alarm] = found["alarms"]
        self.assertEqual((alarm["vehicle"], alarm["axle"], alarm["side"]), inputs.BAD)
        self.assertEqual((alarm["opened"][:10], alarm["closed"]), (day_of(58), None))  # the second of three
        self.assertEqual([r["time"][:10] for r in alarm["readings"]], [day_of(d) for d in (57, 58, 59)])
        for reading in alarm["readings"]:
            self.assertAlmostEqual(reading["value"], inputs.LIMIT - 1, delta=0.1)
        [announced] = found["announced"]
        self.assertEqual((announced["vehicle"], announced["axle"], announced["side"]), inputs.WORN[:3])
        self.assertEqual(len(found["shifts"]), 1)
        third = self.json_of("alarms", "fleet.db", *LIMITS, "--open", "3,3")
        self.assertEqual(third["alarms"][0]["opened"][:10], day_of(59))
        self.assertEqual(self.json_of("alarms", "fleet.db", *LIMITS, "--recent", "5")["shifts"], [])

    def test_alarms_for_supervisors(self):
        for verdict in ("alarm", "warning", "shift"):
            self.run_kxmath("alarms", "fleet.db", *LIMITS, "--fail-on", verdict, code=5)
        self.assertIn("nothing was judged", self.run_kxmath("alarms", "fleet.db", code=1).stderr)
        sound = self.changed("sound.db", "DELETE FROM wheel WHERE vehicle IN ('V01', 'V02')",
                             "DELETE FROM wheel WHERE side = 'left'")
        quiet = self.run_kxmath("alarms", sound, *LIMITS, "--fail-on", "alarm,warning,shift")
        self.assertIn("open alarms: 0; limits announced: 0; shifts of sensors: 0; values of wheels judged: 20",
                      quiet.stdout)

    def test_alarms_by_verdicts(self):
        judged = self.changed("judged.db", "UPDATE wheel SET flange_thickness_verdict = CASE WHEN flange_thickness < 27 "
                              "AND pass < 200 AND vehicle = 'V01' THEN 3 ELSE 0 END")
        found = self.json_of("alarms", judged)
        self.assertEqual([a["vehicle"] for a in found["alarms"]], ["V01"])
        self.assertIsNotNone(found["alarms"][0]["closed"])
        self.assertNotIn("V01", self.run_kxmath("alarms", judged).stdout)
        self.assertIn("V01", self.run_kxmath("alarms", judged, "--all").stdout)

    def test_store(self):
        self.assertIn("result.json: already there", self.run_kxmath("store", "add", "fleet.db", "result.json").stdout)
        (self.folder / "cut.json").write_bytes((self.folder / "result.json").read_bytes()[:-100])
        added = self.run_kxmath("store", "add", "new.db", "cut.json", "result.json", code=3)
        self.assertIn("'cut.json'", added.stderr)
        self.assertRegex(added.stdout, r"result\.json: added, \d wheels")
        self.assertEqual(self.json_of("store", "info", "new.db")["passes"], 1)
        self.assertIn("Nothing is wrong", self.run_kxmath("store", "check", "fleet.db").stdout)
        orphans = self.changed("orphans.db", "DELETE FROM axle WHERE pass = 5")
        self.assertIn("is damaged", self.run_kxmath("store", "check", orphans, code=3).stderr)

    def test_export(self):
        rows = list(csv.DictReader(io.StringIO(self.run_kxmath("store", "export", "fleet.db").stdout)))
        with contextlib.closing(sqlite3.connect(self.folder / "fleet.db")) as store:
            stored = store.execute("SELECT vehicle, axle, side, flange_thickness FROM wheel JOIN pass ON id = pass "
                                   "ORDER BY time_ms, number, side").fetchall()
        self.assertEqual(len(rows), len(stored))
        for row, (vehicle, axle, side, thickness) in zip(rows, stored):
            if thickness is not None:
                self.assertEqual((row["vehicle"], row["axle"], row["side"]), (vehicle, str(axle), side))
                self.assertAlmostEqual(float(row["flange_thickness"]), thickness, delta=1e-4)

    def test_passwords_are_hidden(self):
        for command in (["trend"], ["alarms"], ["store", "info"]):
            failed = self.run_kxmath(*command, "postgresql://me:secret@localhost:1/none", code=3)
            self.assertIn("postgresql://me@localhost:1/none", failed.stderr)
            self.assertNotIn("secret", failed.stderr + failed.stdout)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]])
