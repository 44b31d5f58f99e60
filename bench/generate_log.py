#!/usr/bin/env python3
"""Writes a large, realistic node log for the benchmark.

The log looks like what a sysop collects from a few nodes over the years:
EleBBS/RemoteAccess-style logs (a date header, then time-only lines),
BinkleyTerm and Maximus logs (month-name dates, some with hundredths),
mgetty logs (numeric day/month dates), with binkd, qico and ftnd lines and
other chatter mixed in that carries no usable timestamp or reports nothing
that bench/quendrax.cfg knows. About a quarter of the days are written with
CR LF line ends, and a few lines are longer than the 127 characters a log
line is cut to.

The same seed and size always give the same bytes. Writing is cheap because
the activity is rendered once, into a few hundred day (or part-day) texts
with the date left as a placeholder byte; each day of the log takes one of
them and fills in its date with bytes.replace.

Modes:
  normal   consecutive days, node after node, each node's dates in order.
  decades  short stretches of activity, each on a random date: headers with
           years from 1980 to 2079 followed by time-only lines, and dated
           lines on random months, so that the clock jumps back and forth over
           decades. Meant to be read with /l-1.
  short    consecutive days like normal, but of short lines (about 40 bytes)
           a few seconds apart, nearly every one reporting another event of
           bench/quendrax.cfg than the line before: the most matching and
           accounting per byte.
  binkd    consecutive days of one binkd node ("+ 20 Sep 08:22:24 [2751]
           incoming session with ..."), read with bench/binkd.cfg, whose
           layout line reads them.

Usage: generate_log.py --out FILE [--size 256M] [--seed 1] [--mode normal]
"""

import argparse
import datetime
import random
import sys

# Placeholders, filled in per day. No generated text contains these bytes.
MONTH_DATE = b"\x01"    # "20 Sep"
HEADER_DATE = b"\x02"   # "Fri 20 Sep 2026"
NUMERIC_DATE = b"\x03"  # "20/09"

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun",
          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]

NAMES = ["John Doe", "Jane Roe", "Erika Muster", "Ivan Petrov", "Max Power",
         "Sam Sysop", "Lee Caller", "Ann Modem", "Bob Baud", "Kim Zmodem",
         "Pat Packet", "Joe Tosser", "Mia Netmail", "Tom Echomail"]
FILES = ["DOCS.ZIP", "NODELIST.Z45", "PKZ204G.EXE", "LORD406.ZIP",
         "FILES.BBS", "ALLFILES.ZIP", "QWKPKT.QWK", "NEWS0923.TXT",
         "DOOM19S.ZIP", "TELIX351.ZIP", "FD224.ZIP", "BINKD10.ZIP"]
DOORS = ["LORD", "TradeWars", "BRE", "Usurper", "Global War", "Operation"]
SPEEDS = ["2400", "9600/ARQ", "14400/ARQ/V42BIS", "19200/ARQ/V32TERBO",
          "28800/ARQ/V34/LAPM", "33600/ARQ/V34/LAPM/V42BIS"]
NODES = ["2:5020/%d" % n for n in (9999, 8888, 1042, 52, 730, 118, 2011)] + \
        ["1:153/%d" % n for n in (757, 7715, 150)]
SYSTEMS = ["Some Node", "Other Node", "Mail Hub", "Point Boss",
           "The Elysium BBS", "Night Owl", "Dial-a-Fido"]
NETWORKS = ["46:20/121@agoranet", "39:190/101@amiganet", "10:100/60@araknet",
            "64:500/60@cnet", "2:341/207@fidonet", "21:3/219@fsxnet",
            "954:700/12@hobbynet", "618:500/19@micronet", "86:534/20@nixnet",
            "314:413/60@pinet", "80:774/60@retronet", "42:1/105@sfnet"]


def hms(seconds, pad_hour=True):
    h, rest = divmod(seconds, 3600)
    m, s = divmod(rest, 60)
    return ("%02d:%02d:%02d" if pad_hour else "%d:%02d:%02d") % (h, m, s)


class Day:
    """Renders the lines of one stretch of activity in one node's style.

    Session scripts call line() with a delay and the event text; the style
    decides how the timestamp is written. Times only grow, and a stretch
    ends at its closing second, so a day template never runs past 23:59:59.
    """

    def __init__(self, rng, style, start, end):
        self.rng = rng
        self.style = style          # "ra", "bink" or "getty"
        self.t = start              # seconds since midnight
        self.end = end
        self.lines = []
        self.pad_hour = style != "ra" or rng.random() < 0.85
        self.full = False
        self.hundredths = 0         # of the last stamp that had them
        self.pid = 1000             # binkd's process of the session

    def advance(self, delay):
        self.t += delay
        if self.t >= self.end:
            self.full = True
        return not self.full

    def line(self, delay, text, flag=None, hundredths=False):
        """One timestamped line after `delay` seconds; False once full."""
        if not self.advance(delay):
            return False
        rng = self.rng
        if self.style == "ra":
            flag = flag or rng.choice("> !:+ ")
            self.lines.append(b"%s %s  %s\n" % (
                flag.encode(), hms(self.t, self.pad_hour).encode(),
                text.encode()))
        elif self.style == "bink":
            stamp = hms(self.t)
            if hundredths:
                # Within one second they only grow, like the clock.
                low = self.hundredths if delay == 0 else 0
                self.hundredths = rng.randint(low, 99)
                stamp += ".%02d" % self.hundredths
            flag = flag or rng.choice(":#*+!= ")
            self.lines.append(b"%s %s %s %s\n" % (
                flag.encode(), MONTH_DATE, stamp.encode(), text.encode()))
        elif self.style == "binkd":
            flag = flag or rng.choice("+- ")
            self.lines.append(b"%s %s %s [%d] %s\n" % (
                flag.encode(), MONTH_DATE, hms(self.t).encode(), self.pid,
                text.encode()))
        else:
            self.lines.append(b"%s %s  %s\n" % (
                NUMERIC_DATE, hms(self.t).encode(), text.encode()))
        return True

    def raw(self, text):
        self.lines.append(text.encode() + b"\n")

    def header(self, line_no):
        self.lines.append(b"----------  %s, EleBBS line #%d\n" % (
            HEADER_DATE, line_no))

    def noise(self):
        """A line that yields no event: no timestamp the scan accepts, or
        a timestamp followed by text no pattern begins."""
        rng = self.rng
        r = rng.random()
        if r < 0.12:
            self.raw("")
        elif r < 0.20:
            self.raw("-" * rng.choice((6, 40, 60)))
        elif r < 0.30:  # qico: a year between date and time
            self.raw("%02d %s %02d %s ttyS1[%d]: %s" % (
                rng.randint(1, 28), rng.choice(MONTHS), rng.randrange(100),
                hms(rng.randrange(86400)), rng.randrange(100, 30000),
                rng.choice(("wazoo send", "wazoo receive",
                            "sent: 0000ff00.mo0, 24576 bytes, 3511 cps [ok]",
                            "rcvd: 6f7a0012.pkt, 11904 bytes, 1700 cps [ok]"))))
        elif r < 0.40:  # ftnd: the day is followed by a hyphen
            self.raw("+ %02d-%s-20%02d %s ftncico[%d] %s" % (
                rng.randint(1, 28), rng.choice(MONTHS), rng.randrange(30),
                hms(rng.randrange(86400)), rng.randrange(100, 30000),
                rng.choice(("Start WaZOO session", "Dial failed",
                            "Connected 00:00:22",
                            "Sent 24576 bytes, received 11904 bytes"))))
        elif r < 0.48:  # Synchronet node log: hours and minutes only
            self.raw("@  %02d:%02d   %s %s %02d 1996            Node   %d" % (
                rng.randrange(24), rng.randrange(60), rng.choice(WEEKDAYS),
                rng.choice(MONTHS), rng.randint(1, 28), rng.randint(1, 4)))
        elif r < 0.56:
            self.raw(rng.choice(("Node 2, line up", "Program terminated",
                                 "   Memory: 412K free", "Tosser: done",
                                 "** ERROR in config, line 33 **")))
        elif r < 0.60:  # a broken clock
            self.raw("24:%02d:%02d clock check" % (
                rng.randrange(60), rng.randrange(60)))
        elif r < 0.64:  # a long dump line, cut at 127 characters
            self.raw("DEBUG " + " ".join(
                "%08x" % rng.getrandbits(32) for _ in range(rng.randint(20, 60))))
        else:
            self.dated_noise()

    def dated_noise(self):
        rng = self.rng
        delay = rng.randint(0, 20)
        if self.style == "ra":
            self.line(delay, rng.choice((
                "Searching message base", "Reading new mail",
                "Scanning file areas", "Message posted in area 12",
                "Time left: 45 min", "Yelling at sysop: no answer")))
        elif self.style == "bink":
            if rng.random() < 0.5:  # binkd on the same machine
                pid = rng.randrange(1000, 2000000000)
                text = "[%d] %s" % (pid, rng.choice((
                    "incoming from 192.168.1.1 (22239)",
                    "OPT CRYPT", "pwd protected session (MD5)",
                    "addr: " + rng.choice(NETWORKS),
                    "done (from %s, OK, S/R: 2/1 (2314/71233 bytes))"
                    % rng.choice(NODES))))
                self.line(delay, text, flag=rng.choice("-+ "))
            else:
                self.line(delay, rng.choice((
                    "BINK Sending NEWS0923.TXT (2345 bytes)",
                    "BINK CPS: 1632 (11904 bytes)  100%",
                    "BINK Modem hang up sequence initiated.",
                    "BINK Outbound empty", "MAX  Caller at 2400 bps",
                    "MAX  %s calling" % rng.choice(NAMES))),
                    hundredths=rng.random() < 0.5)
        else:
            self.line(delay, rng.choice((
                "check for lockfiles", "locking the line",
                "lowering DTR to reset Modem", "send: ATQ0V1H0[0d]",
                "waiting for ``OK'' ** found **",
                "removing lock file")))

    def maybe_noise(self, share=0.25):
        while self.rng.random() < share and not self.full:
            self.noise()


# Session scripts: one caller, one mail session, one dial-out, ... Each
# writes its lines and returns; the caller adds an idle gap after it.

def ra_session(d):
    rng = d.rng
    d.header(rng.randint(1, 2))
    kind = rng.random()
    if kind < 0.15:  # dial-out from the front end
        d.line(rng.randint(1, 60), "Dialing %s" % rng.choice(NODES))
        if rng.random() < 0.4:
            d.line(rng.randint(20, 60), rng.choice(("NO CARRIER", "BUSY")))
            d.line(rng.randint(1, 5), "Waiting for call")
            return
        d.line(rng.randint(20, 40), "CONNECT %s" % rng.choice(SPEEDS))
        d.line(rng.randint(2, 8), "Mail session with %s" % rng.choice(NODES))
        if rng.random() < 0.2:
            d.line(rng.randint(5, 30), "Freq received: FILES")
        d.line(rng.randint(30, 400), "Waiting for call")
        return
    if kind < 0.25:
        d.line(rng.randint(1, 30), "Telnet connect from 192.0.2.%d"
               % rng.randint(1, 254))
    else:
        d.line(rng.randint(1, 30), rng.choice((
            "CONNECT %s" % rng.choice(SPEEDS),
            "Connect at %s BPS" % rng.choice(SPEEDS).split("/")[0])))
    name = rng.choice(NAMES)
    if rng.random() < 0.03:  # a long line, still matched by its start
        d.line(rng.randint(5, 30), "User %s on-line at %s BPS, from %s; "
               "comment: %s" % (name, rng.choice(SPEEDS), rng.choice(SYSTEMS),
                                " ".join(rng.choice(FILES) for _ in range(12))))
    else:
        d.line(rng.randint(5, 30), "User %s on-line at %s BPS"
               % (name, rng.choice(SPEEDS)))
    for _ in range(rng.randint(1, 6)):
        d.maybe_noise(0.4)
        r = rng.random()
        if r < 0.35:
            d.line(rng.randint(10, 300), "Download: %s" % rng.choice(FILES))
            d.line(rng.randint(30, 900), "CPS: %d (%d bytes)"
                   % (rng.randint(200, 3400), rng.randint(1000, 900000)))
        elif r < 0.5:
            d.line(rng.randint(10, 300), "Upload: %s" % rng.choice(FILES))
            d.line(rng.randint(30, 900), "CPS: %d (%d bytes)"
                   % (rng.randint(200, 3400), rng.randint(1000, 900000)))
        elif r < 0.7:
            d.line(rng.randint(10, 300), "Door: %s" % rng.choice(DOORS))
            d.line(rng.randint(60, 1800), "Returned from door")
        elif r < 0.8:
            d.line(rng.randint(10, 300), "Chat with sysop")
            d.line(rng.randint(60, 600), "Chat ended")
        else:
            d.line(rng.randint(10, 600), "Reading new mail")
        if d.full:
            return
    if rng.random() < 0.15:
        d.line(rng.randint(10, 300), "Lost carrier")
    d.line(rng.randint(1, 60), "User off-line")
    if rng.random() < 0.1:
        d.line(rng.randint(1, 5), "Exit to OS at errorlevel %d"
               % rng.randint(1, 9))
        d.line(rng.randint(30, 600), "Tossing mail")
    d.line(rng.randint(1, 30), "Waiting for call")


def bink_session(d):
    rng = d.rng
    kind = rng.random()
    h = {"hundredths": True}  # BinkleyTerm's own lines carry them
    node = rng.choice(NODES)
    if kind < 0.3:  # a mail call out
        d.line(rng.randint(1, 60), "BINK Dialing %s (%s -- 7-095-%07d)" % (
            node, rng.choice(SYSTEMS), rng.randrange(10 ** 7)), **h)
        if rng.random() < 0.35:
            d.line(rng.randint(20, 60), "BINK Connection attempt aborted.",
                   flag="!", **h)
            d.line(rng.randint(1, 5), "BINK End of connection attempt.", **h)
            return
    d.line(rng.randint(1, 40), "BINK CONNECT %s" % rng.choice(
        SPEEDS + ["FAX"] if kind >= 0.3 else SPEEDS), flag="#", **h)
    if d.lines and d.lines[-1].endswith(b"CONNECT FAX\n"):
        d.line(rng.randint(60, 600), "BINK Fax received, %d pages"
               % rng.randint(1, 9), **h)
        d.line(rng.randint(1, 10), "BINK End of connection attempt.", **h)
        return
    if kind < 0.75:  # mail
        d.line(rng.randint(2, 6), "BINK %s (%s)" % (rng.choice(SYSTEMS), node),
               flag="*", **h)
        if rng.random() < 0.05:  # a system listing all its networks
            d.line(0, "BINK Remote Uses FrontDoor 2.12/SW, AKAs: "
                   + " ".join(rng.sample(NETWORKS, 8)), flag="*", **h)
        else:
            d.line(0, "BINK Remote Uses %s" % rng.choice((
                "FrontDoor 2.12/SW", "Binkley 2.60", "Argus 3.210",
                "T-Mail 2608", "InterMail 2.29k")), flag="*", **h)
        d.line(0, "BINK Password-protected session.", flag="*", **h)
        for _ in range(rng.randint(0, 4)):
            d.maybe_noise(0.5)
            d.line(rng.randint(2, 60), "BINK Sending %s (%d bytes)"
                   % (rng.choice(FILES), rng.randint(1000, 90000)), **h)
        if rng.random() < 0.2:
            d.line(rng.randint(1, 10), "BINK File request: %s"
                   % rng.choice(FILES), **h)
        d.line(rng.randint(1, 30), "BINK End of WaZOO/EMSI Session.", **h)
        d.line(rng.randint(0, 2), "BINK End of connection attempt.", flag="+",
               **h)
        return
    if kind < 0.82:
        d.line(rng.randint(1, 10), "BINK Telnet session from 192.0.2.%d"
               % rng.randint(1, 254), **h)
    d.line(rng.randint(10, 20), "BINK Spawning BBS.", flag=":", **h)
    d.line(rng.randint(0, 2), "MAX  Begin, v3.01 (task=1)", flag="+")
    d.line(rng.randint(0, 30), "MAX  %s calling" % rng.choice(NAMES), flag="+")
    for _ in range(rng.randint(1, 5)):
        d.maybe_noise(0.3)
        r = rng.random()
        if r < 0.4:
            d.line(rng.randint(10, 300), "MAX  DL-%s %s" % (
                rng.choice("ZXY"), rng.choice(FILES)), flag="=")
            d.line(rng.randint(30, 900), "MAX  CPS: %d (%d bytes)  "
                   "Efficiency: 96%%" % (rng.randint(200, 3400),
                                         rng.randint(1000, 900000)), flag="+")
        elif r < 0.55:
            d.line(rng.randint(10, 300), "MAX  UL-Z %s" % rng.choice(FILES),
                   flag="=")
            d.line(rng.randint(30, 900), "MAX  CPS: %d (%d bytes)" % (
                rng.randint(200, 3400), rng.randint(1000, 900000)), flag="+")
        elif r < 0.75:
            d.line(rng.randint(10, 300), "MAX  Running door %s"
                   % rng.choice(DOORS), flag=":")
            d.line(rng.randint(60, 1800), "MAX  Returned from door", flag=":")
        elif r < 0.85:
            d.line(rng.randint(10, 300), "MAX  CHAT with sysop", flag=":")
            d.line(rng.randint(60, 600), "MAX  Returned from chat", flag=":")
        else:
            d.line(rng.randint(10, 600), "MAX  Reading messages", flag=":")
        if d.full:
            return
    if rng.random() < 0.1:
        d.line(rng.randint(10, 300), "MAX  Lost carrier", flag="!")
    d.line(rng.randint(1, 60), "MAX  %s off-line. Calls=%d, Len=%d" % (
        rng.choice(NAMES), rng.randint(1, 900), rng.randint(1, 60)), flag="+")
    d.line(0, "MAX  End, v3.01 (0)", flag=":")
    d.line(1, "BINK Returned from BBS.", **h)
    if rng.random() < 0.1:
        d.line(rng.randint(1, 30), "BINK Starting Event %d" % rng.randint(1, 9),
               **h)
        d.line(rng.randint(60, 900), "BINK Event finished", **h)
    d.line(rng.randint(0, 2), "MAX  Waiting for caller (event in %d mins)"
           % rng.randint(1, 300), flag=":")


def getty_session(d):
    rng = d.rng
    d.line(rng.randint(1, 60), "check for lockfiles")
    d.line(0, "locking the line")
    kind = rng.random()
    if kind < 0.2:  # sendfax going out
        d.line(rng.randint(1, 5), "dialing 7-095-%07d" % rng.randrange(10 ** 7))
        if rng.random() < 0.3:
            d.line(rng.randint(20, 60), rng.choice(
                ("BUSY", "NO CARRIER", "NO DIALTONE")))
            d.line(rng.randint(1, 5), "hangup")
            d.line(0, "waiting for a call")
            return
        d.line(rng.randint(20, 60), "+FCON")
        for page in range(1, rng.randint(2, 9)):
            d.line(rng.randint(20, 90), "fax send: page %d" % page)
        d.line(rng.randint(1, 5), "fax transfer done, hangup")
    elif kind < 0.45:  # a fax coming in
        d.line(rng.randint(1, 30), "wfr: waiting for ``RING''")
        d.line(rng.randint(0, 6), "send: ATA[0d]")
        d.line(rng.randint(5, 30), "fax: connect")
        for page in range(1, rng.randint(2, 9)):
            d.line(rng.randint(20, 90), "fax receive: page %d, %d lines"
                   % (page, rng.randint(1000, 2300)))
        d.line(rng.randint(1, 5), "fax transfer done, hangup")
    else:  # a data call: a shell login or PPP
        d.line(rng.randint(1, 30), "wfr: waiting for ``RING''")
        d.line(rng.randint(0, 6), "send: ATA[0d]")
        d.line(rng.randint(5, 30), "CONNECT %s" % rng.choice(SPEEDS))
        if rng.random() < 0.4:
            d.line(rng.randint(1, 5), "data connection, login")
            d.line(rng.randint(5, 900), "hangup, user logged out")
        else:
            d.line(rng.randint(1, 5), "pppd started on ttyS1, pid %d"
                   % rng.randint(100, 30000))
            d.line(rng.randint(2, 10), "PPP session: local IP 192.0.2.%d"
                   % rng.randint(1, 254))
            d.maybe_noise(0.5)
            d.line(rng.randint(60, 3600), "hangup, connect time %d s"
                   % rng.randint(60, 3600))
    d.line(rng.randint(1, 5), "removing lock file")
    d.line(0, "waiting for a call")


def binkd_session(d):
    """A binkp session in or out, as binkd logs it, each with its own pid."""
    rng = d.rng
    d.pid = rng.randint(1000, 65000)
    node = rng.choice(NETWORKS)
    ip = "192.0.2.%d" % rng.randint(1, 254)
    if rng.random() < 0.4:
        d.line(rng.randint(1, 60), "call to %s" % node)
        d.line(0, "trying %s [%s]..." % (ip, ip), flag=" ")
        if rng.random() < 0.2:
            d.line(rng.randint(1, 30),
                   "unable to connect: {111} Connection refused", flag="?")
            return
        d.line(rng.randint(0, 3), "connected", flag=" ")
        d.line(0, "outgoing session with %s [%s]" % (
            rng.choice(SYSTEMS).replace(" ", "").lower() + ".example.net",
            ip))
    else:
        d.line(rng.randint(1, 60), "incoming from %s (%d)" % (
            ip, rng.randint(1024, 65535)), flag="-")
        d.line(0, "incoming session with %s [%s]" % (
            rng.choice(SYSTEMS).replace(" ", "").lower() + ".example.org",
            ip))
    d.line(rng.randint(0, 2), "SYS %s" % rng.choice(SYSTEMS), flag="-")
    d.line(0, "ZYZ %s" % rng.choice(NAMES), flag="-")
    for _ in range(rng.randint(1, 4)):
        d.line(0, "addr: %s" % rng.choice(NETWORKS))
    d.line(rng.randint(0, 2), "pwd protected session (MD5)")
    sent = received = 0
    for _ in range(rng.randint(0, 6)):
        size = rng.randint(1000, 900000)
        if rng.random() < 0.5:
            sent += 1
            d.line(rng.randint(1, 120), "sent: %s (%d, %.2f CPS, %s)" % (
                rng.choice(FILES).lower(), size, size / 30.0, node))
        else:
            received += 1
            d.line(rng.randint(1, 120), "rcvd: %s (%d, %.2f CPS, %s)" % (
                rng.choice(FILES).lower(), size, size / 30.0, node))
        if d.full:
            return
    d.line(rng.randint(0, 3), "done (%s %s, OK, S/R: %d/%d)" % (
        rng.choice(("to", "from")), node, sent, received))
    d.line(0, "session closed, quitting...", flag=" ")


SESSIONS = {"ra": ra_session, "bink": bink_session, "getty": getty_session,
            "binkd": binkd_session}

# Event texts of the short mode per style, each beginning with a fragment of
# bench/quendrax.cfg (some only chosen while the right event is open), and a
# few that no fragment begins.
SHORT_TEXTS = {
    "ra": ["Waiting for call", "User off-line", "CONNECT 14400", "RING",
           "Connect at 2400 BPS", "Mail session with 2:5020/52",
           "Freq received", "User Kim Zmodem", "CPS: 1632 (11904)",
           "Returned from door", "Chat ended", "Download: DOCS.ZIP",
           "Upload: FD224.ZIP", "Door: LORD", "Chat with sysop",
           "CONNECT FAX", "Dialing 2:5020/730", "Tossing mail",
           "Packing mail", "Telnet connect from 192.0.2.7", "NO CARRIER",
           "NO DIALTONE", "BUSY", "Lost carrier", "Exit to OS at errorlevel 3",
           "Reading new mail", "Time left: 45 min"],
    "bink": ["BINK End of connection attempt.", "MAX  Waiting for caller",
             "MAX  End, v3.01", "BINK CONNECT 9600/ARQ",
             "BINK Remote Uses T-Mail", "BINK Password-protected session",
             "BINK EMSI", "BINK File request: FILES",
             "BINK Spawning BBS.", "MAX  Begin, v3.01", "MAX  CPS: 2200",
             "MAX  Returned from door", "MAX  Returned from chat",
             "MAX  DL-Z DOCS.ZIP", "BINK Sent-Z FILES.BBS", "MAX  UL-Z A.ZIP",
             "MAX  Running door LORD", "MAX  CHAT with sysop",
             "BINK CONNECT FAX", "BINK Dialing 1:153/757",
             "BINK Starting Event 4", "BINK Telnet session from 192.0.2.9",
             "MAX  Lost carrier", "BINK Connection attempt aborted.",
             "BINK Outbound empty", "MAX  Caller at 2400 bps"],
    "getty": ["waiting for a call", "hangup", "fax transfer done",
              "CONNECT 28800/ARQ", "RING", "+FCON", "fax: connect",
              "dialing 7-095-1234567", "data connection, login",
              "pppd started", "PPP session: local IP 192.0.2.4",
              "NO CARRIER", "BUSY", "locking the line",
              "removing lock file"],
}


def render_short(rng, style, start, end):
    """One stretch of short lines, a few seconds apart, nearly every one
    of another event than the line before."""
    d = Day(rng, style, start, end)
    if style == "ra":
        d.header(1)
    texts = SHORT_TEXTS[style]
    last = None
    while not d.full:
        if rng.random() < 0.04:
            d.noise()
            continue
        text = rng.choice(texts)
        while text == last:
            text = rng.choice(texts)
        last = text
        if rng.random() < 0.7:
            text += " #%d" % rng.randrange(100000)
        d.line(rng.randint(1, 40), text, hundredths=rng.random() < 0.3)
    return b"".join(d.lines)


def render(rng, style, start, end, mean_gap):
    """One stretch of activity from `start` to `end` seconds, as bytes with
    the date placeholders of its style."""
    d = Day(rng, style, start, end)
    if style == "ra":
        d.header(1)
    first = {"ra": "Waiting for call", "bink": "MAX  Waiting for caller",
             "getty": "waiting for a call",
             "binkd": "BEGIN, binkd/1.1a-112/Linux binkd.conf"}[style]
    d.line(rng.randint(0, 30), first)
    session = SESSIONS[style]
    while not d.full:
        d.maybe_noise()
        session(d)
        d.maybe_noise()
        if rng.random() < 0.002:  # a very long line, several blocks wide
            d.raw("Dump: " + "0123456789abcdef" * rng.randint(300, 700))
        d.advance(int(rng.expovariate(1.0 / mean_gap)))
    return b"".join(d.lines)


def day_texts(rng, mode):
    """The rendered stretches of each style: whole days in normal mode,
    a few hours in decades mode."""
    texts = {}
    styles = ("binkd",) if mode == "binkd" else ("ra", "bink", "getty")
    for style in styles:
        texts[style] = []
        for _ in range(400 if mode == "decades" else 48):
            if mode == "decades":
                start = rng.randrange(0, 20 * 3600)
                end = start + rng.randint(1, 4) * 3600
            else:
                start, end = 0, 86400
            if mode == "short":
                lf = render_short(rng, style, start, end)
            else:
                lf = render(rng, style, start, end, mean_gap=600)
            texts[style].append((lf, lf.replace(b"\n", b"\r\n")))
    return texts


def fill(text, date, two_digit_year=False):
    """The text with its placeholders replaced by `date`."""
    y, m, d = date.year, date.month, date.day
    year = "%02d" % (y % 100) if two_digit_year else "%d" % y
    header = "%s %02d %s %s" % (WEEKDAYS[date.weekday()], d, MONTHS[m - 1],
                                year)
    return (text.replace(MONTH_DATE, b"%02d %s" % (d, MONTHS[m - 1].encode()))
                .replace(NUMERIC_DATE, b"%02d/%02d" % (d, m))
                .replace(HEADER_DATE, header.encode()))


STYLE_WEIGHTS = [("ra", 35), ("bink", 40), ("getty", 25)]


def pick_style(rng):
    return rng.choices([s for s, _ in STYLE_WEIGHTS],
                       weights=[w for _, w in STYLE_WEIGHTS])[0]


def normal_chunks(rng, texts):
    """Week-sized runs of days from one node after another, as when the
    weekly logs of several nodes are put into one file. Each node's dates
    carry on where its last run stopped."""
    nodes = []
    for style, _ in STYLE_WEIGHTS:
        start = datetime.date(2017, 1, 1) + datetime.timedelta(
            days=rng.randrange(365))
        nodes.append([style, start, rng.random() < 0.3])
    weights = [w for _, w in STYLE_WEIGHTS]
    while True:
        node = rng.choices(nodes, weights=weights)[0]
        style, date, two_digit = node
        for _ in range(rng.randint(1, 14)):
            lf, crlf = rng.choice(texts[style])
            yield fill(crlf if rng.random() < 0.25 else lf, date, two_digit)
            date += datetime.timedelta(days=1)
        node[1] = date


def binkd_chunks(rng, texts):
    """One binkd node's days, one after another."""
    date = datetime.date(2017, 1, 1) + datetime.timedelta(
        days=rng.randrange(365))
    while True:
        lf, crlf = rng.choice(texts["binkd"])
        yield fill(crlf if rng.random() < 0.1 else lf, date)
        date += datetime.timedelta(days=1)


def decades_chunks(rng, texts):
    """Stretches of a few hours, each on a random date."""
    while True:
        style = pick_style(rng)
        month = rng.randint(1, 12)
        day = rng.randint(1, DAYS_IN_MONTH[month - 1])
        year = rng.randint(1980, 2079)
        lf, crlf = rng.choice(texts[style])
        # Two digits read back as the same year over all of 1980-2079.
        two_digit = rng.random() < 0.3
        yield fill(crlf if rng.random() < 0.25 else lf,
                   datetime.date(year, month, day), two_digit)


def parse_size(text):
    """Bytes from "256" or "256M" (MiB), "1G" (GiB), "64K" (KiB) or
    "1000000B" (bytes)."""
    units = {"B": 1, "K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    t = text.strip().upper().removesuffix("IB")
    try:
        if t and t[-1] in units:
            return int(t[:-1]) * units[t[-1]]
        return int(t) << 20
    except ValueError:
        raise argparse.ArgumentTypeError("not a size: %r" % text) from None


def main(argv):
    parser = argparse.ArgumentParser(
        description="Write a large, realistic node log for the benchmark.")
    parser.add_argument("--out", required=True, help="file to write")
    parser.add_argument("--size", default="256M", type=parse_size,
                        help="size: a number of MiB, or with a suffix "
                             "B, K, M or G (default 256M)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--mode",
                        choices=("normal", "decades", "short", "binkd"),
                        default="normal")
    args = parser.parse_args(argv)
    size = args.size

    rng = random.Random("%s/%d" % (args.mode, args.seed))
    texts = day_texts(rng, args.mode)
    chunks = {"decades": decades_chunks, "binkd": binkd_chunks}.get(
        args.mode, normal_chunks)(rng, texts)

    written = 0
    pending = []
    pending_size = 0
    with open(args.out, "wb") as out:
        for chunk in chunks:
            if written + pending_size + len(chunk) >= size:
                # Close on a whole line, just under the size asked for.
                rest = chunk[:size - written - pending_size]
                pending.append(rest[:rest.rfind(b"\n") + 1])
                out.write(b"".join(pending))
                break
            pending.append(chunk)
            pending_size += len(chunk)
            if pending_size >= 8 << 20:
                out.write(b"".join(pending))
                written += pending_size
                pending = []
                pending_size = 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
