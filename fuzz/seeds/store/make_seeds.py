#!/usr/bin/env python3
# Writes the store target's seeds into the folder given: a healthy store, the crafted and
# damaged files the store must refuse, and a few files that are no database at all.
import os
import sqlite3
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
TABLE = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"


def make(name, statements):
    path = os.path.join(out, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.executescript(statements)
    db.commit()
    db.close()
    return path


ours = "PRAGMA application_id=1399023698; PRAGMA user_version=1; " + TABLE + ";"
healthy = make("healthy.db", ours + "INSERT INTO progress VALUES('LevelNo', 4), ('UnlockCars', 3);")
make("null_key.db", "PRAGMA application_id=1399023698; PRAGMA user_version=1;"
     "CREATE TABLE progress(key TEXT, value INTEGER); INSERT INTO progress VALUES(NULL, 1);")
make("null_key_disguised.db", "PRAGMA application_id=1399023698; PRAGMA user_version=1;"
     "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO progress VALUES(NULL, 3);"
     "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + TABLE + "' WHERE name='progress';")
make("blob_key.db", ours + "INSERT INTO progress VALUES(x'00ff', 1);")
make("text_value.db", ours + "INSERT INTO progress VALUES('LevelNo', 'lots');")
make("trigger.db", ours + "CREATE TRIGGER t AFTER INSERT ON progress BEGIN DELETE FROM progress; END;")
make("newer.db", ours + "PRAGMA user_version=7;")
make("foreign.db", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('Ann', '555');")
with open(healthy, "rb") as f:
    data = f.read()
with open(os.path.join(out, "cut_short.db"), "wb") as f:
    f.write(data[: len(data) // 2 + 100])
scribbled = bytearray(data)
for i in range(4096, len(scribbled), 7):
    scribbled[i] = 0xA5
with open(os.path.join(out, "scribbled.db"), "wb") as f:
    f.write(scribbled)
with open(os.path.join(out, "empty.db"), "wb") as f:
    pass
with open(os.path.join(out, "header_only.db"), "wb") as f:
    f.write(b"SQLite format 3\0")
with open(os.path.join(out, "text.db"), "wb") as f:
    f.write(b"shopping list: milk, bread\n")
