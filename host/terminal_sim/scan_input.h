#pragma once
// A scanner a tester types into: each line read from a file descriptor (the demo's terminal) is one
// scanned code. On a simulated terminal it comes in on the terminal's scanner channel, as the
// terminal's own scanner sends it; on a desktop it goes to the inbound scan handler, as the keyboard
// wedge's Enter does. End of input stops the reading.

class QObject;

void installScanInput(int fd, QObject* parent);
