"""Reading and writing the game's CSV tables as lists of rows, keeping their
UTF-8 text and "\\n" line ends exactly as the tables are checked in."""
import csv
import io


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


def write(path, rows):
    s = io.StringIO()
    csv.writer(s, lineterminator="\n").writerows(rows)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(s.getvalue())
