#pragma once
// The keyboard wedge: while the main window is in front, a low-level keyboard hook collects what a
// barcode can hold and sends it to the app as one scan on Enter. Every key goes on to its window too.

class ScanChannel;

namespace BarcodeListener {

// Installs the hook (at most one) and sends scans on `channel`, which the main window owns.
void Start(ScanChannel* channel);
void Stop();

} // namespace BarcodeListener
