#!/usr/bin/python3
# Test-only FTP server on 127.0.0.1 (python3-pyftpdlib): an anonymous login
# that demands the given password, and one account. Prints the control port
# it bound (port 0: a free one) on its first line, then serves until it is
# stopped or its lifetime ends.
#
#   loopback_ftp_server.py ANON_HOME ANON_PASSWORD ACCOUNT_HOME USER PASSWORD [LIFETIME_SECONDS [writable]]
#
# "writable": the account may also store, replace and delete files.

import logging
import signal
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Authorizer(DummyAuthorizer):
    def __init__(self, anonymous_password):
        super().__init__()
        self.anonymous_password = anonymous_password

    def validate_authentication(self, username, password, handler):
        if username == "anonymous" and password != self.anonymous_password:
            raise AuthenticationFailed("Authentication failed.")
        super().validate_authentication(username, password, handler)


def main():
    anon_home, anon_password, account_home, user, password = sys.argv[1:6]
    lifetime = float(sys.argv[6]) if len(sys.argv) > 6 else 120.0

    authorizer = Authorizer(anon_password)
    authorizer.add_anonymous(anon_home, perm="elr")
    writable = len(sys.argv) > 7 and sys.argv[7] == "writable"
    authorizer.add_user(user, password, account_home, perm="elradfmw" if writable else "elr")

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "loopback test server"
    handler.permit_foreign_addresses = False
    handler.auth_failed_timeout = 0.1
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    # A small passive range near the control port; a port already taken
    # falls back to one the kernel picks.
    handler.passive_ports = list(range(port + 1, port + 9)) if port < 65000 else None
    print(port, flush=True)

    # Quiet unless something goes wrong; the alarm ends a server that no
    # test stopped.
    logging.basicConfig(level=logging.WARNING)
    signal.alarm(max(1, int(lifetime)))
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
