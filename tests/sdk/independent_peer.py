#!/usr/bin/env python3
"""A player on the chat server through an XMPP client that owes nothing to ours (Debian's python3-slixmpp).

It logs in over STARTTLS, trusting only the authority that it is given, with the password of the environment's
Q7_PEER_PASSWORD, and then follows the commands that come on its standard input, one JSON object a line:

    {"do": "join", "room": ROOM, "nick": NICK}
    {"do": "send", "to": ADDRESS, "type": "chat" or "groupchat", "body": TEXT}
    {"do": "wrap", "to": ADDRESS, "type": ..., "queryid": ID, "writer": ADDRESS or "", "elements": COUNT}

"wrap" sends a message that holds an archived record, as the server's archive would, written by the writer (none
when empty) and holding that many empty elements.

It tells what happens on its standard output, one JSON object a line: {"event": "online"}, {"event": "joined",
"room": ROOM}, {"event": "message", "from": ..., "type": ..., "body": ...} for each message with a body, and
{"event": "error", "what": ...}. It ends when its input ends, or when it cannot log in.
"""

import argparse
import asyncio
import json
import os
import sys

try:
    import slixmpp
    from slixmpp.xmlstream import ET
except ImportError:
    print(json.dumps({"event": "missing", "what": "python3-slixmpp"}), flush=True)
    sys.exit(3)


# How long it waits for an answer of the server: as long as the test that started it waits, which tells it so, since a
# busy machine makes an answer slow, never absent.
ANSWER_LIMIT = int(os.environ.get("Q7_HANG_LIMIT", "30"))


def tell(**event):
    print(json.dumps(event, ensure_ascii=False), flush=True)


class Peer(slixmpp.ClientXMPP):
    def __init__(self, jid, password, authority):
        super().__init__(jid, password)
        self.ca_certs = authority
        self.register_plugin("xep_0030")
        self.register_plugin("xep_0045")
        self.add_event_handler("session_start", self.started)
        self.add_event_handler("failed_auth", lambda _: self.fail("the server refused the log-in"))
        self.add_event_handler("message", self.received)

    def fail(self, what):
        tell(event="error", what=what)
        self.disconnect()

    async def started(self, _):
        self.send_presence()
        await self.get_roster(timeout=ANSWER_LIMIT)
        tell(event="online")
        # The loop holds its tasks only weakly: without this reference a collection of garbage may end the task.
        self.commands = asyncio.ensure_future(self.follow_commands())

    def received(self, message):
        if message["body"]:
            tell(event="message", **{"from": str(message["from"])}, type=message["type"], body=message["body"])

    async def follow_commands(self):
        loop = asyncio.get_event_loop()
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        while line := await reader.readline():
            command = json.loads(line)
            if command["do"] == "join":
                try:
                    await self.plugin["xep_0045"].join_muc_wait(command["room"], command["nick"], maxchars=0,
                                                                 timeout=ANSWER_LIMIT)
                    tell(event="joined", room=command["room"])
                except Exception as error:
                    tell(event="error", what=f"cannot join {command['room']}: {error!r}")
            elif command["do"] == "send":
                self.send_message(mto=command["to"], mbody=command["body"], mtype=command["type"])
            elif command["do"] == "wrap":
                self.send_wrapped(command)
        self.disconnect()


    def send_wrapped(self, command):
        message = self.make_message(mto=command["to"], mtype=command["type"])
        result = ET.SubElement(message.xml, "{urn:xmpp:mam:2}result", queryid=command["queryid"],
                               id=command["queryid"])
        forwarded = ET.SubElement(result, "{urn:xmpp:forward:0}forwarded")
        stored = ET.SubElement(forwarded, "{jabber:client}message", type="chat")
        if command["writer"]:
            stored.set("from", command["writer"])
        for _ in range(int(command["elements"])):
            ET.SubElement(stored, "{jabber:client}a")
        message.send()


def main():
    arguments = argparse.ArgumentParser(description=__doc__)
    arguments.add_argument("--jid", required=True)
    arguments.add_argument("--host", required=True)
    arguments.add_argument("--port", type=int, required=True)
    arguments.add_argument("--authority", required=True)
    options = arguments.parse_args()

    peer = Peer(options.jid, os.environ["Q7_PEER_PASSWORD"], options.authority)
    peer.connect((options.host, options.port), force_starttls=True)
    peer.process(forever=False)


if __name__ == "__main__":
    main()
