#!/usr/bin/python3
# Prints the lunar date of every day from FIRST to LAST (ISO dates) as liblunar-date, a
# table-based library independent of the program's own table, computes it:
#   yyyy-mm-dd lunar-year month leap(0/1) day
import sys
from datetime import date, timedelta

import gi

gi.require_version('LunarDate', '3.0')
from gi.repository import LunarDate  # noqa: E402

first, last = (date.fromisoformat(arg) for arg in sys.argv[1:3])
lunar = LunarDate.Date.new()
out = []
day = first
while day <= last:
    lunar.set_solar_date(day.year, day.month, day.day, 0)
    year, month, mday = lunar.strftime('%(nian)|%(yue)|%(ri)').split('|')
    leap = month.startswith('*')
    out.append(f'{day.isoformat()} {year} {month.lstrip("*")} {int(leap)} {mday}')
    day += timedelta(days=1)
sys.stdout.write('\n'.join(out) + '\n')
