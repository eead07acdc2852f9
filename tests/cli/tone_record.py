#!/usr/bin/env python3
"""Writes a test record of one pure tone with nothing but the standard library,
so that tests can check the analyser against a record it did not write itself.

usage: tone_record.py FOLDER NAME BIN COUNTS

FOLDER/NAME.tsp and FOLDER/NAME.sts: 1000 blocks of 512 samples at 50000 Hz in
sample format 668 (6.5536 counts per mV), gain 1, calibration 0.05 mV per uPa,
unit uPa, so that 1 mV reads 0 dB. Sample i is round(COUNTS * sin(2 pi BIN i /
1024)): a tone that falls exactly on spectral line BIN, with an amplitude of
COUNTS / 6.5536 mV.
"""
import math
import struct
import sys

SAMPLES = 512000


def main():
    folder, name, line, counts = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    # The unit between quotes is "μPa" in the GBK code page.
    parameters = b'50000.000000,668,1000,0,1,1.000000,1,0.050000,"\xa6\xccPa"'
    with open(f"{folder}/{name}.tsp", "wb") as f:
        f.write(parameters)
    step = 2.0 * math.pi * line / 1024.0
    values = [round(counts * math.sin(step * i)) for i in range(SAMPLES)]
    with open(f"{folder}/{name}.sts", "wb") as f:
        f.write(struct.pack(f"<{SAMPLES}h", *values))


if __name__ == "__main__":
    main()
