#!/usr/bin/env python3
"""A drill, run by hand against a running `q7-sandbox`: how long a connected player's pings take while other
clients make bad log-ins to the chat server as fast as they can.

    chat_login_drill.py DATA [--clients 8] [--seconds 3] [--streams-only] [--slow SECONDS]

DATA is the sandbox's data folder. `--streams-only` has the clients open encrypted streams and leave without a log-in.
`--slow` starts a second chat server on the sandbox's configuration, with a port, store and log of its own, whose
account service answers each check that much later (a stand-in on loopback that passes the check on to the sandbox),
and runs the drill against it; `--modules FOLDER` gives that server other modules."""

import argparse, base64, http.server, json, os, re, shutil, socket, ssl, statistics, subprocess, sys, threading, time
import urllib.parse, urllib.request

DOMAIN = 'chat.q7.test'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def call(url, fields=None, bearer=None):
    data = urllib.parse.urlencode(fields).encode() if fields is not None else None
    request = urllib.request.Request(url, data, {'Authorization': 'Bearer ' + bearer} if bearer else {})
    return json.load(urllib.request.urlopen(request))


def character(services, device):
    jwt = call(services + '/authorize/anonymous', {'client_id': 'q7:drill', 'user': device, 'password': 'x'})['jwt']
    id = call(services + '/characters/query/or/create', bearer=jwt)['characters'][0]['character_id']
    return id, call(services + '/authorize/character', {'current_character_id': id}, jwt)['jwt']


def read_until(s, pattern, got=b''):
    while not re.search(pattern, got):
        data = s.recv(65536)
        if not data:
            raise EOFError(got)
        got += data
    return got


HEADER = ("<?xml version='1.0'?><stream:stream to='%s' xmlns='jabber:client' "
          "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>" % DOMAIN).encode()


def encrypted(address, tls):
    s = socket.create_connection(address)
    s.sendall(HEADER)
    read_until(s, b'</stream:features>')
    s.sendall(b"<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")
    read_until(s, b'<proceed')
    s = tls.wrap_socket(s, server_hostname=DOMAIN)
    s.sendall(HEADER)
    read_until(s, b'</stream:features>')
    return s


def log_in(address, tls, user, token):
    s = encrypted(address, tls)
    plain = base64.b64encode(b'\0' + user.encode() + b'\0' + token.encode()).decode()
    s.sendall(("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>%s</auth>" % plain).encode())
    return s, b'<success' in read_until(s, rb'<success|</failure>')


def slow_server(data, services, delay, modules):
    """A second chat server whose account service takes `delay` seconds; gives its address and what to stop."""
    class Slow(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers['Content-Length']))
            time.sleep(delay)
            answer = urllib.request.urlopen(urllib.request.Request(services + '/chat/auth', body)).read()
            self.send_response(200)
            self.send_header('Content-Length', str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        def log_message(self, *args):
            pass

    proxy = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Slow)
    threading.Thread(target=proxy.serve_forever, daemon=True).start()
    chat, folder, port = os.path.join(data, 'chat'), os.path.join(data, 'chat-slow'), free_port()
    shutil.rmtree(folder, ignore_errors=True)
    for sub in ('store', 'outbox'):
        os.makedirs(os.path.join(folder, sub))
    config = open(os.path.join(chat, 'server.cfg.lua')).read()
    for name in ('server.pid', 'store', 'server.log', 'outbox'):
        config = config.replace(os.path.join(chat, name), os.path.join(folder, name))
    config = re.sub(r'(?m)^c2s_ports = .*$', 'c2s_ports = { %d }' % port, config)
    config = re.sub(r'(?m)^q7_auth_url = .*$', 'q7_auth_url = "http://127.0.0.1:%d/"' % proxy.server_port, config)
    if modules:
        config = re.sub(r'(?m)^plugin_paths = .*$', 'plugin_paths = { "%s" }' % os.path.abspath(modules), config)
    open(os.path.join(folder, 'server.cfg.lua'), 'w').write(config)
    server = subprocess.Popen(['prosody', '--config', os.path.join(folder, 'server.cfg.lua'), '-F'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = os.path.join(folder, 'server.log')
    while not (os.path.exists(log) and 'Activated service \'c2s\' on' in open(log).read()):
        time.sleep(0.1)
    return ('127.0.0.1', port), lambda: (server.terminate(), server.wait(), proxy.shutdown())


def main():
    options = argparse.ArgumentParser()
    options.add_argument('data')
    options.add_argument('--clients', type=int, default=8)
    options.add_argument('--seconds', type=float, default=3)
    options.add_argument('--streams-only', action='store_true')
    options.add_argument('--slow', type=float)
    options.add_argument('--modules')
    args = options.parse_args()

    printed = open(args.data + '.log').read() if os.path.exists(args.data + '.log') else ''
    settings = json.load(open(os.path.join(args.data, 'settings.json')))
    services = re.search(r'(?m)^services: *(\S+)', printed).group(1)
    host, port = re.search(r'(?m)^chat server: *(\S+)', printed).group(1).rsplit(':', 1)
    address, stop = (host, int(port)), lambda: None
    if args.slow is not None:
        address, stop = slow_server(args.data, services, args.slow, args.modules)
    tls = ssl.create_default_context(cafile=settings['ChatAuthorityFile'])

    id, token = character(services, 'drill-pinger')
    pinger, ok = log_in(address, tls, 'gateway2|q7|' + id, token)
    assert ok, 'the pinger could not log in'
    pinger.sendall(HEADER)
    read_until(pinger, b'</stream:features>')
    pinger.sendall(b"<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></iq>")
    read_until(pinger, rb"id=.bind.")

    def pings():
        times, n, end = [], 0, time.monotonic() + args.seconds
        while time.monotonic() < end:
            n += 1
            start = time.monotonic()
            pinger.sendall(("<iq type='get' id='p%d' to='%s'><ping xmlns='urn:xmpp:ping'/></iq>" % (n, DOMAIN)).encode())
            read_until(pinger, ("id=.p%d." % n).encode())
            times.append((time.monotonic() - start) * 1000)
            time.sleep(0.01)
        return '%d pings, median %.2f ms, max %.2f ms' % (len(times), statistics.median(times), max(times))

    print('quiet:', pings())
    done, stopping = [0], [False]

    def flood():
        while not stopping[0]:
            if args.streams_only:
                encrypted(address, tls).close()
                done[0] += 1
            else:
                s, ok = log_in(address, tls, 'gateway2|q7|' + id, 'not-the-token')
                s.close()
                done[0] += not ok

    clients = [threading.Thread(target=flood) for _ in range(args.clients)]
    began = time.monotonic()
    for client in clients:
        client.start()
    meanwhile = pings()
    stopping[0] = True
    for client in clients:
        client.join()
    what = 'encrypted streams without a log-in' if args.streams_only else 'bad log-ins refused'
    print('%s: %d in %.1f s' % (what, done[0], time.monotonic() - began))
    print('meanwhile:', meanwhile)
    stop()


if __name__ == '__main__':
    sys.exit(main())
