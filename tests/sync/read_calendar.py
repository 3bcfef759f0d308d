#!/usr/bin/python3
# A second reader of a calendar on the server, as another calendar program reads it: prints
# "UID<TAB>SUMMARY<TAB>DTSTART" of each event, sorted. The password comes on standard input.
#   read_calendar.py CALENDAR_URL USER < password
import sys

import caldav

url, user = sys.argv[1], sys.argv[2]
password = sys.stdin.readline().rstrip("\n")
client = caldav.DAVClient(url, username=user, password=password)
calendar = client.calendar(url=url)
lines = []
for event in calendar.events():
    vevent = event.vobject_instance.vevent
    lines.append("\t".join([vevent.uid.value, vevent.summary.value,
                            vevent.dtstart.value.isoformat()]))
print("\n".join(sorted(lines)))
